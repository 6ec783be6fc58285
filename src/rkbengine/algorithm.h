/*
 * Declares one algorithm of a task: its id, its info record, a table of inputs, a table of outputs
 * and the plug-in behind them. Init comes first, because saving and shared parameters go through
 * the task that it sets. A load then binds the plug-in, has the parameters declared and lays the
 * stored values over them by name; a save writes both tables back. What a load could not place
 * stays in m_Kept and joins the next save.
 */
#pragma once

#include <rkbengine/ialgorithm.h>
#include <rkbengine/ialgorithmlibmgr.h>

#include <QJsonObject>
#include <QReadWriteLock>
#include <functional>

#include "keptparams.h"
#include "paramtable.h"
#include "platform/plugin.h"

class CDetectorAlgorithm : public IDetectorAlgorithm {
public:
    /// In place of an id: every RK_PARAM_USER input.
    static constexpr int kAllUserParams = -1;

    CDetectorAlgorithm() = default;
    ~CDetectorAlgorithm() override;
    Q_DISABLE_COPY_MOVE(CDetectorAlgorithm)

    // Identity and parameters: algorithm.cpp

    /// False without a task. The services may be null.
    bool Init(IDetectorTask* task, IAlgorithmShare* share, IAlgorithmLibMgr* libMgr);
    // Changes only m_Id. The id in the info record stays as it is.
    void SetID(int id);
    // There is one callback: a new one replaces the former.
    void OnIdChanged(std::function<void()> callback) { m_OnIdChanged = std::move(callback); }
    // Final, so no derived class can answer with an id other than the one that SetID stored.
    int GetID() final { return m_Id; }
    // The object deletes itself, so it must come from `new`, and nothing may use it afterwards.
    void Release() override { delete this; }

    bool SetAlgorithmInfo(const RK_DETECTOR_ALGORITHM_INFO* info) override;
    // Hands out the record itself, so a caller can change it without SetAlgorithmInfo.
    RK_DETECTOR_ALGORITHM_INFO* GetAlgorithmInfo() override { return &m_Info; }

    RK_DETECTOR_PARAM* AddParam(const RK_DETECTOR_PARAM* param, bool create) override;
    bool DeleteParam(int id) override { return Delete(m_Inputs, id); }
    RK_DETECTOR_PARAM* GetParam(int id) override { return m_Inputs.Find(id); }
    RK_DETECTOR_PARAM* GetParam(QString name) override;
    int GetParams(RK_DETECTOR_PARAM** buffer, int size) override;
    int GetParamBaseID() override { return m_Inputs.LastId(); }
    QVariant GetParamValue(QString name, int) override { return m_Inputs.ValueOf(name); }
    bool SetParamValue(int id, const QVariant& value) override;
    bool SetParamValue(QString name, const QVariant& value) override;
    bool SwapParam(int idA, int idB) override;
    bool MoveParam(int id, int index) override;

    RK_DETECTOR_PARAM* AddOutParam(const RK_DETECTOR_PARAM* param, bool create) override;
    bool DeleteOutParam(int id) override { return Delete(m_Outputs, id); }
    RK_DETECTOR_PARAM* GetOutParam(int id) override { return m_Outputs.Find(id); }
    RK_DETECTOR_PARAM* GetOutParam(QString name) override;
    int GetOutParams(RK_DETECTOR_PARAM** buffer, int size) override;
    int GetOutParamBaseID() override { return m_Outputs.LastId(); }
    QVariant GetOutParamValue(QString name, int) override { return m_Outputs.ValueOf(name); }
    bool SetOutParamValue(QString name, QVariant value) override;

    RK_DETECTOR_PARAM* GetShareParam(QString name, int reserved) override;
    IAlgorithmShare* GetAlgorithmShare() override { return m_Share; }

    const ParamTable& Inputs() const { return m_Inputs; }
    const ParamTable& Outputs() const { return m_Outputs; }
    KeptParams& Kept() { return m_Kept; }

    // The plug-in: algorithm_plugin.cpp

    bool LoadAlgoLib(QString path) override;
    bool InitParams() override;
    bool Copy(IDetectorAlgorithm* source, bool copyId) override;
    bool CallAlgoLib(QString text, int value) override;
    /// Destroys the parameters, then the plug-in's object. True if its file was unloaded.
    virtual bool UnloadAlgoLib();
    /// These three act only through the algorithm's own plug-in.
    virtual void SaveUserParam(int id);
    virtual void LoadUserParam(int id);
    virtual void ClearUserParam(int id);

    // Running: algorithm_run.cpp

    bool Exec() override;
    bool ExecOnce() override;
    void SetExecuted(bool executed) { m_Executed = executed; }
    void SetExecEnabled(bool enabled) override { m_ExecEnabled = enabled; }
    bool IsExecEnabled() override { return m_ExecEnabled; }
    void SetExecTime(double milliseconds) { m_ExecTime = milliseconds; }
    double GetExecTime() override { return m_ExecTime; }

    QList<int> UpdateRelyAlgos() override;
    QList<int> GetRelyAlgos() override;

    /// Derives the working ROI. False unless the algorithm has the three inputs for that.
    bool UpdateRoi();
    // The polygon is not among the keys that SaveToJson writes, which is why a load ends with
    // RestoreWorkingRoi.
    virtual void SetRoiPolygon(const QPolygonF& polygon) { m_WorkingRoi = polygon; }
    QPolygonF GetRoiPolygon() override { return m_WorkingRoi; }

