/*
 * Manages the id, the info record and the two parameter tables of an algorithm, which callers
 * reach by id or by name. Init has to come first, since shared parameters are found through the
 * task that it stores. A value set on an input passes through Assign, which also drops a matrix
 * file name kept for it, so the next save stores the new value. Changes that m_Kept must hear of,
 * such as deletions, go through here rather than straight to the tables.
 */
#include "algorithm.h"

#include "collections.h"
#include "ownedtext.h"

CDetectorAlgorithm::~CDetectorAlgorithm() {
    // m_DeferredUnload is destroyed after all other members, so the deferral that begins here
    // outlasts the tables and m_Plugin.
    m_DeferredUnload.Begin();
    CDetectorAlgorithm::UnloadAlgoLib();
}

bool CDetectorAlgorithm::Init(IDetectorTask* task, IAlgorithmShare* share,
                              IAlgorithmLibMgr* libMgr) {
    if (!task) {
        return false;
    }
    m_Task = task;
    m_Share = share;
    m_LibMgr = libMgr;
    return true;
}

void CDetectorAlgorithm::SetID(int id) {
    // The new id is stored before the callback runs, so the callback already sees it. Setting the
    // same id again notifies nobody.
    if (std::exchange(m_Id, id) != id && m_OnIdChanged) {
        m_OnIdChanged();
    }
}

bool CDetectorAlgorithm::SetAlgorithmInfo(const RK_DETECTOR_ALGORITHM_INFO* info) {
    if (!info) {
        return false;
    }
    m_Info = *info;
    return true;
}

RK_DETECTOR_PARAM* CDetectorAlgorithm::AddParam(const RK_DETECTOR_PARAM* param, bool create) {
    return m_Inputs.Add(param, create);
}

bool CDetectorAlgorithm::Delete(ParamTable& table, int id) {
    // What is kept is found by side and name, so the name must be read before the record is
    // removed.
    if (const RK_DETECTOR_PARAM* param = table.Find(id)) {
        m_Kept.Forget(table.GetSide(), param->name);
    }
    return table.Remove(id);
}

RK_DETECTOR_PARAM* CDetectorAlgorithm::GetParam(QString name) {
    // The lock covers the search, not the caller's later use of the record.
    const QReadLocker lock(&m_ParamLock);
    return m_Inputs.Find(name);
}

int CDetectorAlgorithm::GetParams(RK_DETECTOR_PARAM** buffer, int size) {
    return FillListing(m_Inputs, buffer, size);
}

bool CDetectorAlgorithm::Assign(RK_DETECTOR_PARAM* input, const QVariant& value) {
    if (!input) {
        return false;
    }
    input->value = value;
    MakeOwned(input->value);
    // While a file name is kept for a matrix input, WriteMatrix stores that name in place of the
    // value.
    m_Kept.ForgetMatrixFileIfSet(*input);
    return true;
}

bool CDetectorAlgorithm::SetParamValue(int id, const QVariant& value) {
    return Assign(m_Inputs.Find(id), value);
}

bool CDetectorAlgorithm::SetParamValue(QString name, const QVariant& value) {
    const QWriteLocker lock(&m_ParamLock);
    return Assign(m_Inputs.Find(name), value);
}

bool CDetectorAlgorithm::SwapParam(int idA, int idB) {
    RK_DETECTOR_PARAM* a = m_Inputs.Find(idA);
    RK_DETECTOR_PARAM* b = m_Inputs.Find(idB);
    if (!a || !b) {
        return false;
    }
    // Whole records trade contents, id and name included, so a pointer obtained earlier now reads
    // the other parameter.
    if (a != b) {
        std::swap(*a, *b);
    }
    return true;
}

bool CDetectorAlgorithm::MoveParam(int, int index) {
    return index >= 0 && static_cast<size_t>(index) < m_Inputs.size();
}

RK_DETECTOR_PARAM* CDetectorAlgorithm::AddOutParam(const RK_DETECTOR_PARAM* param, bool create) {
    return m_Outputs.Add(param, create);
}

RK_DETECTOR_PARAM* CDetectorAlgorithm::GetOutParam(QString name) {
    const QReadLocker lock(&m_ParamLock);
    return m_Outputs.Find(name);
}

int CDetectorAlgorithm::GetOutParams(RK_DETECTOR_PARAM** buffer, int size) {
    return FillListing(m_Outputs, buffer, size);
}

bool CDetectorAlgorithm::SetOutParamValue(QString name, QVariant value) {
    RK_DETECTOR_PARAM* output = m_Outputs.Find(name);
    // An unknown name is added as an RK_PARAM_ANY output that holds the value. The result is false
    // all the same: it tells that no such output existed before the call.
    if (!output) {
        const RK_DETECTOR_PARAM created(std::move(name), RK_PARAM_ANY, std::move(value));
        m_Outputs.Add(&created, true);
        return false;
    }
    // A value that does not convert is stored as a null image.
    if (output->type == RK_PARAM_IMAGE) {
        value = value.value<QImage>();
    }
    output->value = std::move(value);
    MakeOwned(output->value);
    return true;
}

RK_DETECTOR_PARAM* CDetectorAlgorithm::GetShareParam(QString name, int) {
    if (!m_Share || !m_Task) {
        return nullptr;
    }
    // The group is read from the task's info at each call, so a changed groupParamID takes effect
    // at once.
    return m_Share->GetParam(std::move(name), m_Task->GetTaskInfo()->groupParamID);
}
