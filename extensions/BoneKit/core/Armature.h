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

/** While one lives on the thread, what armatures and bones let go of waits; when the last one
 *  goes, what no armature or bone has taken up meanwhile is freed. Held by the disposes of
 *  armatures, bones and slots (which may still walk what they let go of, or run inside it) and by
 *  the calls that move an object from one owner to another. */
class DeferredFreeing
{
public:
    DeferredFreeing();
    ~DeferredFreeing();
    DeferredFreeing(const DeferredFreeing&) = delete;
    DeferredFreeing& operator=(const DeferredFreeing&) = delete;
};

/** Hands over an object an armature or a bone let go of: freed (with the bones and slots under it
 *  that no armature lists) once no DeferredFreeing lives, unless an armature or bone holds it
 *  then. */
void freeWhenUnowned(DBObject* object);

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
    std::vector<Slot*> memberSlots;  // owning
    /** Owned; sorted by depth, deepest first. */
    std::vector<Bone*> memberBones;  // owning
    /** Events queued during an advance, dispatched at its end. */
    std::vector<Event*> pendingEvents;  // owning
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

    /** Throws std::invalid_argument for null, an unknown parent name, and an object that owns
     *  the armature (or the parent bone). */
    void addChild(DBObject* object, const std::string& parentName);
    void addBone(Bone* bone, const std::string& parentName);
    /** removeSlot and removeBone hand the object (a bone with the bones and slots under it) to
     *  their caller, who may free it or give it to another armature or bone; what left the
     *  armature by any way and has no owner when the armature ends goes with it. The ByName
     *  forms, whose caller has none, free it (once no advance is under way, when one of its
     *  listeners removed it), unless it has joined another armature or bone meanwhile. */
    void removeSlot(Slot* slot);
    void removeSlotByName(const std::string& slotName);
    void removeBone(Bone* bone);
    void removeBoneByName(const std::string& boneName);

    /** Lists the object as a member, as DBObject::setArmature does; throws
     *  std::invalid_argument for an object another armature lists, for one that is neither a
     *  bone nor a slot, and for one that owns the armature. */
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
    friend class DBObject;

    /** addDBObject without the ring check, which DBObject::setArmature's caller made for the
     *  whole subtree that joins. */
    void addMember(DBObject* object);
    /** addChild and addBone, the refusals naming the setter. */
    void addUnder(DBObject* object, const std::string& parentName, const char* setter);
    void advance(float passedTime);
    void dispatchPendingEvents();
    /** Frees what the ByName removals took out and no one has taken up since (after the
     *  disposes under way). */
    void freeRemoved();
    /** Notes a member that left, for the armature's end. */
    void rememberLeft(DBObject* object);

    bool _loggedEventCap;
    bool _advancing = false;
    std::vector<ObjectWeakRef<DBObject>> _removedByName;
    /** Members that left, until the armature ends; pruned of those freed or listed again once it
     *  reaches _leftPruneAt. */
    std::vector<ObjectWeakRef<DBObject>> _left;
    size_t _leftPruneAt = 64;
};

}  // namespace boneKit

#endif
