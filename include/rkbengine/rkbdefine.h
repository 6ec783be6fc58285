// The vocabulary that the engine, its hosts and its plug-ins share.
//
// The records cross library boundaries as they are, so their fields and the order of the fields
// are part of the binary contract. Copying one is cheap: Qt members are implicitly shared, and a
// copied cv::Mat shares its pixels with the original.

#pragma once

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVariant>
#include <cstring>
#include <opencv2/core.hpp>
#include <utility>

// Parameter types, each with what a parameter's QVariant holds for it. Files store the numbers.
constexpr int RK_PARAM_INT = 0;            // int
constexpr int RK_PARAM_BOOLEAN = 1;        // bool
constexpr int RK_PARAM_STRING = 2;         // QString
constexpr int RK_PARAM_DOUBLE = 3;         // double
constexpr int RK_PARAM_IMAGE = 4;          // QImage
constexpr int RK_PARAM_POINT = 5;          // QPoint
constexpr int RK_PARAM_POINTF = 6;         // QPointF
constexpr int RK_PARAM_RECT = 7;           // QPolygonF of four points
constexpr int RK_PARAM_RECTF = 8;          // QPolygonF
constexpr int RK_PARAM_ROI = 9;            // RK_DETECTOR_ROI_DATA
constexpr int RK_PARAM_MAT = 10;           // cv::Mat
constexpr int RK_PARAM_LIST_INT = 11;      // anything that converts to QVariantList
constexpr int RK_PARAM_LIST_BOOLEAN = 12;  // likewise
constexpr int RK_PARAM_LIST_STRING = 13;   // likewise
constexpr int RK_PARAM_LIST_DOUBLE = 14;   // likewise
constexpr int RK_PARAM_USER = 15;          // the plug-in's own, which the plug-in stores
constexpr int RK_PARAM_LIST_POINTF = 17;   // QPolygonF
constexpr int RK_PARAM_POLYGONF = 21;      // QPolygonF
constexpr int RK_PARAM_TRANSFORM = 22;     // QTransform
constexpr int RK_PARAM_ANY = 24;           // anything: such an input can be linked to any output

// Kinds of RK_DETECTOR_PARAM_DEF. Every kind other than RK_KIND_INPUT makes an output.
constexpr int RK_KIND_INPUT = 0;
constexpr int RK_KIND_OUTPUT = 1;

// ROI item types. The engine knows only how many values each carries and computes no geometry
// from them; an item of any other type is stored without values.
constexpr int RK_ROI_ITEM_RECT = 0;     // four values
constexpr int RK_ROI_ITEM_CIRCLE = 1;   // three values
constexpr int RK_ROI_ITEM_ELLIPSE = 2;  // four values

/// The type of a solution that the solution manager holds but never writes.
constexpr int RK_SOLUTION_UNSAVED = 2;

/// The one type of device.
constexpr int RK_DEVICE_CAMERA = 0;

/// The id of nothing: an unset link, no run solution, no run algorithm.
constexpr int RK_NO_ID = -1;

// Display texts for hosts and plug-ins; the engine reads none of them. They are static, not inline:
// GCC's loader never unloads a library that exports an inline variable.

/// Indexed by parameter type, up to RK_PARAM_USER. The later types have no entry.
static const QString ParamTypeNames[16] = {
    "INT",   "BOOLEAN", "STRING", "DOUBLE",   "IMAGE",        "POINT",       "POINTF",      "RECT",
    "RECTF", "ROI",     "MAT",    "LIST_INT", "LIST_BOOLEAN", "LIST_STRING", "LIST_DOUBLE", "USER",
};

static const QMap<int, QString> CameraTypeMap = {
    {0, "Unknown(0)"},     {100, "Virtual Camera(100)"}, {110, "BitFlow(110)"},
    {120, "Gige(120)"},    {130, "USB Camera(130)"},     {140, "HIK(140)"},
    {150, "Vimba(150)"},   {160, "Baumer(160)"},         {170, "AdLink(170)"},
    {180, "DaHua(180)"},   {190, "Basler(190)"},         {200, "PtGray(200)"},
    {220, "Euresys(220)"}, {230, "Dalsa(230)"},
};

