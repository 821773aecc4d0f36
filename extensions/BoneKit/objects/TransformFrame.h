#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMFRAME_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TRANSFORMFRAME_H

#include "extensions/BoneKit/objects/ColorTransform.h"
#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/Frame.h"
#include "extensions/BoneKit/objects/Point.h"
#include "extensions/BoneKit/utils/DBNaN.h"

namespace boneKit {

/** A key frame of one bone: its transform, display, z order, visibility and colour. */
class TransformFrame : public Frame
{
public:
    /** NaN: hold until the next frame; 0: linear tween; otherwise an eased tween. */
    float tweenEasing = 0;
    int tweenRotate = 0;
    int displayIndex = 0;
    bool visible = true;
    float zOrder = NaN;
    /** As written in the document (armature space). */
    DBTransform global;
    /** The relative value the player uses. */
    DBTransform transform;
    Point pivot;
    /** Owned; null when the frame changes no colour. */
    ColorTransform* color = nullptr;

    TransformFrame() {}
    void dispose() override;
    virtual ~TransformFrame();
};

}  // namespace boneKit

#endif
