#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCROTATIONSKEWFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCROTATIONSKEWFRAME_H

#include "extensions/Studio/ActionTimeline/CCSkewFrame.h"

namespace studio {
namespace timeline {

/** A skew frame whose two values drive the node's rotation X and rotation Y. */
class RotationSkewFrame : public SkewFrame
{
public:
    static RotationSkewFrame* create();

    RotationSkewFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;
};

}  // namespace timeline
}  // namespace studio

#endif
