#pragma once

#include <rkbengine/rkbdefine.h>

/// A record of a ROI. The engine makes none.
class IDetectorROIRecord {
public:
    virtual ~IDetectorROIRecord() = default;

    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
    virtual void Reserved5() = 0;
    virtual void Reserved6() = 0;

    virtual int GetID() = 0;
    /// Destroys the record.
    virtual void Release() = 0;
};

/// The name and the colour of a region of a task, in memory only. It has no geometry: what
/// algorithms work on travels in their parameters.
class IDetectorROI {
public:
    virtual ~IDetectorROI() = default;

    /// Always null, so a ROI never has a record.
    virtual IDetectorROIRecord* CreateRecord(const void* info, bool reserved = false) = 0;
    /// False, for want of records.
    virtual bool DeleteRecord(int id) = 0;
    /// Null, for want of records.
    virtual IDetectorROIRecord* GetRecord(int id) = 0;
    /// 0, for want of records.
    virtual int GetRecords(IDetectorROIRecord** buffer, int size) = 0;

    /// Takes every field. False for null.
    virtual bool SetROIInfo(const RK_DETECTOR_ROI_INFO* info) = 0;
    /// The ROI's own record, to read or change in place.
    virtual RK_DETECTOR_ROI_INFO* GetROIInfo() = 0;
    /// From the task's counter, or that of the ROI which this one is a copy of.
    virtual int GetID() = 0;

    /// Releases the records.
    virtual void ReleaseAll() = 0;
    /// For the ROI's owner. A host uses IDetectorTask::DeleteROI.
    virtual void Release() = 0;
};