    // The task file: algorithm_file.cpp

    /// Appends the algorithm's object. False if a matrix file could not be written.
    bool SaveToJson(QJsonArray& algoArray);
    /// The record to create a stored algorithm from.
    static RK_DETECTOR_ALGORITHM_INFO InfoFromJson(const QJsonObject& object);
    /// Binds the plug-in, has the parameters declared, and updates them from `object` by name.
    bool LoadFromJson(const QJsonObject& object);
    // Null or empty `properties` write nothing and still give true. Only a null `object` gives
    // false.
    static bool WriteParamProperties(QJsonObject* object, const QVariantMap* properties);
    static bool ReadParamProperties(const QJsonObject* object, QVariantMap* properties);

    // The hosts' parameter lists: algorithm_lists.cpp

    bool SetParamsJson(QJsonArray array) override;
    QByteArray GetParamsJson() override;
    bool SetOutParamsJson(QJsonArray array) override;
    QByteArray GetOutParamsJson() override;
    static QString ParamValueText(int type, const QVariant& value);

private:
    enum class RunMode { Always, OncePerTaskRun };

    /// An input of the task that is linked to an output of this algorithm.
    struct Dependant {
        // These are plain pointers into the tables of two algorithms, so a list of them must not
        // outlive the deletion of a parameter or an algorithm.
        CDetectorAlgorithm* algorithm;
        RK_DETECTOR_PARAM* input;
        const RK_DETECTOR_PARAM* output;
    };

    // One output is enough. LoadFromJson uses this to decide whether there is anything to read the
    // stored values into.
    bool HasParams() const { return !m_Inputs.empty() || !m_Outputs.empty(); }
    bool Assign(RK_DETECTOR_PARAM* input, const QVariant& value);
    bool Delete(ParamTable& table, int id);

    IAlgorithmLib* Library() const;
    bool BindPluginOfInfo();
    bool DeclareParams();
    std::vector<RK_DETECTOR_PARAM*> UserInputs(int id) const;
    void StoreUserValue(const QString& name);
    void RestoreUserValue(const QString& name, QVariant& value);

    bool Run(RunMode mode, const QMessageLogger& log);
    bool FeedInputs(RunMode mode, const QMessageLogger& log);
    bool DoWork();
    std::vector<Dependant> Dependants() const;
    void RestoreWorkingRoi();

    // False only when the matrix of a MAT input could not be stored. SaveToJson then gives up.
    bool WriteInput(const RK_DETECTOR_PARAM& input, QJsonArray& array);
    void WriteOutput(const RK_DETECTOR_PARAM& output, QJsonArray& array);
    bool WriteMatrix(const RK_DETECTOR_PARAM& input, QJsonObject& object);
    QString MatrixFilePrefix() const;
    bool CanStillName(const QString& keptFile) const;
    void ReadParams(const QJsonObject& object);
    void ReadInput(const QJsonObject& object);
    void ReadOutput(const QJsonObject& object);
    QVariant ReadMatrix(const QString& inputName, const QString& fileName);

    void ReplaceFromList(ParamTable& table, const QJsonArray& list);
    QVariant ReadListMatrix(const QString& path, ParamTable::Side side);

    // Keep this the first member. Members are destroyed in reverse order, so it goes last, after
    // the parameter values and m_Plugin.
    platform::DeferredUnload m_DeferredUnload;

    // Separate from m_Info.id. The file's "algo_id" is written from this one, and a load fills
    // both from that key.
    int m_Id = RK_NO_ID;
    std::function<void()> m_OnIdChanged;
    RK_DETECTOR_ALGORITHM_INFO m_Info;
    // The side tells m_Kept which table a name belongs to, so an input and an output may share a
    // name.
    ParamTable m_Inputs{ParamTable::Side::Inputs};
    ParamTable m_Outputs{ParamTable::Side::Outputs};
    // Recursive, so a thread may take it again in the same mode. It cannot change between reading
    // and writing while it holds the lock, so code under the write lock must not call GetParam by
    // name.
    QReadWriteLock m_ParamLock{QReadWriteLock::Recursive};
    // Holds stored parameters for which the plug-in declared nothing, and the names of matrix
    // files that a load could not read. Thus opening and saving a task without its plug-in does
    // not lose them.
    KeptParams m_Kept;
    // Set once a load has brought parameters into being, so that a further load into the same
    // object updates them and does not declare them twice.
    bool m_DeclaredByLoad = false;

    // Null until Init, which refuses a null task.
    IDetectorTask* m_Task = nullptr;
    // Like m_LibMgr, this may stay null even after Init, so test it before use.
    IAlgorithmShare* m_Share = nullptr;
    IAlgorithmLibMgr* m_LibMgr = nullptr;
    // Declared after the tables, so it would be destroyed before them. The destructor therefore
    // calls UnloadAlgoLib, which destroys the parameters while the plug-in is still there.
    platform::Plugin m_Plugin;

    QPolygonF m_WorkingRoi;
    double m_ExecTime = 0.0;
    bool m_ExecEnabled = true;
    bool m_Executed = false;
    bool m_FeedingInputs = false;
};
