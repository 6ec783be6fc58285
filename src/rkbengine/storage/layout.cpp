/*
 * Builds the paths and names of stored files and takes such names apart again. Ids and names are
 * joined by underscores, so each parser has to follow the builder of the same kind of name.
 * EscapeName both makes names fit for a file and serves as the test of whether a given name
 * already is. Most functions work on text alone; those that compare folders ask the disk to
 * resolve links.
 */
#include "storage/layout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/paths.h"

namespace storage {
namespace {

QString BmpIn(const QString& folder, const QString& baseName) {
    return folder + '/' + baseName + ".bmp";
}

QString ResolveLinks(const QString& folder) {
    // canonicalFilePath() is empty for a folder that does not exist, which is then compared by its
    // text as given.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? folder : resolved;
}

}  // namespace

QString SolutionsFolder() {
    return platform::AppPath("./solutions/");
}

QString ImagesFolder() {
    return platform::AppPath("./images/");
}

QString ParamFilesFolder() {
    return platform::AppPath("./paramfiles/");
}

QString AlgorithmLibFolder() {
    return platform::AppPath("./algorithmLib/");
}

QString SharedParamsFile() {
    return platform::AppPath("./config/paramshare.json");
}

QString DeviceListFile() {
    return platform::AppPath("./config/devicemgr.json");
}

QString SolutionHeaderFile(const QString& folder) {
    return folder + '/' + kSolutionHeaderName;
}

bool IsTaskFile(const QString& fileName) {
    return fileName != kSolutionHeaderName && fileName.endsWith(".json", Qt::CaseInsensitive);
}

QString EscapeName(const QString& name) {
    const QLatin1String forbidden(R"(/\:*?"<>|)");
    QString escaped;
    for (const QChar character : name) {
        if (character.category() == QChar::Other_Control || forbidden.contains(character)) {
            // "a:b" becomes "a%3Ab". The percent sign itself is not replaced, so escaping an
            // escaped name again changes nothing.
            escaped += QString::asprintf("%%%02X", static_cast<unsigned>(character.unicode()));
        } else {
            escaped += character;
        }
    }
    return escaped;
}

EntryName EntryName::ParseFolder(const QString& folderName) {
    // Without a separator, the whole text serves as both the id and the name.
    const int separator = folderName.indexOf('_');
    // Only the first underscore separates: "7_left_cover" gives 7 and "left_cover". For "cover"
    // the separator is -1, which makes both calls take the whole text, and the id becomes 0.
    return {folderName.leftRef(separator).toInt(), folderName.mid(separator + 1)};
}

EntryName EntryName::ParseFile(const QString& fileName) {
    EntryName entry = ParseFolder(fileName);
    // Cuts at the last dot only, so "3_v1.2.json" keeps the name "v1.2".
    entry.name = entry.name.left(entry.name.lastIndexOf('.'));
    return entry;
}

std::optional<QString> NameInSolutions(const QString& folder) {
    // absolutePath() drops a trailing slash, without which fileName() would be empty. Only the
    // parent's links are resolved below, so a linked solution keeps the name it has in
    // "solutions".
    const QFileInfo entry(QDir(folder).absolutePath());
    if (ResolveLinks(entry.path()) != ResolveLinks(SolutionsFolder())) {
        return std::nullopt;
    }
    return entry.fileName();
}

QString TaskImageFile(int solutionId, int taskId) {
    return BmpIn(ImagesFolder(), QString("%1_%2").arg(solutionId).arg(taskId));
}

QString SharedImageFile(int groupId, const QString& paramName) {
    return BmpIn(ImagesFolder(), QString::number(groupId) + '_' + EscapeName(paramName));
}

QString ListImageFile(int paramId) {
    return BmpIn(ImagesFolder(), QString::number(paramId));
}

QString ListMatrixFile(int paramId) {
    return BmpIn(ParamFilesFolder(), QString::number(paramId));
}

QString MatrixFilePrefix(int solutionId, int taskId, int algorithmId) {
    return QString("%1_%2_%3_").arg(solutionId).arg(taskId).arg(algorithmId);
}

QString MatrixFileName(const QString& prefix, int paramId) {
    return prefix + QString::number(paramId) + "_in.wsf";
}

std::optional<TaskIds> TaskOfPixelFile(const QString& path) {
    static const QRegularExpression kPattern(R"(/(-?\d+)_(-?\d+)(\.bmp|(_-?\d+){2}_in\.wsf)$)");
    const QRegularExpressionMatch match = kPattern.match(path);
    const TaskIds ids(match.captured(1).toInt(), match.captured(2).toInt());
    // An image must have exactly the path that its ids lead to, so "03_7.bmp" is refused, as is
    // "3_7.bmp" in another folder. A matrix such as "3_7_2_5_in.wsf" counts in any folder and
    // gives (3, 7).
    const bool isImage = path == TaskImageFile(ids.first, ids.second);
    const bool isMatrix = match.hasMatch() && path.endsWith(".wsf");
    return isImage || isMatrix ? std::optional(ids) : std::nullopt;
}

std::optional<QString> ParamFile(const QString& fileName) {
    if (fileName.isEmpty() || fileName == "." || fileName == ".." ||
        EscapeName(fileName) != fileName) {
        return std::nullopt;
    }
    return ParamFilesFolder() + '/' + fileName;
}

std::optional<QString> WithinParamFiles(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // Only the folder is resolved, so the file need not exist yet. The closing slash keeps a
    // sibling such as "paramfiles2" from passing the prefix test.
    const QString folder = ResolveLinks(QFileInfo(absolute).path()) + '/';
    if (!folder.startsWith(ResolveLinks(ParamFilesFolder()) + '/')) {
        return std::nullopt;
    }
    return absolute;
}

}  // namespace storage
