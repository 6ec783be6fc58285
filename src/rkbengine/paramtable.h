#pragma once

#include <rkbengine/rkbdefine.h>

#include <map>
#include <memory>
#include <vector>

inline bool IsFedByLink(const RK_DETECTOR_PARAM& input) {
    return input.linkAlgoID != RK_NO_ID && input.linkParamID != RK_NO_ID && !input.lock;
}

/// The inputs or the outputs of an algorithm, in the order of the names they were filed under.
/// Records keep their addresses, because hosts and plug-ins hold them.
class ParamTable {
public:
    enum class Side { Inputs, Outputs };

    explicit ParamTable(Side side) : m_Side(side) {}

    Side GetSide() const { return m_Side; }

    RK_DETECTOR_PARAM* Find(const QString& name) const;
    RK_DETECTOR_PARAM* Find(int id) const;

    /// The int 0 for an unknown name.
    QVariant ValueOf(const QString& name) const;

    /// IDetectorAlgorithm::AddParam.
    RK_DETECTOR_PARAM* Add(const RK_DETECTOR_PARAM* param, bool create);

    /// Files a copy of `param` with its id and without its properties.
    RK_DETECTOR_PARAM* AddCopy(const RK_DETECTOR_PARAM& param);

    bool Remove(int id);

    /// Destroys every record. The counter stays.
    void Clear();

    int LastId() const { return m_LastId; }
    void SetLastId(int id) { m_LastId = id; }

    auto begin() const { return m_Records.begin(); }
    auto end() const { return m_Records.end(); }
    size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }

private:
    using Records = std::map<QString, std::unique_ptr<RK_DETECTOR_PARAM>>;

    Records::const_iterator PositionOf(int id) const;
    RK_DETECTOR_PARAM* Create(const RK_DETECTOR_PARAM& param);
    RK_DETECTOR_PARAM* Update(const RK_DETECTOR_PARAM& param) const;

    Side m_Side;
    int m_LastId = 0;
    Records m_Records;
    /// Records whose name another has taken. Someone may still hold them.
    std::vector<std::unique_ptr<RK_DETECTOR_PARAM>> m_Displaced;
};
