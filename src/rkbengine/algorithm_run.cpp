#include <QScopedValueRollback>

#include "algorithm.h"
#include "collections.h"
#include "stopwatch.h"

namespace {

// The inputs from which the working ROI is derived.
const QString kReference = QStringLiteral("rely_coordinate");
const QString kRelativeRoi = QStringLiteral("relative_roi");
const QString kTaughtRoi = QStringLiteral("roi");

bool Accepts(const RK_DETECTOR_PARAM& input, const RK_DETECTOR_PARAM& output) {
    return input.type == output.type || input.type == RK_PARAM_ANY;
}

}  // namespace

// The two ways to run pass a logger down, so that a message names the one it came from.

bool CDetectorAlgorithm::Exec() {
    return Run(RunMode::Always, QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO));
}

bool CDetectorAlgorithm::ExecOnce() {
    return m_Executed ||
           Run(RunMode::OncePerTaskRun, QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO));
}

bool CDetectorAlgorithm::Run(RunMode mode, const QMessageLogger& log) {
    const Stopwatch stopwatch;
    if (!FeedInputs(mode, log)) {
        return false;
    }
    if (mode == RunMode::Always) {
        log.debug(m_Plugin.HasObject() ? "running old version" : "running new version");
        DoWork();
    } else {
        // Without code it would be visited along every path of links, and those can be millions.
        m_Executed = DoWork() || (m_Task && m_Task->IsExecuting());
    }
    m_ExecTime = stopwatch.Milliseconds();
    log.debug("algo name:%s, algo exec time: %.4f", qPrintable(m_Info.name), m_ExecTime);
    return true;
}

bool CDetectorAlgorithm::FeedInputs(RunMode mode, const QMessageLogger& log) {
    if (m_FeedingInputs) {
        log.warning("algo name:%s, its links form a cycle", qPrintable(m_Info.name));
        return false;
    }
    const QScopedValueRollback<bool> feeding(m_FeedingInputs, true);

    const bool always = mode == RunMode::Always;
    for (const auto& [key, input] : m_Inputs) {
        if (!IsFedByLink(*input)) {
            continue;
        }
        if (always) {
            log.warning("handle rely algo");
        }
        IDetectorAlgorithm* source = m_Task ? m_Task->GetAlgorithm(input->linkAlgoID) : nullptr;
        if (!source || !(always || source->IsExecEnabled())) {
            continue;
        }
        if (!(always ? source->Exec() : source->ExecOnce())) {
            return false;
        }
        const RK_DETECTOR_PARAM* output = source->GetOutParam(input->linkParamID);
        if (output && Accepts(*input, *output)) {
            input->value = output->value;
        }
    }
    return true;
}

/// True if there was code to call, whatever it made of the call.
bool CDetectorAlgorithm::DoWork() {
    if (m_Plugin.HasObject()) {
        m_Plugin.Call(&IAlgorithmPlugin::Exec, m_Task, this);
        return true;
    }
    IAlgorithmLib* library = Library();
    if (!library) {
        return false;
    }
    UpdateRoi();
    library->Exec(m_Info.funcName, m_Task, this);
    return true;
}

bool CDetectorAlgorithm::UpdateRoi() {
    if (!m_Inputs.Find(kReference)) {
        return false;  // As for most algorithms, which are spared the lock.
    }
    const RK_DETECTOR_PARAM* reference = GetParam(kReference);
    const RK_DETECTOR_PARAM* relative = GetParam(kRelativeRoi);
    const RK_DETECTOR_PARAM* taught = relative ? GetParam(kTaughtRoi) : nullptr;
    if (!taught) {
        return false;
    }
    const auto transform = reference->value.value<QTransform>();
    if (const auto absolute = taught->value.value<QPolygonF>(); !absolute.isEmpty()) {
        SetParamValue(kTaughtRoi, QPolygonF());
        SetParamValue(kRelativeRoi, transform.inverted().map(absolute));
    }
    m_WorkingRoi = transform.map(relative->value.value<QPolygonF>());
    return true;
}

/// Unlike UpdateRoi, leaves a region that was taught but not yet converted for the next run.
void CDetectorAlgorithm::RestoreWorkingRoi() {
    const RK_DETECTOR_PARAM* reference = GetParam(kReference);
    const RK_DETECTOR_PARAM* relative = GetParam(kRelativeRoi);
    if (reference && relative) {
        m_WorkingRoi = reference->value.value<QTransform>().map(relative->value.value<QPolygonF>());
    }
}

std::vector<CDetectorAlgorithm::Dependant> CDetectorAlgorithm::Dependants() const {
    std::vector<Dependant> dependants;
    if (!m_Task) {
        return dependants;
    }
    for (IDetectorAlgorithm* listed : ListOf(m_Task, &IDetectorTask::GetAlgorithms)) {
        auto* algorithm = static_cast<CDetectorAlgorithm*>(listed);
        for (const auto& [key, input] : algorithm->m_Inputs) {
            if (input->linkAlgoID != m_Id) {
                continue;
            }
            if (const RK_DETECTOR_PARAM* output = m_Outputs.Find(input->linkParamID)) {
                dependants.push_back({algorithm, input.get(), output});
            }
        }
    }
    return dependants;
}

QList<int> CDetectorAlgorithm::UpdateRelyAlgos() {
    QList<int> ids;
    for (const auto& [algorithm, input, output] : Dependants()) {
        input->value = output->value;
        ids.append(algorithm->GetID());
        if (input->name == kReference && input->type == RK_PARAM_TRANSFORM) {
            algorithm->UpdateRoi();
        }
    }
    return ids;
}

QList<int> CDetectorAlgorithm::GetRelyAlgos() {
    QList<int> ids;
    for (const Dependant& dependant : Dependants()) {
        ids.append(dependant.algorithm->GetID());
    }
    return ids;
}
