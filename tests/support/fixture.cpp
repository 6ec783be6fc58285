/*
 * Gives the tests a temporary current directory, a captured Qt log, shorthands for files, JSON and
 * matrices, and a running engine. FolderTest enters the directory and diverts Qt's messages into a
 * list that TakeLog empties. EngineTest builds on it: SetUp lays down the settings file, Start
 * obtains the engine through Entry() and fetches its services, and the remaining methods build
 * solutions, tasks and algorithms from those. Service pointers belong to one run of the engine, so
 * they have to be fetched again after Stop.
 */
#include "support/fixture.h"

#include <dlfcn.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <csignal>
#include <mutex>

namespace {

// Qt calls a message handler on whichever thread logs, so g_Log is touched only under this lock.
std::mutex g_LogLock;
std::vector<std::string> g_Log;

void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
    const std::lock_guard lock(g_LogLock);
    // The level indexes the letters: QtWarningMsg is 1 and gives "W ", QtInfoMsg is 4 and gives "I
    // ". The braces make a string of two characters; parentheses would select the constructor that
    // takes a count.
    g_Log.push_back(std::string{"DWCFI"[type], ' '} + text.toStdString());
}

template <typename Service>
void Fetch(IDetectorEngine* engine, int code, Service*& service) {
    // GetInterface writes through a void**, so the typed pointer can't be passed directly. The
    // cast back is unchecked: Service must be the very type that the code stands for.
    void* address = nullptr;
    engine->GetInterface(code, &address);
    service = static_cast<Service*>(address);
}

template <typename T>
std::string Described(const T& value) {
    QString text;
    QDebug(&text) << value;
    return text.toStdString();
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in Qt's own
// namespace if Qt was built with one.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out) {
    *out << Described(text);
}
void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << Described(bytes);
}
void PrintTo(const QVariant& value, std::ostream* out) {
    *out << Described(value);
}
void PrintTo(const QJsonValue& value, std::ostream* out) {
    *out << Described(value);
}
QT_END_NAMESPACE

QString PluginStem(const QString& name) {
    // PLUGIN_DIR has to be a string literal, as it is joined to "/" before the QString is added.
    return PLUGIN_DIR "/" + name;
}

QString PluginFile(const QString& name) {
    return PluginStem(name) + ".so";
}

bool IsMapped(const QString& pluginName) {
    // RTLD_NOLOAD yields a handle only for a library that is already loaded. Success still adds a
    // reference, which dlclose gives back; otherwise the question itself would keep the plug-in
    // mapped.
    void* handle = dlopen(qPrintable(PluginFile(pluginName)), RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // An ASSERT can't be used in a function that returns a value, so after a failure the caller
    // goes on with an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT leaves only this function, not the calling test. On success the file's
    // destructor flushes and closes it, so the content can be read once Write returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray Quoted(QByteArray text) {
    return text.replace('\'', '"');
}

QJsonValue Json(const QByteArray& text) {
    // The brackets let a bare value such as 5 be parsed, which is then element 0. Empty text
    // becomes [] and yields an undefined value.
    const auto document = QJsonDocument::fromJson('[' + Quoted(text) + ']');
    EXPECT_TRUE(document.isArray()) << text.constData();
    return document[0];
}

QJsonValue ReadJson(const QString& path) {
    return Json(Read(path));
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Without QDir::System, pipes and dangling links are left out, and links to folders are not
    // followed.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        files.insert(QDir(folder).relativeFilePath(walk.fileInfo().absoluteFilePath()), Read(path));
    }
    return files;
}

cv::Mat Grey(int level, int side) {
    return {side, side, CV_8UC1, cv::Scalar(level)};
}

cv::Mat Unwritable() {
    return {2, 2, CV_8UC2, cv::Scalar(1)};
}

int LevelOf(const cv::Mat& image) {
    // The empty check comes first because data is null then. reshape(1) lays the channels side by
    // side, as countNonZero takes one channel only: a 4x4 matrix of three channels becomes 4x12
    // bytes, each compared with the first. Elements must be 8 bits wide.
    if (image.empty() || cv::countNonZero(image.reshape(1) != image.data[0]) != 0) {
        return -1;
    }
    return image.data[0];
}

FullDisk::FullDisk(rlim_t bytes) {
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error instead. Only the soft limit is lowered, so the destructor may raise it
    // again without privileges.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_Former);
    const rlimit limit{bytes, m_Former.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &m_Former);
}

FolderTest::FolderTest() : m_FormerHandler(qInstallMessageHandler(Record)) {
    // A constructor can't use ASSERT, and going on would let the tests write into the directory
    // they were started from.
    if (!m_Folder.isValid() || !QDir::setCurrent(m_Folder.path())) {
        std::abort();
    }
    // Drops lines that an earlier test left behind.
    TakeLog();
}