static const QMap<int, QString> DeviceStateMap = {
    {0, "Uninitialized"}, {1, "Initialized"}, {2, "Opened"},
    {3, "Running"},       {4, "Paused"},      {5, "Closed"},
};

static const QMap<int, QString> PixelFormatMap = {
    {0, "None"},   {1, "GRAY8"}, {2, "RGB24"},  {3, "RGB32"},
    {4, "GRAY16"}, {5, "RGB48"}, {11, "BGR24"}, {12, "BGR32"},
};

static const QMap<int, QString> ConnectTypeMap = {
    {0, "Unknown"},    {1, "Serial Port"}, {2, "USB Port"},
    {3, "TCP Client"}, {4, "TCP Server"},  {5, "TCP Client Session"},
};

/// An input or output of an algorithm, or a shared parameter.
///
/// An input is linked when neither `linkAlgoID` nor `linkParamID` is RK_NO_ID. Its source is always
/// looked for in its own task. The link fields of an output are stored and otherwise ignored.
struct RK_DETECTOR_PARAM {
    RK_DETECTOR_PARAM(QString paramName = QString(), int paramType = RK_PARAM_INT,
                      QVariant paramValue = QVariant(0), QString paramDescription = QString(),
                      int taskID = RK_NO_ID, int algoID = RK_NO_ID, int paramID = RK_NO_ID,
                      bool saved = false, bool locked = false,
                      QMap<QString, QVariant> properties = {})
        : linkTaskID(taskID),
          linkAlgoID(algoID),
          linkParamID(paramID),
          name(std::move(paramName)),
          type(paramType),
          value(std::move(paramValue)),
          description(std::move(paramDescription)),
          save(saved),
          lock(locked),
          property(std::move(properties)) {}

    int id = RK_NO_ID;  ///< Given by the record's owner.
    int linkTaskID;     ///< Stored, never followed.
    int linkAlgoID;     ///< Id of the source algorithm.
    int linkParamID;    ///< Id of the source's output.
    QString name;
    int type;  ///< One of RK_PARAM_*. Nothing checks that `value` agrees with it.
    QVariant value;
    QString description;
    bool save;  ///< Outputs: marks a result for the host to keep.
    bool lock;  ///< Inputs: a run does not feed a locked input from its link.
    /// Inputs: stored with the task if bool, int, double or text, and not equal to 0.
    QMap<QString, QVariant> property;
};

/// A parameter that a library declares for one of its functions.
struct RK_DETECTOR_PARAM_DEF {
    QString name;
    int type = RK_PARAM_INT;
    int kind = RK_KIND_INPUT;
    QVariant defaultValue;
};

/// Describes an algorithm and names the code that does its work: `path`, or `libName` and
/// `funcName`. A load tries for an own plug-in first, so do not name a library's algorithm after
/// one.
struct RK_DETECTOR_ALGORITHM_INFO {
    int id = 0;  ///< The creator's choice. Links use it, so keep it unique within the task.
    QString name;
    QString description;
    QString path;  ///< The algorithm's own plug-in file. If empty, `name` is tried in its place.
    QString libName;
    QString funcName;
    int roiID = 0;
};

/// One shape of a region.
struct RK_DETECTOR_ROI_ITEM {
    int type = RK_ROI_ITEM_RECT;
    QList<float> values;
};

/// The value of an RK_PARAM_ROI parameter.
struct RK_DETECTOR_ROI_DATA {
    QList<QList<RK_DETECTOR_ROI_ITEM>> regions;  ///< An empty region is dropped when it is read.
    cv::Mat image;                               ///< The image that the regions belong to.
};

/// One value of a result map; see IDetectorTask::SetResult.
struct RK_DETECTOR_TASK_OUT_PARAM {
    QString name;
    int type = 0;  ///< Not read by the engine.
    QVariant value;
};

struct RK_DETECTOR_TASK_INFO {
    int id = 0;  ///< The creator's own. The task's id is IDetectorTask::GetID.
    int cameraID = 0;
    int groupParamID = 0;  ///< The group in which the task's algorithms find shared parameters.
    qint64 reserved = 0;
    QString name;
    QString description;
    QString reservedText;
    QString defaultDir;
    cv::Mat image;  ///< Stored as 8-bit BMP; the ROI inputs get it when they are loaded.
    cv::Mat reservedImage;
    bool run = false;   ///< Stored for the host. It does not keep the task from running.
    QVariant property;  ///< Stored like a parameter's properties if it holds a QVariantMap.
};

