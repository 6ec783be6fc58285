/*
 * Moves whole files between disk and memory, so that a caller gets either complete content or a
 * failure. JSON and images become a byte array first, which WriteWhole puts in a temporary file,
 * syncs and renames over the target. Reads run the other way, through ReadWhole and then a parser
 * or decoder. The folder is synced after a file in it was replaced, renamed or removed. Calls
 * share no state but the disk.
 */
#include "storage/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "platform/system.h"

namespace storage {
namespace {

// A file's name is an entry in its folder, so syncing the file alone does not make a new name
// durable.
void SyncFolderOf(const QString& path) {
    platform::SyncFolder(QFileInfo(path).absolutePath());
}

/// Empty on failure. In memory, because cv::imwrite reports a file that was cut short as written.
QByteArray Encode(const cv::Mat& image, const char* format, const std::vector<int>& options = {}) {
    try {
        std::vector<uchar> bytes;
        // QByteArray counts in int, so an encoding of 2,147,483,647 bytes or more is refused
        // before the cast below could spoil its size.
        if (image.dims == 2 && !image.empty() && cv::imencode(format, image, bytes, options) &&
            bytes.size() < static_cast<size_t>(std::numeric_limits<int>::max())) {
            return {reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())};
        }
    } catch (const std::exception&) {
        // This is how OpenCV refuses a type, such as one of two channels.
    }
    return {};
}

/// Empty on failure.
cv::Mat Decode(const QByteArray& bytes, cv::ImreadModes mode) {
    try {
        if (!bytes.isEmpty()) {
            return cv::imdecode({reinterpret_cast<const uchar*>(bytes.data()), bytes.size()}, mode);
        }
    } catch (const std::exception&) {
        // This is how OpenCV refuses a header with an impossible size.
    }
    return {};
}

// Goes row by row because a matrix may have padding between its rows. Type and size come first, as
// they keep memcmp within both matrices. Bits decide, not values: equal NaNs match, while 0.0 and
// -0.0 differ.
bool HaveSameBits(const cv::Mat& a, const cv::Mat& b) {
    bool same = a.type() == b.type() && a.size == b.size;
    for (int row = 0; same && row < a.rows; ++row) {
        same = std::memcmp(a.ptr(row), b.ptr(row), static_cast<size_t>(a.cols) * a.elemSize()) == 0;
    }
    return same;
}

std::nullopt_t Failure(QString* reason, const QString& text) {
    if (reason) {
        *reason = text;
    }
    return std::nullopt;
}

}  // namespace

bool WriteWhole(const QString& path, const QByteArray& content, LineEnds lineEnds) {
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    mode.setFlag(QIODevice::Text, lineEnds == LineEnds::Native);

    // commit() on its own would install a file whose last bytes did not fit on the disk.
    QSaveFile file(path);
    // The order matters: flush() hands Qt's buffer to the system, SyncFile can then bring it to
    // the disk, and only then does commit() rename. If a step fails, commit() is not reached and
    // QSaveFile discards its temporary file.
    const bool written = file.open(mode) && file.write(content) == content.size() && file.flush() &&
                         platform::SyncFile(file) && file.commit();
    if (written) {
        SyncFolderOf(path);
    }
    return written;
}

std::optional<QByteArray> ReadWhole(const QString& path, QString* reason) {
    // Opening a pipe would wait for ever.
    const platform::PathKind kind = platform::KindOf(path);
    if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other) {
        return Failure(reason, "not a plain file");
    }
    if (kind != platform::PathKind::File) {
        // Reads the system's last error code, which any call put between KindOf and this line
        // could overwrite.
        return Failure(reason, qt_error_string());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(reason, file.errorString());
    }
    QByteArray content = file.readAll();
    // readAll() has no way to report an error, so content that was cut short shows only here.
    if (file.error() != QFileDevice::NoError || !file.atEnd()) {
        return Failure(reason, file.errorString());
    }
    return content;
}

std::optional<QByteArray> ReadOrCreate(const QString& path, QString* reason) {
    if (!IsMissing(path)) {
        return ReadWhole(path, reason);
    }
    // ReadWrite creates the file without truncating one that has appeared since the check. The
    // result is ignored, because a missing file counts as empty whether or not it could be
    // created.
    QFile(path).open(QIODevice::ReadWrite);
    return QByteArray();
}

bool CopyIfPresent(const QString& from, const QString& to) {
    const auto content = ReadWhole(from);
    // If `from` is missing, `to` stays as it is. If `from` exists but cannot be read, the copy
    // fails.
    return content ? WriteWhole(to, *content) : IsMissing(from);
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

std::optional<QJsonObject> ReadJsonObjectOrEmpty(const QString& path) {
    if (const auto content = ReadWhole(path)) {
        return QJsonDocument::fromJson(*content).object();
    }
    return IsMissing(path) ? std::optional(QJsonObject()) : std::nullopt;
}

bool WriteImage(const QString& path, const cv::Mat& image) {
    const QByteArray bytes = Encode(image, ".bmp");
    return !bytes.isEmpty() && WriteWhole(path, bytes);
}

QByteArray EncodeMatrix(const cv::Mat& matrix) {
    if (matrix.type() == CV_8UC1 || matrix.type() == CV_8UC3) {
        // OpenCV writes a longer side, but refuses to read it.
        constexpr int kLongestSide = 1 << 20;
        const bool readable = std::max(matrix.rows, matrix.cols) <= kLongestSide;
        return readable ? Encode(matrix, ".bmp") : QByteArray();
    }
    // The codec converts some types without a word, and which ones depends on its version.
    constexpr int kNoCompression = 1;
    const auto bytes = Encode(matrix, ".tiff", {cv::IMWRITE_TIFF_COMPRESSION, kNoCompression});
    // Decoding the fresh bytes exposes a silent conversion: a matrix that comes back with another
    // type, size or bit pattern gives an empty result.
    return HaveSameBits(Decode(bytes, cv::IMREAD_UNCHANGED), matrix) ? bytes : QByteArray();
}

cv::Mat ReadImage(const QString& path, cv::ImreadModes mode) {
    try {
        return Decode(ReadWhole(path).value_or(QByteArray()), mode);
    } catch (const std::bad_alloc&) {
        return {};  // The file is too large to be one of ours.
    }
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
    // Not QDir::rename, which falls back on a copy that it does not check.
    const bool isFree = IsMissing(to) || platform::IsSameFile(from, to);
    if (!isFree || !platform::RenameOver(from, to)) {
        return false;
    }
    SyncFolderOf(to);
    return true;
}

bool IsMissing(const QString& path) {
    return platform::KindOf(path) == platform::PathKind::Missing;
}

bool RemoveIfPresent(const QString& path) {
    if (path.isEmpty() || !QFile::remove(path)) {
        return IsMissing(path);
    }
    SyncFolderOf(path);
    return true;
}

std::optional<Listing> ListFolder(const QString& folder) {
    auto entries = platform::ReadFolder(folder);
    if (!entries) {
        return std::nullopt;
    }
    std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) {
        // The names are swapped to make them descend: "a" and "b" of 10 bytes and "c" of 5 come
        // out as c, b, a.
        return std::tie(a.size, b.name) < std::tie(b.size, a.name);
    });
    Listing listing;
    for (const platform::FolderEntry& entry : *entries) {
        (entry.isFolder ? listing.folders : listing.files).append(entry.name);
    }
    return listing;
}

}  // namespace storage
