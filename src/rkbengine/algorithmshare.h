#pragma once

#include <rkbengine/hostcallbacks.h>
#include <rkbengine/ialgorithmshare.h>

#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <memory>
#include <vector>

class CAlgorithmShare : public IAlgorithmShare {
public:
    using Group = std::vector<std::unique_ptr<RK_DETECTOR_PARAM>>;

    CAlgorithmShare() = default;
    ~CAlgorithmShare() override { ClearAll(); }
    Q_DISABLE_COPY_MOVE(CAlgorithmShare)

    RK_DETECTOR_PARAM* AddParam(RK_DETECTOR_PARAM* param, int groupId) override;
    bool DeleteParam(QString name, int groupId) override;
    RK_DETECTOR_PARAM* GetParam(QString name, int groupId) override;
    QStringList GetGroupIDs() override;
    QStringList GetParamNames(int groupId) override;
    bool Save() override;
    bool Load() override;
    bool SetSource(IShareSource* source) override;
    bool GetSourceChar(int id, void* key, QString& text, int arg) override;
    bool GetSourceText(int id, void* key, QString& text, void* arg) override;

    virtual bool Initialize() { return true; }

    /// Appends the group's object. False if the image of a ROI value could not be written.
    static bool WriteGroupJson(QJsonArray& array, int groupId, const Group& group);
    bool ReadGroupJson(const QJsonObject& object);
    void ClearAll() { m_Groups.clear(); }

private:
    IShareSourceItem* SourceItem(int id) const;

    std::map<int, Group> m_Groups;  ///< None is empty.
    IShareSource* m_Source = nullptr;
};
