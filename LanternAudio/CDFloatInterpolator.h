#ifndef LANTERNAUDIO_CDFLOATINTERPOLATOR_H
#define LANTERNAUDIO_CDFLOATINTERPOLATOR_H

#include "cocoa/CCObject.h"

namespace LanternAudio {

enum tCDInterpolationType
{
    kCDInterpolationLinear = 0,
    kCDInterpolationSmoothStep = 1,
    kCDInterpolationExponential = 2,
};

/** A float running from start to end along a curve, driven by a progress value. */
class CDFloatInterpolator : public lantern::CCObject
{
public:
    CDFloatInterpolator(int interpolationType, float startVal, float endVal);

    /** The value at progress t: end for t >= 1 (or not a number); 0 for an unknown type. */
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float value) { start_ = value; }
    float end() const { return end_; }
    void setEnd(float value) { end_ = value; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_;
    float end_;
    int interpolationType_;
};

}  // namespace LanternAudio

#endif
