// Stands in for the production line: plates with two holes, of which the right one is inspected.

#pragma once

#include <QPolygonF>
#include <QString>
#include <opencv2/core.hpp>

struct Part {
    const char* name;
    QPointF centre;
    double degrees;
    double holeDiameter;
    bool good;
};

/// What a camera would see of the part.
cv::Mat Photograph(const Part& part);

/// The region that an operator would draw around the hole on that photograph.
QPolygonF RegionAroundHole(const Part& part);

/// Writes the frame with the region and a caption drawn in, green if good and red if not.
bool WritePicture(const QString& path, const cv::Mat& frame, const QPolygonF& region,
                  const QString& caption, bool good);
