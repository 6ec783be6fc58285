// The JSON forms of parameter values, shared by the task file, the file of shared parameters and
// the hosts' parameter lists. Readers never fail: what is missing or mistyped takes its default.

#pragma once

#include <rkbengine/rkbdefine.h>

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

/// A JSON key. Latin-1 spares QJsonObject a conversion and an allocation for each access.
constexpr QLatin1String operator""_key(const char* text, size_t size) {
    return QLatin1String(text, static_cast<int>(size));
}

namespace storage {

/// Sets `key` to a scalar, or to the regions of a ROI that has any. Other types set nothing.
void WriteValue(QJsonObject& object, QLatin1String key, int type, const QVariant& value);

/// The reverse of WriteValue, with the int 0 for other types. A ROI value gets `roiImage`.
QVariant ReadValue(const QJsonObject& object, QLatin1String key, int type,
                   const cv::Mat& roiImage = {});

/// Sets the keys of a point, a polygon or a transform. Other types set nothing.
void WriteGeometry(QJsonObject& object, int type, const QVariant& value);

/// The reverse of WriteGeometry; nothing for other types.
std::optional<QVariant> ReadGeometry(const QJsonObject& object, int type);

/// Sets the id, the links, the name, the type and the description of an input or a shared
/// parameter.
void WriteParamFields(QJsonObject& object, const RK_DETECTOR_PARAM& param);

/// A record with those fields, and defaults in the others.
RK_DETECTOR_PARAM ReadParamFields(const QJsonObject& object);

/// Sets the "property" array, without the entries that equal 0.
void WriteProperties(QJsonObject& object, const QVariantMap& properties);

/// The scalar entries of the "property" array; nothing if there is no such key.
std::optional<QVariantMap> ReadProperties(const QJsonObject& object);

/// Sets `key` unless the array is empty.
void WriteUnlessEmpty(QJsonObject& object, QLatin1String key, const QJsonArray& array);

/// The elements of an array, each taken as an object.
QVector<QJsonObject> ObjectsIn(const QJsonValue& array);

/// How many values a ROI item of this type carries.
int RoiValueCount(int itemType);

}  // namespace storage
