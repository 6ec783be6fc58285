#include "storage/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>
#include <vector>

#include "platform/system.h"

namespace storage {
namespace {

void SyncFolderOf(const QString& path) {
    platform::SyncFolder(QFileInfo(path).absolutePath());
}

/// Empty on failure. In memory, because cv::imwrite reports a file that was cut short as written.
std::vector<uchar> EncodeBmp(const cv::Mat& image) {
    try {
        std::vector<uchar> bytes;
        if (image.dims == 2 && cv::imencode(".bmp", image, bytes)) {
            return bytes;
        }
    } catch (const std::exception&) {
        // This is how OpenCV refuses an empty matrix, or one of two channels.
    }
    return {};
}

}  // namespace

bool WriteWhole(const QString& path, const QByteArray& content, LineEnds lineEnds) {
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    mode.setFlag(QIODevice::Text, lineEnds == LineEnds::Native);

    // commit() on its own would install a file whose last bytes did not fit on the disk.
    QSaveFile file(path);
    const bool written = file.open(mode) && file.write(content) == content.size() && file.flush() &&
                         platform::SyncFile(file) && file.commit();
    if (written) {
        SyncFolderOf(path);
    }
    return written;
}

std::optional<QByteArray> ReadWhole(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError || !file.atEnd()) {
        return std::nullopt;
    }
    return content;
}

std::optional<QByteArray> ReadOrCreate(const QString& path) {
    if (QFile::exists(path)) {
        return ReadWhole(path);
    }
    QFile(path).open(QIODevice::ReadWrite);
    return QByteArray();
}

bool WriteJsonObject(const QString& path, const QJsonObject& object) {
    const QByteArray text = QJsonDocument(object).toJson();
    return !text.isEmpty() && WriteWhole(path, text, LineEnds::Native);
}

std::optional<QJsonObject> ReadJsonObject(const QString& path) {
    const auto document = QJsonDocument::fromJson(ReadWhole(path).value_or(QByteArray()));
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool WriteImage(const QString& path, const cv::Mat& image) {
    const std::vector<uchar> bytes = EncodeBmp(image);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    return WriteWhole(path, QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<int>(bytes.size())));
}

cv::Mat ReadImage(const QString& path, cv::ImreadModes mode) {
    try {
        std::optional<QByteArray> bytes = ReadWhole(path);
        if (bytes && !bytes->isEmpty()) {
            return cv::imdecode(cv::Mat(1, bytes->size(), CV_8UC1, bytes->data()), mode);
        }
    } catch (const std::exception&) {
        // This is how OpenCV refuses a header with an impossible size.
    }
    return {};
}

bool EnsureFolder(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    if (QFileInfo(path).isDir()) {
        return true;
    }
    if (!QDir().mkdir(path)) {
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool Rename(const QString& from, const QString& to) {
    if (!QDir().rename(from, to)) {
        return false;
    }
    SyncFolderOf(to);
    return true;
}

bool RemoveIfPresent(const QString& path) {
    return path.isEmpty() || QFile::remove(path) || !QFile::exists(path);
}

bool IsSameFile(const QString& a, const QString& b) {
    return QFile::exists(a) && QFileInfo(a) == QFileInfo(b);
}

QStringList ListFolder(const QString& folder, QDir::Filter kind) {
    if (folder.isEmpty()) {
        return {};  // QDir would take it for the current directory.
    }
    // QDir::Size puts the largest first, and breaks ties by ascending name.
    return QDir(folder).entryList(kind | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                  QDir::Size | QDir::Reversed);
}

}  // namespace storage
