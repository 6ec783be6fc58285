/*
 * Gives the milliseconds since an object was made, reading OpenCV's tick counter anew at each
 * call.
 */
#pragma once

#include <opencv2/core/utility.hpp>

/// Runs from its construction.
class Stopwatch {
public:
    double Milliseconds() const {
        return static_cast<double>(cv::getTickCount() - m_Start) / cv::getTickFrequency() * 1000.0;
    }

private:
    int64 m_Start = cv::getTickCount();
};
