#pragma once

#include <rkbengine/iroi.h>

#include <QJsonArray>
#include <QJsonObject>

class IDetectorTask;

class CDetectorROI : public IDetectorROI {
public:
    // Nothing can create a record, so there is no list of them to keep.
    IDetectorROIRecord* CreateRecord(const void*, bool) override { return nullptr; }
    bool DeleteRecord(int) override { return false; }
    IDetectorROIRecord* GetRecord(int) override { return nullptr; }
    int GetRecords(IDetectorROIRecord**, int) override { return 0; }
    void ReleaseAll() override {}

    bool SetROIInfo(const RK_DETECTOR_ROI_INFO* info) override;
    RK_DETECTOR_ROI_INFO* GetROIInfo() override { return &m_Info; }
    int GetID() override { return m_Id; }
    void Release() override { delete this; }

    void SetID(int id) { m_Id = id; }
    bool SetTask(IDetectorTask* task);
    /// Takes the id and the info.
    bool Copy(IDetectorROI* source);
    /// Appends the ROI's object.
    bool ToJson(QJsonArray& array) const;
    bool FromJson(const QJsonObject& object);

private:
    int m_Id = RK_NO_ID;
    int m_LastRecordId = 0;
    RK_DETECTOR_ROI_INFO m_Info;
    IDetectorTask* m_Task = nullptr;
};
