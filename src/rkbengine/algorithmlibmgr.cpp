#include "algorithmlibmgr.h"

namespace {

/// Each library's name and file, in the settings' order.
std::vector<std::pair<QString, QString>> ListedLibraries(IDetectorSystemInfo& settings) {
    std::vector<std::pair<QString, QString>> libraries;
    settings.BeginGroup("AlgoLibInfo");
    for (const QString& name : settings.GetAllKeys()) {
        libraries.emplace_back(name, settings.GetValue(name, QVariant()).toString());
    }
    settings.EndGroup();
    return libraries;
}

}  // namespace

bool CAlgorithmLibMgr::SetSystemInfo(IDetectorSystemInfo* settings) {
    m_Settings = settings;
    return true;
}

bool CAlgorithmLibMgr::AddLib(const QString& name, const QString& fileName) {
    return !TryToAdd(name, fileName).has_value();
}

std::optional<QString> CAlgorithmLibMgr::TryToAdd(const QString& name, const QString& fileName) {
    if (GetLib(name)) {
        return "the name is taken";
    }
    auto library = std::make_unique<CAlgorithmLib>(name);
    if (!library->Load(fileName)) {
        return library->LoadError();
    }
    m_Libs.emplace(name, std::move(library));
    return std::nullopt;
}

IAlgorithmLib* CAlgorithmLibMgr::GetLib(const QString& name) {
    const auto found = m_Libs.find(name);
    return found == m_Libs.end() ? nullptr : found->second.get();
}

QStringList CAlgorithmLibMgr::GetLibNames() {
    QStringList names;
    for (const auto& [name, library] : m_Libs) {
        names.append(name);
    }
    return names;
}

bool CAlgorithmLibMgr::Load() {
    if (!m_Settings) {
        return false;
    }
    for (const auto& [name, fileName] : ListedLibraries(*m_Settings)) {
        if (const auto error = TryToAdd(name, fileName)) {
            qWarning("load algorithmlib: %s fail (%s)", qPrintable(name), qPrintable(*error));
            return false;
        }
    }
    return true;
}

void CAlgorithmLibMgr::Clear() {
    while (!m_Libs.empty()) {
        m_Libs.erase(m_Libs.begin());
    }
}
