/*
 * Turns parameter values into JSON and back through two tables, one of scalars and one of
 * geometries, whose rows join a type code to a writer and a reader. A scalar goes under a key that
 * the caller picks, whereas a geometry spreads over fixed keys, so one object has room for one
 * geometry of a kind. Regions of interest bypass both tables and become nested arrays. Readers
 * lean on Qt's conversions, which give zero, an empty string or an empty array for a value that is
 * absent or of another type. The tables are constant, and no other state is kept.
 */
#include "storage/jsonvalues.h"

#include <algorithm>
#include <array>
#include <limits>

namespace storage {
namespace {

using Regions = QList<QList<RK_DETECTOR_ROI_ITEM>>;

constexpr int kRectCorners = 4;
constexpr int kPolygonDigits = 6;

// These names are part of the stored format: after a change, values in existing files would be
// read as absent and so as zeros.
constexpr auto kPointX = "param_value_point_1"_key;
constexpr auto kPointY = "param_value_point_2"_key;
constexpr auto kVertex = "param_value_pt"_key;
constexpr auto kCornerX = "param_value_ptx"_key;
constexpr auto kCornerY = "param_value_pty"_key;
constexpr auto kRoiValue = "roi_item_value"_key;
// Row by row, the order in which WriteTransform lists the elements and ReadTransform passes them
// to QTransform.
constexpr std::array kTransformKeys = {
    "param_value_m11"_key, "param_value_m12"_key, "param_value_m13"_key,
    "param_value_m21"_key, "param_value_m22"_key, "param_value_m23"_key,
    "param_value_m31"_key, "param_value_m32"_key, "param_value_m33"_key,
};

QString Numbered(QLatin1String key, int number) {
    return key + QString::number(number);
}

/// JSON has no infinity. Qt would write null, which turns an open limit into 0.
template <typename Real>
QJsonValue Finite(Real number) {
    // The limit is that of Real itself, so an infinite float becomes about 3.4e38, which still
    // fits when RoiItemFromJson casts it back to float.
    constexpr Real kLargest = std::numeric_limits<Real>::max();
    return static_cast<double>(std::clamp(number, -kLargest, kLargest));
}

/// Parameters name a scalar by their own type, and properties by Qt's.
struct Scalar {
    int paramType;
    int metaType;
    QJsonValue (*write)(const QVariant&);
    QVariant (*read)(const QJsonValue&);
};

constexpr std::array<Scalar, 4> kScalars = {{
    {RK_PARAM_INT, QMetaType::Int, [](const QVariant& v) { return QJsonValue(v.toInt()); },
     [](const QJsonValue& v) { return QVariant(v.toInt()); }},
    {RK_PARAM_BOOLEAN, QMetaType::Bool, [](const QVariant& v) { return QJsonValue(v.toBool()); },
     [](const QJsonValue& v) { return QVariant(v.toBool()); }},
    {RK_PARAM_STRING, QMetaType::QString,
     [](const QVariant& v) { return QJsonValue(v.toString()); },
     [](const QJsonValue& v) { return QVariant(v.toString()); }},
    {RK_PARAM_DOUBLE, QMetaType::Double, [](const QVariant& v) { return Finite(v.toDouble()); },
     [](const QJsonValue& v) { return QVariant(v.toDouble()); }},
}};

// `code` picks the column to search, so one table serves both numberings. The result is null for a
// type without a row, such as a ROI, and callers must test for that.
const Scalar* FindScalar(int Scalar::*code, int type) {
    const auto found = std::find_if(kScalars.begin(), kScalars.end(),
                                    [&](const Scalar& scalar) { return scalar.*code == type; });
    return found == kScalars.end() ? nullptr : &*found;
}

QJsonObject RoiItemToJson(const RK_DETECTOR_ROI_ITEM& item) {
    QJsonObject object;
    object.insert("roi_item_type"_key, item.type);
    for (int i = 0; i < RoiValueCount(item.type); ++i) {
        // Keys count from 1, so a circle fills "roi_item_value1" to "roi_item_value3". value()
        // gives 0 beyond the end of a short list, and surplus values are not written.
        object.insert(Numbered(kRoiValue, i + 1), Finite(item.values.value(i)));
    }
    return object;
}

RK_DETECTOR_ROI_ITEM RoiItemFromJson(const QJsonObject& object) {
    RK_DETECTOR_ROI_ITEM item;
    // The type has to be read first, since it decides how many values follow. An unknown type gets
    // none.
    item.type = object["roi_item_type"_key].toInt();
    for (int i = 0; i < RoiValueCount(item.type); ++i) {
        item.values.append(static_cast<float>(object[Numbered(kRoiValue, i + 1)].toDouble()));
    }
    return item;
}

QJsonArray RegionsToJson(const Regions& regions) {
    QJsonArray array;
    for (const auto& region : regions) {
        QJsonArray items;
        for (const RK_DETECTOR_ROI_ITEM& item : region) {
            items.append(RoiItemToJson(item));
        }
        array.append(items);
    }
    return array;
}

Regions RegionsFromJson(const QJsonArray& array) {
    Regions regions;
    for (const QJsonValue items : array) {
        QList<RK_DETECTOR_ROI_ITEM> region;
        for (const QJsonObject& item : ObjectsIn(items)) {
            region.append(RoiItemFromJson(item));
        }
        // RegionsToJson writes an empty region as an empty array, but it is dropped here, so later
        // regions move up: [[a], [], [b]] is read as two regions.
        if (!region.isEmpty()) {
            regions.append(region);
        }
    }
    return regions;
}

void WritePoint(QJsonObject& object, const QVariant& value) {
    object.insert(kPointX, value.toPoint().x());
    object.insert(kPointY, value.toPoint().y());
}

QVariant ReadPoint(const QJsonObject& object) {
    return QPoint(object[kPointX].toInt(), object[kPointY].toInt());
}

void WritePointF(QJsonObject& object, const QVariant& value) {
    object.insert(kPointX, Finite(value.toPointF().x()));
    object.insert(kPointY, Finite(value.toPointF().y()));
}

QVariant ReadPointF(const QJsonObject& object) {
    return QPointF(object[kPointX].toDouble(), object[kPointY].toDouble());
}

void WriteRect(QJsonObject& object, const QVariant& value) {
    // The variant must hold a QPolygonF; another type that does not convert to one gives four
    // corners at (0, 0). A polygon with fewer than four points is filled up with (0, 0), and a
    // fifth point, such as the closing one that Qt adds to a rectangle, is left out.
    const auto corners = value.value<QPolygonF>();
    for (int i = 0; i < kRectCorners; ++i) {
        object.insert(Numbered(kCornerX, i), Finite(corners.value(i).x()));
        object.insert(Numbered(kCornerY, i), Finite(corners.value(i).y()));
    }
}

QVariant ReadRect(const QJsonObject& object) {
    QPolygonF corners;
    for (int i = 0; i < kRectCorners; ++i) {
        corners << QPointF(object[Numbered(kCornerX, i)].toDouble(),
                           object[Numbered(kCornerY, i)].toDouble());
    }
    return corners;
}

void WritePolygon(QJsonObject& object, const QVariant& value) {
    // Six significant digits, not decimals: 1234.567 is stored as "1234.57" and 1234567 as
    // "1.23457e+06". QString::number ignores the locale and writes a decimal point, so the comma
    // can separate x from y.
    const auto text = [](double number) { return QString::number(number, 'g', kPolygonDigits); };
    const auto polygon = value.value<QPolygonF>();
    for (int i = 0; i < polygon.size(); ++i) {
        object.insert(Numbered(kVertex, i), text(polygon[i].x()) + ',' + text(polygon[i].y()));
    }
}

QVariant ReadPolygon(const QJsonObject& object) {
    // Only an upper limit, because filter() also matches keys that merely contain the text, such
    // as "param_value_ptx0". Numbers must run from 0 without gaps: with vertices 0 and 2 alone the
    // count is 2, and vertex 2 is not reached.
    const int count = object.keys().filter(kVertex).size();
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) {
        const QStringList coordinates = object[Numbered(kVertex, i)].toString().split(',');
        // A number without a key gives an empty string, which splits into one part and is skipped
        // here.
        if (coordinates.size() == 2) {
            polygon << QPointF(coordinates[0].toDouble(), coordinates[1].toDouble());
        }
    }
    return polygon;
}

void WriteTransform(QJsonObject& object, const QVariant& value) {
    const auto t = value.value<QTransform>();
    const std::array elements = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                                 t.m23(), t.m31(), t.m32(), t.m33()};
    for (size_t i = 0; i < elements.size(); ++i) {
        object.insert(kTransformKeys[i], Finite(elements[i]));
    }
}

