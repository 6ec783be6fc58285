// Where the engine's files lie and what they are called.

#pragma once

#include <QPair>
#include <QString>
#include <optional>

namespace storage {

QString SolutionsFolder();
QString ImagesFolder();
QString ParamFilesFolder();
QString AlgorithmLibFolder();

QString SharedParamsFile();
QString DeviceListFile();

/// The header's name in a solution's folder.
constexpr char kSolutionHeaderName[] = "info.json";
QString SolutionHeaderFile(const QString& folder);

/// Whether a load takes a file of this name in a solution's folder for a task.
bool IsTaskFile(const QString& fileName);

/// `name` with %XX in place of each character that a file name cannot hold on some platform.
QString EscapeName(const QString& name);

/// An id and an escaped name, of which the names of task files and solution folders are made.
struct EntryName {
    static EntryName Of(int id, const QString& trueName) { return {id, EscapeName(trueName)}; }
    static EntryName ParseFolder(const QString& folderName);
    static EntryName ParseFile(const QString& fileName);

    QString FolderName() const { return QString::number(id) + '_' + name; }
    QString FileName() const { return FolderName() + ".json"; }

    bool operator==(const EntryName& other) const { return id == other.id && name == other.name; }

    int id = 0;
    QString name;
};

/// The name of `folder`; nothing unless it lies directly in "solutions".
std::optional<QString> NameInSolutions(const QString& folder);

QString TaskImageFile(int solutionId, int taskId);
QString SharedImageFile(int groupId, const QString& paramName);

/// The files that carry pixels beside a parameter list.
QString ListImageFile(int paramId);
QString ListMatrixFile(int paramId);

/// How the names of the files begin that hold an algorithm's matrix inputs.
QString MatrixFilePrefix(int solutionId, int taskId, int algorithmId);

/// The name, without a folder, of the file that holds a matrix input.
QString MatrixFileName(const QString& prefix, int paramId);

/// A solution's id and a task's.
using TaskIds = QPair<int, int>;

/// The task that an image or a matrix file is named for; nothing for any other file.
std::optional<TaskIds> TaskOfPixelFile(const QString& path);

/// The path of `fileName` in "paramfiles"; nothing unless it is a plain file name.
std::optional<QString> ParamFile(const QString& fileName);

/// The absolute form of `path`; nothing unless that lies in "paramfiles", with links followed.
std::optional<QString> WithinParamFiles(const QString& path);

}  // namespace storage
