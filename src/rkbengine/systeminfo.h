#pragma once

#include <rkbengine/isysteminfo.h>

#include <QSettings>

class CDetectorSystemInfo : public IDetectorSystemInfo {
public:
    CDetectorSystemInfo() { m_Settings.setIniCodec("UTF-8"); }

    void SetValue(const QString& key, const QVariant& value) override {
        m_Settings.setValue(key, value);
    }
    QVariant GetValue(const QString& key, const QVariant& defaultValue) override {
        return m_Settings.value(key, defaultValue);
    }
    void BeginGroup(const QString& prefix) override { m_Settings.beginGroup(prefix); }
    void EndGroup() override { m_Settings.endGroup(); }
    QStringList GetAllKeys() override { return m_Settings.allKeys(); }

private:
    QSettings m_Settings{"systemInfo.ini", QSettings::IniFormat};
};