FolderTest::~FolderTest() {
    qInstallMessageHandler(m_FormerHandler);
    // This runs before the members are destroyed, so the process has left the folder when m_Folder
    // removes it.
    QDir::setCurrent(m_FormerDirectory);
}

QStringList FolderTest::TakeLog(const QString& pattern) {
    const std::lock_guard lock(g_LogLock);
    QStringList lines;
    // The whole log is taken before filtering, so lines that don't match are lost too. The default
    // pattern matches any line.
    for (const std::string& line : std::exchange(g_Log, {})) {
        lines.append(QString::fromStdString(line));
    }
    return lines.filter(QRegularExpression(pattern));
}

void EngineTest::SetUp() {
    QDir().mkdir("config");
    Write("systemInfo.ini", "[AlgoLibInfo]\nlib=" + PluginFile("sound_library").toUtf8() + '\n');
    ASSERT_TRUE(Start());
    // Discards what starting logged, so a test sees only its own lines.
    TakeLog();
}

bool EngineTest::Start() {
    if (!Entry().newEngine(&engine, nullptr)) {
        return false;
    }
    Fetch(engine, INTERFACE_SOLUTION_MGR, solutions);
    Fetch(engine, INTERFACE_DEVICE_MGR, devices);
    Fetch(engine, INTERFACE_SYSTEM_INFO, settings);
    Fetch(engine, INTERFACE_ALGORITHM_SHARE, share);
    Fetch(engine, INTERFACE_ALGORITHM_LIB_MGR, libs);
    return true;
}

void EngineTest::Stop() {
    Entry().deleteEngine();
    // Only `engine` is cleared; the service pointers keep their old addresses until Start replaces
    // them.
    engine = nullptr;
}

// Unlike SetUp, this keeps the log, so a test can examine what stopping and starting wrote.
void EngineTest::Restart() {
    Stop();
    ASSERT_TRUE(Start());
}

IDetectorSolution* EngineTest::NewSolution(const QString& name, int type) const {
    const RK_DETECTOR_SOLUTION_INFO info{0, type, name, {}};
    return solutions->CreateSolution(&info);
}

IDetectorTask* EngineTest::NewTask(IDetectorSolution* solution, const QString& name) {
    RK_DETECTOR_TASK_INFO info;
    info.name = name;
    return solution->CreateTask(&info);
}

IDetectorAlgorithm* EngineTest::NewAlgorithm(IDetectorTask* task, int id, const QString& name,
                                             const QString& function) {
    // "lib" is the key under which SetUp's settings file names the library.
    const RK_DETECTOR_ALGORITHM_INFO info{id, name, {}, {}, "lib", function, 0};
    IDetectorAlgorithm* algorithm = task->CreateAlgorithm(&info);
    algorithm->InitParams();
    return algorithm;
}

IDetectorAlgorithm* EngineTest::NewOwnAlgorithm(IDetectorTask* task, int id, const QString& name) {
    const RK_DETECTOR_ALGORITHM_INFO info{id, name, {}, PluginFile("sound_own"), {}, {}, 0};
    IDetectorAlgorithm* algorithm = task->CreateAlgorithm(&info);
    // The record holds the path with its suffix, while loading takes it without. InitParams
    // follows once the plug-in is loaded.
    EXPECT_TRUE(algorithm->LoadAlgoLib(PluginStem("sound_own")));
    algorithm->InitParams();
    return algorithm;
}

void EngineTest::Link(IDetectorAlgorithm* algorithm, const QString& input, int sourceId,
                      int outputId) {
    algorithm->GetParam(input)->linkAlgoID = sourceId;
    algorithm->GetParam(input)->linkParamID = outputId;
}

IDetectorTask* EngineTest::Teach(IDetectorTask* task, int level) {
    if (!task->GetAlgorithm(1)) {
        NewAlgorithm(task, 1, "taught", "every type");
    }
    // Grey is called separately for the image and the matrix because copies of a cv::Mat share
    // pixels. Teaching again overwrites the levels and reuses algorithm 1.
    task->GetTaskInfo()->image = Grey(level);
    task->GetAlgorithm(1)->SetParamValue("t10", QVariant::fromValue(Grey(level)));
    task->GetAlgorithm(1)->SetParamValue("t0", level);
    return task;
}

int EngineTest::ImageLevel(IDetectorTask* task) {
    return LevelOf(task->GetTaskInfo()->image);
}

int EngineTest::MatrixLevel(IDetectorTask* task) {
    return LevelOf(task->GetAlgorithm(1)->GetParamValue("t10").value<cv::Mat>());
}

QStringList EngineTest::Recipes() const {
    QStringList recipes;
    for (IDetectorSolution* solution : Listed(solutions, &IDetectorSolutionMgr::GetSolutions)) {
        recipes.append(QString::number(solution->GetID()) + ' ' +
                       solution->GetSolutionInfo()->name + ": " +
                       solution->GetTaskNames().join(','));
    }
    // Sorted as text, so id 10 comes before id 2.
    recipes.sort();
    return recipes;
}
