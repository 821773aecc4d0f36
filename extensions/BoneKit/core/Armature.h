#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_ARMATURE_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_ARMATURE_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "extensions/BoneKit/core/IAnimatable.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/events/EventDispatcher.h"

namespace boneKit {

class Animation;
class AnimationState;
class Bone;
class DBObject;
class Event;
class Frame;
class Slot;
class TimelineState;

/** One living skeleton: its bones and slots, its animation controller, its display and its
 *  listeners. */
class Armature : public IAnimatable, public EventDispatcher
{
public:
    /** Queued events delivered by one advance at most; the rest wait for the next advance. */
    static const size_t MAX_EVENTS_PER_ADVANCE = 1000;

    std::string name;
    /** Free for the embedding code; never read here. */
    void* hostData;
    /** The slots' displays must be re-stacked on the next advance. */
    bool slotOrderDirty;
    /** Owned. */
    std::vector<Slot*> memberSlots;
    /** Owned; sorted by depth, deepest first. */
    std::vector<Bone*> memberBones;
    /** Events queued during an advance, dispatched at its end. */
    std::vector<Event*> pendingEvents;
    bool forceAdvance;
    /** While set, added bones are appended to memberBones as they come, neither sorted in
     *  nor looked for in the list, which only bones new to the armature allow; whoever sets
     *  it runs sortBoneList once it is cleared. */
    bool boneSortDeferred;
    /** Owned. */
    Object* display;  // owning
    /** Owned. */
    Animation* animation;  // owning
    /** The skeleton data and atlases the armature was built from, kept alive while it lives. */
    std::vector<std::shared_ptr<void>> sharedData;

    explicit Armature(Object* displayObject);
    virtual ~Armature();

    Object* getDisplay() const { return display; }
    Animation* getAnimation() const { return animation; }
    /** The next advance runs in full even while the animation does not play. */
    void invalidUpdate() { forceAdvance = true; }
    void dispose();

    Slot* getSlot(const std::string& slotName) const;
    Slot* getSlotByDisplay(const Object* displayObject) const;
    Bone* getBone(const std::string& boneName) const;
    Bone* getBoneByDisplay(const Object* displayObject) const;

    /** Throws std::invalid_argument for null or an unknown parent name. */
    void addChild(DBObject* object, const std::string& parentName);
    void addBone(Bone* bone, const std::string& parentName);
    /** removeSlot and removeBone hand the object (a bone with the bones and slots under it) to
     *  their caller, who may free it; the ByName forms, whose caller has none, free it (once no
     *  advance is under way, when one of its listeners removed it), unless it has joined
     *  another armature or bone meanwhile. */
    void removeSlot(Slot* slot);
    void removeSlotByName(const std::string& slotName);
    void removeBone(Bone* bone);
    void removeBoneByName(const std::string& boneName);

    /** Called by DBObject::setArmature only; throws std::invalid_argument for an object
     *  another armature lists, and for one that is neither a bone nor a slot. */
    void addDBObject(DBObject* object);
    void removeDBObject(DBObject* object);

    /** Orders memberBones by depth, deepest first; bones of one depth end in the reverse of
     *  their order before. */
    void sortBoneList();
    static bool sortBone(const std::pair<int, Bone*>& a, const std::pair<int, Bone*>& b);
    void updateSlotsZOrder();
    static bool sortSlot(const Slot* a, const Slot* b);

    void advanceTime(float passedTime) override;
    /** A main frame of a clip was reached. */
    void arriveAtFrame(Frame* frame, TimelineState* timelineState, AnimationState* animationState, bool isCross);

    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

private:
    void advance(float passedTime);
    void dispatchPendingEvents();
    /** Frees what the ByName removals took out and no one has taken up since. */
    void freeRemoved();

    bool _loggedEventCap;
    bool _advancing = false;
    std::vector<ObjectWeakRef<DBObject>> _removedByName;
};

}  // namespace boneKit

#endif