QVariant ReadTransform(const QJsonObject& object) {
    // A missing element becomes 0, also on the diagonal, so an object without these keys gives a
    // matrix of zeros and not the identity.
    const auto m = [&](size_t i) { return object[kTransformKeys[i]].toDouble(); };
    return QTransform(m(0), m(1), m(2), m(3), m(4), m(5), m(6), m(7), m(8));
}

struct Geometry {
    int paramType;
    void (*write)(QJsonObject&, const QVariant&);
    QVariant (*read)(const QJsonObject&);
};

// Each type may have only one row: WriteGeometry runs every row that matches, while ReadGeometry
// stops at the first.
constexpr std::array<Geometry, 7> kGeometries = {{
    {RK_PARAM_POINT, WritePoint, ReadPoint},
    {RK_PARAM_POINTF, WritePointF, ReadPointF},
    {RK_PARAM_RECT, WriteRect, ReadRect},
    {RK_PARAM_RECTF, WritePolygon, ReadPolygon},
    {RK_PARAM_LIST_POINTF, WritePolygon, ReadPolygon},
    {RK_PARAM_POLYGONF, WritePolygon, ReadPolygon},
    {RK_PARAM_TRANSFORM, WriteTransform, ReadTransform},
}};

}  // namespace

void WriteValue(QJsonObject& object, QLatin1String key, int type, const QVariant& value) {
    if (const Scalar* scalar = FindScalar(&Scalar::paramType, type)) {
        object.insert(key, scalar->write(value));
    } else if (type == RK_PARAM_ROI) {
        // Only the regions are stored, not the image, which is why ReadValue takes that from its
        // caller. A key left out for want of regions is read back as a ROI without any.
        WriteUnlessEmpty(object, key, RegionsToJson(value.value<RK_DETECTOR_ROI_DATA>().regions));
    }
}