struct RK_DETECTOR_ROI_INFO {
    int id = 0;  ///< The creator's own. The ROI's id is IDetectorROI::GetID.
    QString name;
    QString description;
    int rgb = 0;
};

struct RK_DETECTOR_SOLUTION_INFO {
    int id = 0;    ///< The creator's own. The solution's id is IDetectorSolution::GetID.
    int type = 0;  ///< Only RK_SOLUTION_UNSAVED means anything to the engine.
    QString name;
    QString description;
};

Q_DECLARE_METATYPE(RK_DETECTOR_ROI_DATA)
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(RK_DETECTOR_TASK_OUT_PARAM)

namespace EngineBase {
namespace detail {

/// An image over the pixels of `mat`, valid while they are.
inline QImage ViewOf(const cv::Mat& mat, QImage::Format format) {
    const uchar* pixels = mat.data;
    return {pixels, mat.cols, mat.rows, static_cast<int>(mat.step[0]), format};
}

inline QImage GreyImageOf(const cv::Mat& mat) {
    constexpr int kLevels = 256;
    QImage image(mat.cols, mat.rows, QImage::Format_Indexed8);
    if (image.isNull()) {
        return image;
    }
    image.setColorCount(kLevels);
    for (int level = 0; level < kLevels; ++level) {
        image.setColor(level, qRgb(level, level, level));
    }
    for (int row = 0; row < mat.rows; ++row) {
        std::memcpy(image.scanLine(row), mat.ptr(row), static_cast<size_t>(mat.cols));
    }
    return image;
}

/// The system takes "link//" and "link/." for the link's target, and "link" for the link.
inline QString BarePath(const QString& path) {
    QString bare = QDir::fromNativeSeparators(path);
    while ((bare.endsWith('/') || bare.endsWith("/.")) && bare != "/" && !bare.endsWith(":/")) {
        bare.chop(1);
    }
    return bare;
}

inline bool RemoveFileOrLink(const QFileInfo& entry) {
    // Windows does not remove a read-only file. A link's permissions are its target's, though.
    if (!entry.isSymLink()) {
        QFile::setPermissions(entry.filePath(), QFileDevice::WriteOwner);
    }
    return QFile::remove(entry.filePath());
}

}  // namespace detail

/// Converts an 8-bit grey, BGR or BGRA matrix to an image that owns its pixels. An empty matrix, or
/// one of any other type, gives a null image.
inline QImage convMat2QImage(cv::Mat& mat) {
    switch (mat.type()) {
        case CV_8UC1:
            return detail::GreyImageOf(mat);
        case CV_8UC3: {
            const QImage view = detail::ViewOf(mat, QImage::Format_RGB888);
            return view.rgbSwapped();
        }
        case CV_8UC4:
            qDebug("CV_8UC4");
            return detail::ViewOf(mat, QImage::Format_ARGB32).copy();
        default:
            qDebug("ERROR: Mat could not be converted to QImage.");
            return {};
    }
}

/// Removes a folder and as much as it can of what is in it. A symbolic link is removed, never
/// followed. True if no folder is left at `path`; false for an empty path.
inline bool DeleteDir(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QDir dir(detail::BarePath(path));
    if (!dir.exists()) {
        return true;
    }
    if (const QFileInfo self(dir.path()); self.isSymLink()) {
        return detail::RemoveFileOrLink(self);
    }

    // A link whose target is gone shows only among the system entries.
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    bool removed = true;
    for (const QFileInfo& entry : dir.entryInfoList(filter, QDir::Unsorted)) {
        if (entry.isSymLink() || entry.isFile()) {
            removed &= detail::RemoveFileOrLink(entry);
        } else if (entry.isDir()) {
            removed &= DeleteDir(entry.filePath());
        }
    }
    if (!QDir().rmdir(QDir::toNativeSeparators(dir.path()))) {
        qWarning() << "remove dir" << dir.path() << " faild!";
        return false;
    }
    return removed;
}

}  // namespace EngineBase
