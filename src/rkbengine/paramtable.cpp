#include "paramtable.h"

#include "collections.h"
#include "ownedtext.h"

RK_DETECTOR_PARAM* ParamTable::Find(const QString& name) const {
    const auto found = m_Records.find(name);
    return found == end() ? nullptr : found->second.get();
}

RK_DETECTOR_PARAM* ParamTable::Find(int id) const {
    const auto found = PositionOf(id);
    return found == end() ? nullptr : found->second.get();
}

QVariant ParamTable::ValueOf(const QString& name) const {
    const RK_DETECTOR_PARAM* param = Find(name);
    return param ? param->value : QVariant(0);
}

RK_DETECTOR_PARAM* ParamTable::Add(const RK_DETECTOR_PARAM* param, bool create) {
    if (!param) {
        return nullptr;
    }
    return create ? Create(*param) : Update(*param);
}

RK_DETECTOR_PARAM* ParamTable::AddCopy(const RK_DETECTOR_PARAM& param) {
    auto record = std::make_unique<RK_DETECTOR_PARAM>(param);
    record->property.clear();
    MakeOwned(*record);

    auto& slot = m_Records[record->name];
    if (slot) {
        m_Displaced.push_back(std::move(slot));
    }
    slot = std::move(record);
    return slot.get();
}

bool ParamTable::Remove(int id) {
    const auto found = PositionOf(id);
    if (found == end()) {
        return false;
    }
    m_Records.erase(found);
    return true;
}

void ParamTable::Clear() {
    m_Records.clear();
    m_Displaced.clear();
}

ParamTable::Records::const_iterator ParamTable::PositionOf(int id) const {
    return std::find_if(begin(), end(), [id](const auto& entry) { return entry.second->id == id; });
}

RK_DETECTOR_PARAM* ParamTable::Create(const RK_DETECTOR_PARAM& param) {
    RK_DETECTOR_PARAM* record = AddCopy(param);
    record->id = NextId(m_LastId);
    record->lock = param.lock && m_Side == Side::Inputs;
    return record;
}

RK_DETECTOR_PARAM* ParamTable::Update(const RK_DETECTOR_PARAM& param) const {
    RK_DETECTOR_PARAM* record = Find(param.name);
    if (!record) {
        return nullptr;
    }
    record->linkTaskID = param.linkTaskID;
    record->linkAlgoID = param.linkAlgoID;
    record->linkParamID = param.linkParamID;
    record->value = param.value;
    MakeOwned(record->value);
    record->save = param.save;
    if (m_Side == Side::Inputs) {
        record->lock = param.lock;
    }
    return record;
}
