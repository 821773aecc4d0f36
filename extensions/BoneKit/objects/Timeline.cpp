/*
 * Frees a timeline's frames and empties the list, so dispose() can run again.
 */
#include "extensions/BoneKit/objects/Timeline.h"

namespace boneKit {

Timeline::~Timeline()
{
    Timeline::dispose();
}

void Timeline::dispose()
{
    for (Frame* frame : frameList)
    {
        frame->dispose();
        delete frame;
    }
    frameList.clear();
}

}  // namespace boneKit
