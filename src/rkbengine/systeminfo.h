/*
 * Serves the system settings from systemInfo.ini in the current folder: SetValue goes through
 * SettingsFile::Set, which locks and marks the change, while reads and groups go straight to
 * QSettings.
 */
#pragma once

#include <rkbengine/isysteminfo.h>

#include "storage/settingsfile.h"

class CDetectorSystemInfo : public IDetectorSystemInfo {
public:
    void SetValue(const QString& key, const QVariant& value) override {
        m_Settings.Set(key, value);
    }
    QVariant GetValue(const QString& key, const QVariant& defaultValue) override {
        return m_Settings.value(key, defaultValue);
    }
    void BeginGroup(const QString& prefix) override { m_Settings.beginGroup(prefix); }
    void EndGroup() override { m_Settings.endGroup(); }
    QStringList GetAllKeys() override { return m_Settings.allKeys(); }

private:
    storage::SettingsFile m_Settings{"systemInfo.ini"};
};
