/*
 * Frees a frame's colour and nulls it, so dispose() can run twice.
 */
#include "extensions/BoneKit/objects/TransformFrame.h"

namespace boneKit {

void TransformFrame::dispose()
{
    delete color;
    color = nullptr;
    Frame::dispose();
}

TransformFrame::~TransformFrame()
{
    dispose();
}

}  // namespace boneKit
