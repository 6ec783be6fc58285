#pragma once

#include <rkbengine/ialgorithmlibmgr.h>
#include <rkbengine/isysteminfo.h>

#include <map>
#include <memory>
#include <optional>

#include "algorithmlib.h"

class CAlgorithmLibMgr : public IAlgorithmLibMgr {
public:
    CAlgorithmLibMgr() = default;
    ~CAlgorithmLibMgr() override { CAlgorithmLibMgr::Clear(); }
    Q_DISABLE_COPY_MOVE(CAlgorithmLibMgr)

    bool AddLib(const QString& name, const QString& fileName) override;
    int RemoveLib(const QString& name) override { return static_cast<int>(m_Libs.erase(name)); }
    IAlgorithmLib* GetLib(const QString& name) override;
    QStringList GetLibNames() override;

    /// Nothing to do: the list of libraries belongs to whoever installs them.
    virtual bool Save() { return true; }
    /// Adds the libraries that the settings list, up to the first that fails.
    virtual bool Load();
    virtual void Clear();

    bool SetSystemInfo(IDetectorSystemInfo* settings);

private:
    /// Gives the reason if it fails.
    std::optional<QString> TryToAdd(const QString& name, const QString& fileName);

    std::map<QString, std::unique_ptr<CAlgorithmLib>> m_Libs;
    IDetectorSystemInfo* m_Settings = nullptr;
};
