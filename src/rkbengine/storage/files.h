// Whole files in and out. All writing but that of the settings goes through WriteWhole.

#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <opencv2/imgcodecs.hpp>
#include <optional>

namespace storage {

enum class LineEnds { Unchanged, Native };

/// Replaces the file by `content`, or gives false and leaves it as it was. A crash at any moment
/// leaves one of the two as well.
[[nodiscard]] bool WriteWhole(const QString& path, const QByteArray& content,
                              LineEnds lineEnds = LineEnds::Unchanged);

/// Nothing unless `path` is a plain file that could be read to its end.
std::optional<QByteArray> ReadWhole(const QString& path);

/// As ReadWhole, but a missing file counts as empty, and is created so if its folder exists.
std::optional<QByteArray> ReadOrCreate(const QString& path);

/// Writes indented text with the platform's line ends.
[[nodiscard]] bool WriteJsonObject(const QString& path, const QJsonObject& object);

/// Nothing unless the file holds a JSON object.
std::optional<QJsonObject> ReadJsonObject(const QString& path);

/// Writes a BMP, whatever the file's suffix. False too for a matrix that BMP cannot hold.
[[nodiscard]] bool WriteImage(const QString& path, const cv::Mat& image);

/// An empty matrix if the file is missing or damaged.
cv::Mat ReadImage(const QString& path, cv::ImreadModes mode = cv::IMREAD_UNCHANGED);

/// Creates the folder, but not its parents, unless it exists.
[[nodiscard]] bool EnsureFolder(const QString& path);

/// Gives a file or a folder a new name in one step. False if that name is taken.
[[nodiscard]] bool Rename(const QString& from, const QString& to);

/// True if no file is left at `path`.
bool RemoveIfPresent(const QString& path);

/// Whether both paths lead to one existing file or folder, as different spellings can on Windows.
bool IsSameFile(const QString& a, const QString& b);

/// The names of the `kind`, such as QDir::Files, in `folder`, with hidden ones and without
/// links, in the order of loading: smallest first, then by descending name.
QStringList ListFolder(const QString& folder, QDir::Filter kind);

}  // namespace storage
