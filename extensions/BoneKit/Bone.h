#ifndef LANTERN_EXTENSIONS_BONEKIT_BONE_H
#define LANTERN_EXTENSIONS_BONEKIT_BONE_H

#include <cstdint>
#include <string>
#include <vector>

#include "extensions/BoneKit/core/DBObject.h"
#include "extensions/BoneKit/objects/Point.h"

namespace boneKit {

class AnimationState;
class Frame;
class Object;
class Slot;
class TimelineState;

/** A node of a skeleton: carries child bones and slots and reacts to its key frames. */
class Bone : public DBObject
{
public:
    /** Children inherit this bone's scale when it is at least their scaleInheritLevel. */
    int32_t scaleMode;
    /** The blended pivot of the playing states. */
    Point tweenPivot;
    /** Child bones and slots in the order added; not owned. */
    std::vector<DBObject*> children;  // owning: in the walk (the armature frees them)
    /** The first slot added; the bone's display operations go to it. */
    Slot* slot;  // back-pointer: cleared by Bone::removeChild and dispose
    /** The only animation allowed to switch the display; empty allows every one. */
    std::string displayController;

    Bone();
    virtual ~Bone();

    Armature* getChildArmature() const;
    Object* getDisplay() const;
    void setDisplay(Object* value);

    void setVisible(bool value) override;
    void setArmature(Armature* value) override;
    void dispose() override;

    /** Whether the object is this bone's descendant; throws for null. */
    bool contains(const DBObject* child) const;
    /** Throws std::invalid_argument for null, a cycle, and a child that owns this bone (through
     *  a slot's child armature, say). */
    void addChild(DBObject* child);
    /** Throws std::invalid_argument for null or an object that is not a child. */
    void removeChild(DBObject* child);
    /** Takes the child out of the bone's links (its list, its slot, the child's parent) and
     *  nothing more; false when it is not a child. */
    bool unlinkChild(DBObject* child);

    /** A key frame of one of the bone's timelines was reached; null hides the slot. */
    void arriveAtFrame(Frame* frame, TimelineState* timelineState, AnimationState* animationState, bool isCross);
    void updateColor(float aOffset, float rOffset, float gOffset, float bOffset, float aMultiplier,
                     float rMultiplier, float gMultiplier, float bMultiplier, bool isColorChanged);
};

}  // namespace boneKit

#endif
