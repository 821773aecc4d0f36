/*
 * Keeps one bone's place in a skeleton tree and passes display, colour and key frame effects on to
 * its slots. addChild and removeChild keep the child list, the child's parent links and the slot
 * pointer in step, and hand the child the bone's armature or null. setArmature and dispose cover
 * the whole subtree with a pending stack. arriveAtFrame turns a key frame into a display change, a
 * queued bone event, a sound event sent at once, and an action played by child armatures.
 */
#include "extensions/BoneKit/Bone.h"

#include <algorithm>
#include <stdexcept>

#include "extensions/BoneKit/IDisplayBridge.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/core/OwnershipWalk.h"
#include "extensions/BoneKit/events/FrameEvent.h"
#include "extensions/BoneKit/events/SoundEvent.h"
#include "extensions/BoneKit/events/SoundEventManager.h"
#include "extensions/BoneKit/objects/TransformFrame.h"
#include "extensions/BoneKit/utils/DBNaN.h"

namespace boneKit {

Bone::Bone() : scaleMode(1), slot(nullptr)
{
    ObjectLifetime::created(this, "Bone");
    // With the default scaleMode of 1, a child at level 1 such as a slot inherits this bone's
    // scale, while a child bone at level 2 does not; a scaleMode of 2 reaches both.
    scaleInheritLevel = 2;
}

Bone::~Bone()
{
    // Weak references read null from here: a dispose this one runs never frees it again.
    ObjectLifetime::destroyed(this);
    Bone::dispose();
}

Armature* Bone::getChildArmature() const
{
    return slot ? slot->getChildArmature() : nullptr;
}

Object* Bone::getDisplay() const
{
    return slot ? slot->getDisplay() : nullptr;
}

void Bone::setDisplay(Object* value)
{
    // Goes through setDisplayValue, which also takes ownership of the object, where
    // Slot::setDisplay would only show it. Without a slot the call is ignored and ownership stays
    // as it was.
    if (slot)
    {
        slot->setDisplayValue(value);
    }
}

void Bone::setVisible(bool value)
{
    if (visible == value)
    {
        return;
    }
    // Stored before the loop because Slot::updateVisible asks this bone for getVisible(). Only
    // direct slots are told; child bones keep their own flag.
    visible = value;
    for (size_t i = children.size(); i-- > 0;)
    {
        if (Slot* child = dynamic_cast<Slot*>(children[i]))
        {
            child->updateVisible(visible);
        }
    }
}

void Bone::setArmature(Armature* value)
{
    // The subtree joins as one: what this bone holds, it owns.
    OwnershipWalk::refuseRing(value, this, "Bone::setArmature");
    const DeferredFreeing deferred;
    // The subtree is walked in a loop: a script can build a chain of any depth.
    std::vector<Bone*> pending(1, this);
    while (!pending.empty())
    {
        Bone* bone = pending.back();
        pending.pop_back();
        // The qualified call changes this one bone. A virtual call would enter Bone::setArmature
        // again for the same bone and never end.
        bone->DBObject::setArmature(value);
        for (size_t i = bone->children.size(); i-- > 0;)
        {
            DBObject* child = bone->children[i];
            if (Bone* childBone = dynamic_cast<Bone*>(child))
            {
                pending.push_back(childBone);
            }
            else
            {
                child->setArmature(bone->armature);
            }
        }
    }
}

void Bone::dispose()
{
    const DeferredFreeing deferred;
    // Disposes the subtree in a loop, each bone once: a script can build a chain of any depth.
    std::vector<Bone*> pending(1, this);
    while (!pending.empty())
    {
        Bone* bone = pending.back();
        pending.pop_back();
        bone->DBObject::dispose();
        const std::vector<DBObject*> children = std::move(bone->children);
        // The list is emptied before a child is touched, so a bone reached a second time finds no
        // children to dispose again. clear() is needed because a moved-from vector has no
        // guaranteed content.
        bone->children.clear();
        bone->slot = nullptr;
        bone->tweenPivot = Point();
        for (size_t i = children.size(); i-- > 0;)
        {
            DBObject* child = children[i];
            if (Bone* childBone = dynamic_cast<Bone*>(child))
            {
                pending.push_back(childBone);
            }
            else
            {
                child->dispose();
            }
            // A slot without a bridge keeps its links through its own dispose.
            child->parent = nullptr;
            if (child->listingParent == bone)
            {
                child->listingParent = nullptr;
            }
            // Comes last, once the child no longer points back here. A child bone may still wait
            // in pending at this point, so deferred has to span the whole loop.
            if (child->letGo)
            {
                freeWhenUnowned(child);
            }
        }
    }
}

bool Bone::contains(const DBObject* child) const
{
    if (!child)
    {
        throw std::invalid_argument("child is null");
    }
    if (child == this)
    {
        return false;
    }
    // The walk is bounded by the parent chains the tree operations allow (no cycles).
    for (const DBObject* ancestor = child; ancestor; ancestor = ancestor->parent)
    {
        if (ancestor == this)
        {
            return true;
        }
    }
    return false;
}

void Bone::addChild(DBObject* child)
{
    if (!child)
    {
        throw std::invalid_argument("child is null");
    }
    const DeferredFreeing deferred;
    Bone* childBone = dynamic_cast<Bone*>(child);
    // A bone without children has no descendant to come back through.
    if (child == this || (childBone && !childBone->children.empty() && childBone->contains(this)))
    {
        throw std::invalid_argument(
            "An Bone cannot be added as a child to itself or one of its children (or children's children, etc.)");
    }
    // The child may hold this bone through a slot's child armature, or hold its armature.
    OwnershipWalk::refuseRing(this, child, "Bone::addChild");
    // Reached also when the parent is this bone: adding A again to [A, B] gives [B, A]. The checks
    // above come first, so a refused child stays where it was.
    if (child->parent)
    {
        child->parent->removeChild(child);
    }
    children.push_back(child);
    child->parent = this;
    child->listingParent = this;
    child->setArmature(armature);
    if (!slot)
    {
        if (Slot* childSlot = dynamic_cast<Slot*>(child))
        {
            slot = childSlot;
        }
    }
}

void Bone::removeChild(DBObject* child)
{
    if (!child)
    {
        throw std::invalid_argument("child is null");
    }
    if (!unlinkChild(child))
    {
        throw std::invalid_argument("child not found");
    }
    child->setArmature(nullptr);
    if (child->letGo)
    {
        freeWhenUnowned(child);
    }
}

bool Bone::unlinkChild(DBObject* child)
{
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
    {
        return false;
    }
    children.erase(found);
    child->parent = nullptr;
    child->listingParent = nullptr;
    // No other child slot moves up here; the next slot given to addChild fills the gap.
    if (child == slot)
    {
        slot = nullptr;
    }
    return true;
}

void Bone::arriveAtFrame(Frame* frame, TimelineState*, AnimationState* animationState, bool)
{
    if (!frame)
    {
        if (slot)
        {
            slot->changeDisplay(-1);
        }
        return;
    }
    TransformFrame* transformFrame = dynamic_cast<TransformFrame*>(frame);
    if (transformFrame && slot && animationState->controlsDisplays)
    {
        const int32_t mixing = animationState->getMixingTransform(name);
        // The state must be allowed to mix this bone and also to control the display: with
        // displayController set to "walk", a state named "run" changes nothing here, while an
        // empty controller lets both through.
        if ((mixing == 2 || mixing == -1) &&
            (displayController.empty() || displayController == animationState->name))
        {
            // The frame's z order counts only when the frame shows a display and gives a number;
            // NaN leaves the slot's last value in place.
            if (transformFrame->displayIndex >= 0 && !isNaN(transformFrame->zOrder) &&
                transformFrame->zOrder != slot->frameZOrder)
            {
                slot->frameZOrder = transformFrame->zOrder;
                if (armature)
                {
                    armature->slotOrderDirty = true;
                }
            }
            slot->changeDisplay(transformFrame->displayIndex);
            slot->updateVisible(transformFrame->visible);
        }
    }
    if (!frame->event.empty() && armature && armature->hasEventListener(FrameEvent::BONE_FRAME_EVENT))
    {
        FrameEvent* event = new FrameEvent(FrameEvent::BONE_FRAME_EVENT);
        event->bone = this;
        event->animationState = animationState;
        event->frameLabel = frame->event;
        armature->pendingEvents.push_back(event);
    }
    if (!frame->sound.empty() && SoundEventManager::getInstance()->hasEventListener(SoundEvent::SOUND))
    {
        SoundEvent* event = new SoundEvent(SoundEvent::SOUND);
        event->armature = armature;
        event->animationState = animationState;
        event->sound = frame->sound;
        SoundEventManager::getInstance()->dispatchEvent(event);
    }
    if (!frame->action.empty())
    {
        // A copy: starting a child's animation may not change this list, but stay safe.
        const std::vector<DBObject*> current = children;
        for (DBObject* child : current)
        {
            Slot* childSlot = dynamic_cast<Slot*>(child);
            Armature* childArmature = childSlot ? childSlot->getChildArmature() : nullptr;
            // Each child slot is tried, not only the leading one. A child armature without a clip
            // of this name is left as it is, as gotoAndPlay returns before changing anything.
            if (childArmature)
            {
                childArmature->getAnimation()->gotoAndPlay(frame->action);
            }
        }
    }
}

void Bone::updateColor(float aOffset, float rOffset, float gOffset, float bOffset, float aMultiplier,
                       float rMultiplier, float gMultiplier, float bMultiplier, bool isColorChanged)
{
    // Calls the bridge once more after a change ends. For flags true, true, false, false it is
    // called three times, the third carrying the values that end the change.
    if ((isColorChanged || colorChanged) && slot && slot->bridge)
    {
        slot->bridge->updateColor(aOffset, rOffset, gOffset, bOffset, aMultiplier, rMultiplier, gMultiplier,
                                  bMultiplier);
    }
    colorChanged = isColorChanged;
}

}  // namespace boneKit
