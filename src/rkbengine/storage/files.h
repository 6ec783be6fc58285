// Whole files in and out. All writing but that of the settings goes through WriteWhole.
//
// A failed read is no proof that a file is not there: only IsMissing gives that.

#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <opencv2/imgcodecs.hpp>
#include <optional>

namespace storage {

enum class LineEnds { Unchanged, Native };

/// Replaces the file by `content`, or gives false and leaves it as it was. A crash at any moment
/// leaves one of the two as well.
[[nodiscard]] bool WriteWhole(const QString& path, const QByteArray& content,
                              LineEnds lineEnds = LineEnds::Unchanged);

/// Nothing unless `path` is a plain file that could be read to its end. `reason` then says why.
std::optional<QByteArray> ReadWhole(const QString& path, QString* reason = nullptr);

/// As ReadWhole, but a missing file counts as empty, and is created so if its folder exists.
std::optional<QByteArray> ReadOrCreate(const QString& path, QString* reason = nullptr);

/// True if `from` is missing, or was copied whole.
[[nodiscard]] bool CopyIfPresent(const QString& from, const QString& to);

/// Writes indented text with the platform's line ends.
[[nodiscard]] bool WriteJsonObject(const QString& path, const QJsonObject& object);

/// Nothing unless the file holds a JSON object.
std::optional<QJsonObject> ReadJsonObject(const QString& path);

/// An empty object if the file is missing or holds no JSON object. Nothing if it cannot be read.
std::optional<QJsonObject> ReadJsonObjectOrEmpty(const QString& path);

/// Writes a BMP, whatever the file's suffix. That clips deeper values to 8 bits and drops a fourth
/// channel. False too for an empty matrix, or one of two channels or more than four.
[[nodiscard]] bool WriteImage(const QString& path, const cv::Mat& image);

/// The content of a file from which ReadImage gives exactly `matrix`: BMP for 8-bit grey and BGR,
/// else uncompressed TIFF. Empty if the matrix is, or if neither format holds its type and size.
QByteArray EncodeMatrix(const cv::Mat& matrix);

/// An empty matrix if the file is missing or damaged.
cv::Mat ReadImage(const QString& path, cv::ImreadModes mode = cv::IMREAD_UNCHANGED);

/// Creates the folder, but not its parents, unless it exists.
[[nodiscard]] bool EnsureFolder(const QString& path);

/// Gives a file or a folder a new name in one step. False if that name is taken.
[[nodiscard]] bool Rename(const QString& from, const QString& to);

/// True only if it is certain that nothing is at `path`.
bool IsMissing(const QString& path);

/// True if no file is left at `path`.
bool RemoveIfPresent(const QString& path);

/// The names in a folder, with hidden ones and without links, in the order of loading: smallest
/// first, then by descending name.
struct Listing {
    QStringList folders;
    QStringList files;
};

/// Nothing unless `folder` could be listed whole.
std::optional<Listing> ListFolder(const QString& folder);

}  // namespace storage