QVariant ReadValue(const QJsonObject& object, QLatin1String key, int type,
                   const cv::Mat& roiImage) {
    if (const Scalar* scalar = FindScalar(&Scalar::paramType, type)) {
        return scalar->read(object[key]);
    }
    if (type == RK_PARAM_ROI) {
        return QVariant::fromValue(
            RK_DETECTOR_ROI_DATA{RegionsFromJson(object[key].toArray()), roiImage});
    }
    return 0;
}

void WriteGeometry(QJsonObject& object, int type, const QVariant& value) {
    for (const Geometry& geometry : kGeometries) {
        if (geometry.paramType == type) {
            geometry.write(object, value);
        }
    }
}

std::optional<QVariant> ReadGeometry(const QJsonObject& object, int type) {
    for (const Geometry& geometry : kGeometries) {
        if (geometry.paramType == type) {
            return geometry.read(object);
        }
    }
    return std::nullopt;
}

void WriteParamFields(QJsonObject& object, const RK_DETECTOR_PARAM& param) {
    object.insert("param_description"_key, param.description);
    object.insert("param_id"_key, param.id);
    object.insert("param_name"_key, param.name);
    object.insert("param_src_algo_id"_key, param.linkAlgoID);
    object.insert("param_src_param_id"_key, param.linkParamID);
    object.insert("param_src_task_id"_key, param.linkTaskID);
    object.insert("param_type"_key, param.type);
}

RK_DETECTOR_PARAM ReadParamFields(const QJsonObject& object) {
    RK_DETECTOR_PARAM param;
    param.description = object["param_description"_key].toString();
    param.id = object["param_id"_key].toInt();
    param.name = object["param_name"_key].toString();
    param.linkAlgoID = object["param_src_algo_id"_key].toInt();
    param.linkParamID = object["param_src_param_id"_key].toInt();
    // An absent task link must not look like a link to task 0, so it gets RK_NO_ID, unlike the two
    // ids above, which fall back to 0.
    param.linkTaskID = object["param_src_task_id"_key].toInt(RK_NO_ID);
    param.type = object["param_type"_key].toInt();
    return param;
}

void WriteProperties(QJsonObject& object, const QVariantMap& properties) {
    QJsonArray array;
    for (auto entry = properties.begin(); entry != properties.end(); ++entry) {
        // Qt converts the right side to the left side's type, so false, 0.0 and "0" match too.
        if (QVariant(0) == entry.value()) {
            continue;
        }
        QJsonObject element;
        element.insert("prop_name"_key, entry.key());
        // An entry that is no scalar still leaves its name and type, but no value. ReadProperties
        // skips it, because it looks up the same type code in the same table.
        element.insert("prop_type"_key, entry->userType());
        if (const Scalar* scalar = FindScalar(&Scalar::metaType, entry->userType())) {
            element.insert("prop_value"_key, scalar->write(entry.value()));
        }
        array.append(element);
    }
    // Written even when empty, since ReadProperties takes a missing key as "no properties were
    // stored" and an empty array as "there are none to set".
    object.insert("property"_key, array);
}

std::optional<QVariantMap> ReadProperties(const QJsonObject& object) {
    const QJsonValue array = object["property"_key];
    if (array.isUndefined()) {
        return std::nullopt;
    }
    QVariantMap properties;
    for (const QJsonObject& element : ObjectsIn(array)) {
        const int type = element["prop_type"_key].toInt();
        if (const Scalar* scalar = FindScalar(&Scalar::metaType, type)) {
            // If a name occurs twice, the later element wins.
            properties.insert(element["prop_name"_key].toString(),
                              scalar->read(element["prop_value"_key]));
        }
    }
    return properties;
}

void WriteUnlessEmpty(QJsonObject& object, QLatin1String key, const QJsonArray& array) {
    if (!array.isEmpty()) {
        object.insert(key, array);
    }
}

QVector<QJsonObject> ObjectsIn(const QJsonValue& array) {
    const QJsonArray elements = array.toArray();
    QVector<QJsonObject> objects;
    objects.reserve(elements.size());
    for (const QJsonValue element : elements) {
        // An element that is no object becomes an empty one instead of being dropped, so the
        // result has as many entries as the array.
        objects.append(element.toObject());
    }
    return objects;
}

// Writing and reading both loop up to this count. A new item type needs a case here, or its values
// are neither stored nor loaded.
int RoiValueCount(int itemType) {
    switch (itemType) {
        case RK_ROI_ITEM_RECT:
        case RK_ROI_ITEM_ELLIPSE:
            return 4;
        case RK_ROI_ITEM_CIRCLE:
            return 3;
        default:
            return 0;
    }
}

}  // namespace storage
