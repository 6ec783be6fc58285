// An algorithm's own plug-in. It finds a bright, oblong part in the task's image and gives its
// pose: the transform from the part's coordinates to the image's.

#include <rkbengine/ialgorithmplugin.h>

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

using Outline = std::vector<cv::Point>;

/// The origin is the outline's centre, and x runs along its longer side.
QTransform PoseOf(const Outline& outline) {
    const cv::Moments m = cv::moments(outline);
    const double angle = std::atan2(2 * m.mu11, m.mu20 - m.mu02) / 2;
    return QTransform::fromTranslate(m.m10 / m.m00, m.m01 / m.m00).rotateRadians(angle);
}

class Locator : public IAlgorithmPlugin {
public:
    bool InitParams(IDetectorTask*, IDetectorAlgorithm* algorithm) override {
        const RK_DETECTOR_PARAM threshold("threshold", RK_PARAM_INT, 128);
        const RK_DETECTOR_PARAM found("found", RK_PARAM_BOOLEAN, false);
        const RK_DETECTOR_PARAM pose("pose", RK_PARAM_TRANSFORM, QTransform());
        return algorithm->AddParam(&threshold, true) && algorithm->AddOutParam(&found, true) &&
               algorithm->AddOutParam(&pose, true);
    }

    bool Exec(IDetectorTask* task, IDetectorAlgorithm* algorithm) override {
        // Outputs outlast a run: reset them first, in case this one ends early.
        algorithm->SetOutParamValue("found", false);

        const cv::Mat& image = task->GetTaskInfo()->image;
        std::vector<Outline> outlines;
        cv::findContours(image > algorithm->GetParamValue("threshold").toInt(), outlines,
                         cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        const auto largest = std::max_element(
            outlines.begin(), outlines.end(),
            [](const auto& a, const auto& b) { return cv::contourArea(a) < cv::contourArea(b); });
        if (largest == outlines.end() || cv::contourArea(*largest) == 0) {
            return false;
        }
        algorithm->SetOutParamValue("pose", PoseOf(*largest));
        return algorithm->SetOutParamValue("found", true);
    }

    // This is no library, and it has no USER values.
    bool Initialize(IAlgorithmLib*) override { return false; }
    bool CallAlgoLib(IDetectorTask*, IDetectorAlgorithm*, const QString&, int) override {
        return false;
    }
    bool SaveUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&) override {
        return false;
    }
    bool LoadUserParam(IDetectorTask*, IDetectorAlgorithm*, const QString&, QVariant&) override {
        return false;
    }
};

}  // namespace

RK_PLUGIN_ENTRY void RkAlgoNewInstance(IAlgorithmPlugin** plugin) {
    *plugin = new Locator;
}
