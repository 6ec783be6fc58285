#pragma once

#include <rkbengine/rkbdefine.h>

class IShareSource;

/// Parameters that belong to no algorithm, in numbered groups; a task names its group in its info.
/// The store owns the records. Their holders may change them in place, and each lives until it is
/// deleted or the engine ends. Nothing may be added, deleted or loaded while a task runs.
class IAlgorithmShare {
public:
    virtual ~IAlgorithmShare() = default;

    /// Appends a new record with the name, the type and the value of `param`, even if the group has
    /// that name already. Null for a null `param`.
    virtual RK_DETECTOR_PARAM* AddParam(RK_DETECTOR_PARAM* param, int groupId) = 0;
    /// Destroys the first record of that name; a group goes with its last. False if there is none.
    virtual bool DeleteParam(QString name, int groupId) = 0;
    /// The first record of that name, or null.
    virtual RK_DETECTOR_PARAM* GetParam(QString name, int groupId) = 0;

    /// The groups' ids as text, in numeric order.
    virtual QStringList GetGroupIDs() = 0;
    /// The group's names in the order of adding.
    virtual QStringList GetParamNames(int groupId) = 0;

    /// Writes "config/paramshare.json", whole or not at all, and the images of ROI values. Only
    /// scalar and ROI values are stored. False if a write fails, as it does without "config".
    virtual bool Save() = 0;
    /// Adds the stored records to those held. A missing or empty file is no failure. False, with
    /// nothing changed, if the file cannot be read or does not hold a JSON array.
    virtual bool Load() = 0;

    /// Sets the host's object behind the next two operations. It must live until it is replaced or
    /// the engine ends. False, with nothing changed, for null.
    virtual bool SetSource(IShareSource* source) = 0;
    /// Sets `text` to IShareSourceItem::GetChar of the source's item `id`, taken as Latin-1. False,
    /// with `text` untouched, if there is no source or no such item.
    virtual bool GetSourceChar(int id, void* key, QString& text, int arg) = 0;
    /// The same with IShareSourceItem::GetText.
    virtual bool GetSourceText(int id, void* key, QString& text, void* arg) = 0;
};
