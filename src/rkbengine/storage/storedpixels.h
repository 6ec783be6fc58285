#pragma once

#include <QJsonObject>
#include <QSet>

#include "storage/layout.h"

namespace storage {

/// The images and matrices that the tasks in "solutions" would load, as the disk has it now.
///
/// A file's name does not tell who needs it: an import has the ids of another machine, and a task
/// may name the matrices of the one that it was copied from.
class StoredPixels {
public:
    StoredPixels();

    /// True for every path if a part of "solutions" could not be read.
    bool Contains(const QString& path) const;

private:
    bool AddFolder(const QString& name);
    bool AddSingleFile(const QString& name, const QStringList& folders);
    void AddTask(TaskIds ids, const QJsonObject& task);

    bool m_Complete = false;
    QSet<TaskIds> m_Tasks;
    QSet<QString> m_MatrixFileNames;
};

}  // namespace storage
