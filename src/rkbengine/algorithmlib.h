#pragma once

#include <rkbengine/ialgorithmlib.h>

#include "platform/plugin.h"

class CAlgorithmLib : public IAlgorithmLib {
public:
    explicit CAlgorithmLib(QString name) : m_Name(std::move(name)) {}
    ~CAlgorithmLib() override { CAlgorithmLib::Unload(); }
    Q_DISABLE_COPY_MOVE(CAlgorithmLib)

    bool InitParams(IDetectorTask* task, IDetectorAlgorithm* algorithm) override;
    void LoadUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm, const QString& name,
                       QVariant& value) override;
    void SaveUserParam(IDetectorTask* task, IDetectorAlgorithm* algorithm,
                       const QString& name) override;
    bool RegistFunc(const QString& funcName, AlgoFunc func) override;
    bool RegistParam(const QString& funcName, RK_DETECTOR_PARAM_DEF def) override;
    bool Exec(const QString& funcName, IDetectorTask* task, IDetectorAlgorithm* algorithm) override;
    QStringList GetFuncNames() override { return m_Functions.keys(); }
    QList<RK_DETECTOR_PARAM_DEF> GetFuncParams(const QString& funcName) override;
    bool CallAlgoLib(IDetectorTask* task, IDetectorAlgorithm* algorithm, QString text,
                     int value) override;

    /// Loads the file and has its object register its functions.
    virtual bool Load(const QString& fileName);
    virtual void Unload();
    /// Why Load failed.
    QString LoadError() const;

private:
    struct Function {
        AlgoFunc run = nullptr;
        QList<RK_DETECTOR_PARAM_DEF> params;
    };

    QString m_Name;
    platform::Plugin m_Plugin;
    QMap<QString, Function> m_Functions;
};
