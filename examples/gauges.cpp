// An algorithm library. "hole" measures a hole in a region that follows the part, and "judge"
// compares a measurement with the limits that the task shares.

#include <rkbengine/ialgorithmplugin.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

/// The diameter of a circle as large as all that is dark in the working ROI.
bool MeasureHole(IDetectorTask* task, IDetectorAlgorithm* algorithm) {
    // Outputs outlast a run: reset them first, in case this one ends early.
    algorithm->SetOutParamValue("diameter", 0.0);

    std::vector<cv::Point> corners;
    for (const QPoint& corner : algorithm->GetRoiPolygon().toPolygon()) {
        corners.emplace_back(corner.x(), corner.y());
    }
    const cv::Mat& image = task->GetTaskInfo()->image;
    cv::Mat region = cv::Mat::zeros(image.size(), CV_8UC1);
    cv::fillConvexPoly(region, corners, 255);

    const int threshold = algorithm->GetParamValue("threshold").toInt();
    const int area = cv::countNonZero(region & (image < threshold));
    return algorithm->SetOutParamValue("diameter", 2 * std::sqrt(area / CV_PI));
}

bool Judge(IDetectorTask*, IDetectorAlgorithm* algorithm) {
    const RK_DETECTOR_PARAM* lowest = algorithm->GetShareParam("lowest");
    const RK_DETECTOR_PARAM* highest = algorithm->GetShareParam("highest");
    const double value = algorithm->GetParamValue("value").toDouble();
    const bool good = algorithm->GetParamValue("found").toBool() && lowest && highest &&
                      value >= lowest->value.toDouble() && value <= highest->value.toDouble();
    return algorithm->SetOutParamValue("good", good);
}

class Gauges : public IAlgorithmPlugin {
public:
    bool Initialize(IAlgorithmLib* lib) override {
        lib->RegistFunc("hole", MeasureHole);
        // From these three the engine derives the working ROI before each call.
        lib->RegistParam("hole", {"rely_coordinate", RK_PARAM_TRANSFORM, RK_KIND_INPUT, {}});
        lib->RegistParam("hole", {"relative_roi", RK_PARAM_POLYGONF, RK_KIND_INPUT, {}});
        lib->RegistParam("hole", {"roi", RK_PARAM_POLYGONF, RK_KIND_INPUT, {}});
        lib->RegistParam("hole", {"threshold", RK_PARAM_INT, RK_KIND_INPUT, 128});
        lib->RegistParam("hole", {"diameter", RK_PARAM_DOUBLE, RK_KIND_OUTPUT, 0.0});

        lib->RegistFunc("judge", Judge);
        lib->RegistParam("judge", {"found", RK_PARAM_BOOLEAN, RK_KIND_INPUT, false});
        lib->RegistParam("judge", {"value", RK_PARAM_DOUBLE, RK_KIND_INPUT, 0.0});
        lib->RegistParam("judge", {"good", RK_PARAM_BOOLEAN, RK_KIND_OUTPUT, false});
        return true;
    }

    // The definitions say it all, and there are no USER values or requests.
    bool InitParams(IDetectorTask*, IDetectorAlgorithm*) override { return true; }
    bool Exec(IDetectorTask*, IDetectorAlgorithm*) override { return false; }
    bool SaveUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&) override {
        return false;
    }
    bool LoadUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&, QVariant&) override {
        return false;
    }
    bool CallAlgoLib(IDetectorTask*, IDetectorAlgorithm*, const QString&, int) override {
        return false;
    }
};

}  // namespace

RK_PLUGIN_ENTRY void RkAlgoNewInstance(IAlgorithmPlugin** plugin) {
    *plugin = new Gauges;
}
