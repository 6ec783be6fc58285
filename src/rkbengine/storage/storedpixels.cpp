/*
 * Reads the stored solutions once, at construction, and gathers the ids of their tasks and the
 * file names of the matrices that those tasks name. Folders and single files take different ways
 * in, but both end in AddTask, which fills the two sets that Contains asks. A part that cannot be
 * read clears m_Complete, so doubt counts as a need. Later changes on the disk are not seen.
 */
#include "storage/storedpixels.h"

#include <QFileInfo>

#include "storage/files.h"
#include "storage/jsonvalues.h"

namespace storage {

StoredPixels::StoredPixels() {
    const auto root = ListFolder(SolutionsFolder());
    m_Complete = root.has_value();
    if (root) {
        for (const QString& name : root->folders) {
            m_Complete &= AddFolder(name);
        }
        for (const QString& name : root->files) {
            m_Complete &= AddSingleFile(name, root->folders);
        }
    }
}

// An image is matched by the solution and task ids in its path, but a matrix by its bare file
// name, in whatever folder it lies.
bool StoredPixels::Contains(const QString& path) const {
    const auto owner = TaskOfPixelFile(path);
    return !m_Complete || (owner && m_Tasks.contains(*owner)) ||
           m_MatrixFileNames.contains(QFileInfo(path).fileName());
}

/// A damaged file may yet be repaired, so its name stands in for the id that it does not give.
bool StoredPixels::AddFolder(const QString& name) {
    const QString folder = SolutionsFolder() + '/' + name;
    const auto listing = ListFolder(folder);
    const auto header = ReadJsonObjectOrEmpty(SolutionHeaderFile(folder));
    if (!listing || !header) {
        return false;
    }
    // The name's id is used when the key is missing or holds no number.
    const int solutionId = (*header)["solution_id"_key].toInt(EntryName::ParseFolder(name).id);
    bool complete = true;
    for (const QString& fileName : listing->files) {
        if (!IsTaskFile(fileName)) {
            continue;
        }
        const auto task = ReadJsonObjectOrEmpty(folder + '/' + fileName);
        complete &= task.has_value();
        if (task) {
            const int taskId = (*task)["task_id"_key].toInt(EntryName::ParseFile(fileName).id);
            AddTask({solutionId, taskId}, *task);
        }
    }
    return complete;
}

bool StoredPixels::AddSingleFile(const QString& name, const QStringList& folders) {
    const auto solution = ReadJsonObjectOrEmpty(SolutionsFolder() + '/' + name);
    if (!solution) {
        return false;
    }
    const auto entry = EntryName::Of((*solution)["solution_id"_key].toInt(),
                                     (*solution)["solution_name"_key].toString());
    // Where a folder of the same name exists, the tasks of the single file do not count. The file
    // was still read, so the result stays true.
    const bool superseded = folders.contains(entry.FolderName());
    if (!superseded) {
        for (const QJsonObject& task : ObjectsIn((*solution)["taskArray"_key])) {
            AddTask({entry.id, task["task_id"_key].toInt()}, task);
        }
    }
    return true;
}

void StoredPixels::AddTask(TaskIds ids, const QJsonObject& task) {
    m_Tasks.insert(ids);
    for (const QJsonObject& algorithm : ObjectsIn(task["algoArray"_key])) {
        for (const QJsonObject& input : ObjectsIn(algorithm["paramArray"_key])) {
            m_MatrixFileNames.insert(input["param_file_path"_key].toString());
        }
    }
}

}  // namespace storage
