#include "parts.h"

#include <QTransform>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kBelt = 40;
constexpr int kMetal = 200;

// In the part's own coordinates.
constexpr QRectF kPlate(-150, -70, 300, 140);
constexpr QPointF kHole(85, 0);
constexpr QPointF kOtherHole(-95, 0);

QTransform PoseOf(const Part& part) {
    return QTransform::fromTranslate(part.centre.x(), part.centre.y()).rotate(part.degrees);
}

std::vector<cv::Point> PixelsOf(const QPolygonF& polygon) {
    std::vector<cv::Point> pixels;
    for (const QPoint& point : polygon.toPolygon()) {
        pixels.emplace_back(point.x(), point.y());
    }
    return pixels;
}

void Drill(cv::Mat& frame, QPointF centre, double diameter) {
    if (diameter > 0) {
        cv::circle(frame, {qRound(centre.x()), qRound(centre.y())}, qRound(diameter / 2), kBelt,
                   cv::FILLED);
    }
}

}  // namespace

cv::Mat Photograph(const Part& part) {
    const QTransform pose = PoseOf(part);
    cv::Mat frame(480, 640, CV_8UC1, kBelt);
    cv::fillConvexPoly(frame, PixelsOf(pose.map(QPolygonF(kPlate))), kMetal, cv::LINE_AA);
    Drill(frame, pose.map(kHole), part.holeDiameter);
    Drill(frame, pose.map(kOtherHole), 30);
    cv::GaussianBlur(frame, frame, {5, 5}, 0);
    return frame;
}

QPolygonF RegionAroundHole(const Part& part) {
    return PoseOf(part).map(QPolygonF(QRectF(-45, -45, 90, 90).translated(kHole)));
}

bool WritePicture(const QString& path, const cv::Mat& frame, const QPolygonF& region,
                  const QString& caption, bool good) {
    const cv::Scalar colour = good ? cv::Scalar(60, 190, 0) : cv::Scalar(50, 50, 255);
    cv::Mat picture;
    cv::cvtColor(frame, picture, cv::COLOR_GRAY2BGR);
    cv::polylines(picture, PixelsOf(region), true, colour, 2, cv::LINE_AA);
    cv::putText(picture, caption.toStdString(), {16, 36}, cv::FONT_HERSHEY_SIMPLEX, 0.8, colour, 2,
                cv::LINE_AA);
    return cv::imwrite(path.toLocal8Bit().toStdString(), picture);
}
