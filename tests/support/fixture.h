#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rkbengine/rkbengine.h>
#include <sys/resource.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);
void PrintTo(const QJsonValue& value, std::ostream* out);
QT_END_NAMESPACE

/// Each test program says where its engine comes from.
struct EntryPoints {
    decltype(&RkNewEngineInstance) newEngine;
    decltype(&RkDeleteEngineInstance) deleteEngine;
};
EntryPoints Entry();

/// The ids that the test plug-ins' function "add" gives its outputs.
constexpr int kOutId = 1;
constexpr int kTextId = 2;

/// A test plug-in's path without its suffix, and with it.
QString PluginStem(const QString& name);
QString PluginFile(const QString& name);
/// Asks the system's loader, not Qt.
bool IsMapped(const QString& pluginName);

QByteArray Read(const QString& path);
/// Creates the folders that lead to `path` too.
void Write(const QString& path, const QByteArray& content);
/// Takes ' for ", to keep the tests' JSON readable.
QByteArray Quoted(QByteArray text);
QJsonValue Json(const QByteArray& text);
QJsonValue ReadJson(const QString& path);
QStringList Entries(const QString& folder);
/// Every file below the folder, by relative path.
QMap<QString, QByteArray> Snapshot(const QString& folder = ".");

cv::Mat Grey(int level, int side = 4);
/// A matrix that no image file can hold.
cv::Mat Unwritable();
/// -1 unless the matrix is of one level throughout.
int LevelOf(const cv::Mat& image);

template <typename Owner, typename T>
std::vector<T*> Listed(Owner* owner, int (Owner::*listing)(T**, int)) {
    std::vector<T*> objects(static_cast<size_t>((owner->*listing)(nullptr, 0)));
    (owner->*listing)(objects.data(), static_cast<int>(objects.size()));
    return objects;
}

/// While it lives, no file grows beyond `bytes`.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    rlimit m_Former{};
};

/// Runs in a new, empty current directory, which is the application folder as long as there is no
/// QCoreApplication, and records the log.
class FolderTest : public testing::Test {
protected:
    FolderTest();
    ~FolderTest() override;

    /// Empties the log, and gives those of its lines that match. A line begins with its level:
    /// "D ", "I ", "W " or "C ".
    static QStringList TakeLog(const QString& pattern = {});

private:
    QString m_FormerDirectory = QDir::currentPath();
    QTemporaryDir m_Folder;
    QtMessageHandler m_FormerHandler;
};

/// Has a started engine, with the folder "config" and the library "lib".
class EngineTest : public FolderTest {
protected:
    void SetUp() override;
    void TearDown() override { Stop(); }

    [[nodiscard]] bool Start();
    void Stop();
    void Restart();

    IDetectorSolution* NewSolution(const QString& name, int type = 0) const;
    static IDetectorTask* NewTask(IDetectorSolution* solution, const QString& name);
    /// Task 1 "T" of a new solution "S".
    IDetectorTask* NewTask() const { return NewTask(NewSolution("S"), "T"); }
    /// An algorithm with its parameters, of the library or with a plug-in of its own.
    static IDetectorAlgorithm* NewAlgorithm(IDetectorTask* task, int id, const QString& name,
                                            const QString& function = "add");
    static IDetectorAlgorithm* NewOwnAlgorithm(IDetectorTask* task, int id, const QString& name);
    static void Link(IDetectorAlgorithm* algorithm, const QString& input, int sourceId,
                     int outputId = kOutId);

    /// Gives the task an image, and its algorithm 1 a matrix and an int, all of one level.
    static IDetectorTask* Teach(IDetectorTask* task, int level);
    static int ImageLevel(IDetectorTask* task);
    static int MatrixLevel(IDetectorTask* task);

    /// Each solution as "id name: task,task", sorted.
    QStringList Recipes() const;

    IDetectorEngine* engine = nullptr;
    IDetectorSolutionMgr* solutions = nullptr;
    IDetectorDeviceMgr* devices = nullptr;
    IDetectorSystemInfo* settings = nullptr;
    IAlgorithmShare* share = nullptr;
    IAlgorithmLibMgr* libs = nullptr;
};
