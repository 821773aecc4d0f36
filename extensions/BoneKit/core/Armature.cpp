#include "extensions/BoneKit/core/Armature.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/IDisplayBridge.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/core/OwnershipWalk.h"
#include "extensions/BoneKit/events/ArmatureEvent.h"
#include "extensions/BoneKit/events/FrameEvent.h"
#include "extensions/BoneKit/events/SoundEvent.h"
#include "extensions/BoneKit/events/SoundEventManager.h"
#include "extensions/BoneKit/objects/Frame.h"
#include "extensions/BoneKit/utils/DBNaN.h"
#include "platform/CCCommon.h"

namespace boneKit {

namespace {

/** Takes a member off its parent bone or, at the top level, off the armature; throws for null
 *  and for an object the armature does not hold. */
template <typename T>
void removeMember(T* object, const std::vector<T*>& members, const char* kind)
{
    if (!object)
    {
        throw std::invalid_argument(std::string(kind) + " is null");
    }
    if (std::find(members.begin(), members.end(), object) == members.end())
    {
        throw std::invalid_argument(std::string(kind) + " not found");
    }
    if (object->parent)
    {
        object->parent->removeChild(object);
    }
    else
    {
        object->setArmature(nullptr);
    }
}

/** The last member of that name in the list, or null. */
template <typename T>
T* findMember(const std::vector<T*>& members, const std::string& name)
{
    for (size_t i = members.size(); i-- > 0;)
    {
        if (members[i]->name == name)
        {
            return members[i];
        }
    }
    return nullptr;
}

/** Frees each object that no armature or bone holds, with the bones and slots under it that no
 *  armature lists. */
void freeUnowned(const std::vector<ObjectWeakRef<DBObject>>& objects)
{
    const auto armatureLists = [](const DBObject* object) {
        const Armature* owner = object->listingArmature;
        const auto listed = [object](const auto& members) {
            return std::find(members.begin(), members.end(), object) != members.end();
        };
        return owner && (listed(owner->memberBones) || listed(owner->memberSlots));
    };
    for (const ObjectWeakRef<DBObject>& entry : objects)
    {
        DBObject* top = entry.get();
        if (!top || top->armature || top->parent || top->isListed())
        {
            continue;
        }
        // Parents before their children, in a loop: a bone's end clears its links to them. A
        // child an armature lists is that armature's: it leaves the tree first, untouched.
        std::vector<DBObject*> order;
        std::vector<DBObject*> pending(1, top);
        std::vector<std::pair<Bone*, DBObject*>> kept;
        while (!pending.empty())
        {
            DBObject* object = pending.back();
            pending.pop_back();
            order.push_back(object);
            if (Bone* bone = dynamic_cast<Bone*>(object))
            {
                for (DBObject* child : bone->children)
                {
                    if (armatureLists(child))
                    {
                        kept.emplace_back(bone, child);
                    }
                    else
                    {
                        pending.push_back(child);
                    }
                }
            }
        }
        for (const auto& link : kept)
        {
            link.first->unlinkChild(link.second);
        }
        for (DBObject* object : order)
        {
            delete object;
        }
    }
}

/** What armatures and bones let go of, freed once no DeferredFreeing lives on the thread. */
struct LetGo
{
    std::vector<ObjectWeakRef<DBObject>> objects;
    int deferring = 0;
    bool freeing = false;
};

LetGo& letGo()
{
    thread_local LetGo list;
    return list;
}

/** Frees what was let go of, unless a DeferredFreeing lives. */
void freeLetGo()
{
    LetGo& list = letGo();
    if (list.deferring > 0 || list.freeing)
    {
        return;
    }
    list.freeing = true;
    while (!list.objects.empty())
    {
        const std::vector<ObjectWeakRef<DBObject>> batch = std::move(list.objects);
        list.objects.clear();
        freeUnowned(batch);
    }
    list.freeing = false;
}

/** freeWhenUnowned for each of the objects; empties the list. */
void letGoOf(std::vector<ObjectWeakRef<DBObject>>& objects)
{
    LetGo& list = letGo();
    list.objects.insert(list.objects.end(), objects.begin(), objects.end());
    objects.clear();
    freeLetGo();
}

}  // namespace

void freeWhenUnowned(DBObject* object)
{
    letGo().objects.emplace_back(object);
    freeLetGo();
}

DeferredFreeing::DeferredFreeing()
{
    ++letGo().deferring;
}

DeferredFreeing::~DeferredFreeing()
{
    --letGo().deferring;
    freeLetGo();
}

Armature::Armature(Object* displayObject)
    : hostData(nullptr),
      slotOrderDirty(false),
      forceAdvance(false),
      boneSortDeferred(false),
      display(displayObject),
      animation(nullptr),
      _loggedEventCap(false)
{
    ObjectLifetime::created(this, "Armature");
    if (display)
    {
        if (display->owner)
        {
            throw std::invalid_argument("the display already has an owner");
        }
        display->owner = this;
    }
    animation = new Animation(this);
}

Armature::~Armature()
{
    ObjectLifetime::destroyed(this);
    dispose();
}

void Armature::dispose()
{
    const DeferredFreeing deferred;
    hostData = nullptr;
    freeRemoved();
    // Members may join after an earlier dispose: they go with this one too.
    if (animation)
    {
        animation->dispose();
    }
    for (Slot* slot : memberSlots)
    {
        slot->dispose();
    }
    for (Bone* bone : memberBones)
    {
        bone->dispose();
    }
    const std::vector<Slot*> slots = std::move(memberSlots);
    const std::vector<Bone*> bones = std::move(memberBones);
    memberSlots.clear();
    memberBones.clear();
    // A bone outside the armature may hold a member (one listed here by addDBObject, or left
    // under a bone that left): it lets go before the member is freed.
    const auto leaveOutsideParent = [](DBObject* member) {
        Bone* holder = member->listingParent ? member->listingParent : member->parent;
        if (holder)
        {
            holder->unlinkChild(member);
        }
        member->parent = nullptr;
        member->listingParent = nullptr;
    };
    for (Slot* slot : slots)
    {
        leaveOutsideParent(slot);
    }
    for (Bone* bone : bones)
    {
        leaveOutsideParent(bone);
    }
    for (Slot* slot : slots)
    {
        delete slot;
    }
    for (Bone* bone : bones)
    {
        delete bone;
    }
    // What left and no one has taken up since goes with the armature, its last owner; what a bone
    // outside any armature holds goes once that bone lets go of it.
    for (const ObjectWeakRef<DBObject>& entry : _left)
    {
        if (DBObject* object = entry.get())
        {
            object->letGo = object->parent && !object->listingArmature;
        }
    }
    letGoOf(_left);
    for (Event* event : pendingEvents)
    {
        event->release();
    }
    pendingEvents.clear();
    // States removed during the last advance go back to the pool once no event refers to them.
    if (animation)
    {
        animation->returnRemovedStates();
        delete animation;
        animation = nullptr;
    }
    delete display;
    display = nullptr;
}

Slot* Armature::getSlot(const std::string& slotName) const
{
    return findMember(memberSlots, slotName);
}

Slot* Armature::getSlotByDisplay(const Object* displayObject) const
{
    if (!displayObject)
    {
        return nullptr;
    }
    for (size_t i = memberSlots.size(); i-- > 0;)
    {
        if (memberSlots[i]->getDisplay() == displayObject)
        {
            return memberSlots[i];
        }
    }
    return nullptr;
}

Bone* Armature::getBone(const std::string& boneName) const
{
    return findMember(memberBones, boneName);
}

Bone* Armature::getBoneByDisplay(const Object* displayObject) const
{
    Slot* slot = getSlotByDisplay(displayObject);
    return slot ? slot->parent : nullptr;
}

void Armature::addChild(DBObject* object, const std::string& parentName)
{
    addUnder(object, parentName, "Armature::addChild");
}

void Armature::addBone(Bone* bone, const std::string& parentName)
{
    addUnder(bone, parentName, "Armature::addBone");
}

void Armature::addUnder(DBObject* object, const std::string& parentName, const char* setter)
{
    if (!object)
    {
        throw std::invalid_argument("object is null");
    }
    Bone* parentBone = parentName.empty() ? nullptr : getBone(parentName);
    if (!parentName.empty() && !parentBone)
    {
        throw std::invalid_argument("parentName bone not found");
    }
    // Asked before the object leaves its parent bone: a refusal changes nothing.
    if (parentBone)
    {
        OwnershipWalk::refuseRing(parentBone, object, setter);
    }
    else
    {
        OwnershipWalk::refuseRing(this, object, setter);
    }
    const DeferredFreeing deferred;
    if (!parentBone)
    {
        if (object->parent)
        {
            object->parent->removeChild(object);
        }
        object->setArmature(this);
        return;
    }
    parentBone->addChild(object);
}

void Armature::removeSlot(Slot* slot)
{
    removeMember(slot, memberSlots, "slot");
}

void Armature::removeSlotByName(const std::string& slotName)
{
    if (Slot* slot = slotName.empty() ? nullptr : getSlot(slotName))
    {
        removeSlot(slot);
        _removedByName.emplace_back(slot);
        if (!_advancing)
        {
            freeRemoved();
        }
    }
}

void Armature::removeBone(Bone* bone)
{
    removeMember(bone, memberBones, "bone");
}

void Armature::removeBoneByName(const std::string& boneName)
{
    if (Bone* bone = boneName.empty() ? nullptr : getBone(boneName))
    {
        removeBone(bone);
        _removedByName.emplace_back(bone);
        if (!_advancing)
        {
            freeRemoved();
        }
    }
}

void Armature::freeRemoved()
{
    letGoOf(_removedByName);
}

void Armature::addDBObject(DBObject* object)
{
    if (!object)
    {
        throw std::invalid_argument("object is null");
    }
    OwnershipWalk::refuseRing(this, object, "Armature::addDBObject");
    addMember(object);
}

void Armature::addMember(DBObject* object)
{
    if (!object)
    {
        throw std::invalid_argument("object is null");
    }
    if (object->listingArmature && object->listingArmature != this)
    {
        throw std::invalid_argument("the object belongs to another armature");
    }
    // Only what the lists hold may point at the armature: the lists end with it.
    if (!dynamic_cast<Slot*>(object) && !dynamic_cast<Bone*>(object))
    {
        throw std::invalid_argument("only bones and slots join an armature");
    }
    object->listingArmature = this;
    object->letGo = false;
    if (Slot* slot = dynamic_cast<Slot*>(object))
    {
        if (std::find(memberSlots.begin(), memberSlots.end(), slot) == memberSlots.end())
        {
            memberSlots.push_back(slot);
        }
    }
    else if (Bone* bone = dynamic_cast<Bone*>(object))
    {
        if (boneSortDeferred)
        {
            memberBones.push_back(bone);
        }
        else if (std::find(memberBones.begin(), memberBones.end(), bone) == memberBones.end())
        {
            memberBones.push_back(bone);
            sortBoneList();
        }
    }
}

void Armature::removeDBObject(DBObject* object)
{
    if (Slot* slot = dynamic_cast<Slot*>(object))
    {
        const auto found = std::find(memberSlots.begin(), memberSlots.end(), slot);
        if (found != memberSlots.end())
        {
            memberSlots.erase(found);
            slot->listingArmature = nullptr;
            if (slot->armature == this)
            {
                slot->armature = nullptr;
            }
            rememberLeft(slot);
        }
    }
    else if (Bone* bone = dynamic_cast<Bone*>(object))
    {
        const auto found = std::find(memberBones.begin(), memberBones.end(), bone);
        if (found != memberBones.end())
        {
            memberBones.erase(found);
            bone->listingArmature = nullptr;
            if (bone->armature == this)
            {
                bone->armature = nullptr;
            }
            rememberLeft(bone);
            // The playing states let go of a bone that leaves: its owner may free it now.
            if (animation)
            {
                animation->forgetBone(bone);
            }
        }
    }
}

void Armature::rememberLeft(DBObject* object)
{
    if (_left.size() >= _leftPruneAt)
    {
        _left.erase(std::remove_if(_left.begin(), _left.end(),
                                   [](const ObjectWeakRef<DBObject>& entry) {
                                       const DBObject* object = entry.get();
                                       return !object || object->listingArmature;
                                   }),
                    _left.end());
        _leftPruneAt = std::max<size_t>(64, _left.size() * 2);
    }
    _left.emplace_back(object);
}

void Armature::sortBoneList()
{
    if (memberBones.empty())
    {
        return;
    }
    // Each object's depth once: a walk up stops at the first object whose depth is known.
    std::unordered_map<const DBObject*, int> depths;
    depths.reserve(memberBones.size());
    std::vector<const DBObject*> walk;
    std::vector<std::pair<int, Bone*>> pairs;
    pairs.reserve(memberBones.size());
    for (size_t i = memberBones.size(); i-- > 0;)
    {
        int depth = 0;
        walk.clear();
        for (const DBObject* node = memberBones[i]; node; node = node->parent)
        {
            const auto known = depths.find(node);
            if (known != depths.end())
            {
                depth = known->second;
                break;
            }
            walk.push_back(node);
        }
        for (size_t w = walk.size(); w-- > 0;)
        {
            depths[walk[w]] = ++depth;
        }
        pairs.emplace_back(depth, memberBones[i]);
    }
    std::stable_sort(pairs.begin(), pairs.end(), sortBone);
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        memberBones[i] = pairs[i].second;
    }
}

bool Armature::sortBone(const std::pair<int, Bone*>& a, const std::pair<int, Bone*>& b)
{
    return a.first > b.first;
}

void Armature::updateSlotsZOrder()
{
    std::sort(memberSlots.begin(), memberSlots.end(), sortSlot);
    for (size_t i = memberSlots.size(); i-- > 0;)
    {
        Slot* slot = memberSlots[i];
        if (slot->onStage && slot->bridge)
        {
            slot->bridge->addDisplay(display, -1);
        }
    }
    slotOrderDirty = false;
}

bool Armature::sortSlot(const Slot* a, const Slot* b)
{
    return a->getZOrder() < b->getZOrder();
}

void Armature::advanceTime(float passedTime)
{
    // What a listener removes by name goes once the advance is over: it may still be walking it.
    struct Advancing
    {
        Armature* armature;  // weak: a guard on the stack of the object's own call
        bool outer;
        ~Advancing()
        {
            if (outer)
            {
                armature->_advancing = false;
            }
        }
    } advancing{this, !_advancing};
    _advancing = true;
    advance(passedTime);
    if (advancing.outer)
    {
        _advancing = false;
        freeRemoved();
    }
}

void Armature::advance(float passedTime)
{
    if (!animation)
    {
        return;
    }
    if (animation->getIsPlaying() || forceAdvance)
    {
        forceAdvance = false;
        animation->advanceTime(passedTime);
        passedTime *= animation->getTimeScale();
        for (size_t i = memberBones.size(); i-- > 0;)
        {
            memberBones[i]->update();
        }
        for (size_t i = memberSlots.size(); i-- > 0;)
        {
            Slot* slot = memberSlots[i];
            slot->update();
            if (slot->onStage)
            {
                if (Armature* child = slot->getChildArmature())
                {
                    child->advanceTime(passedTime);
                }
            }
        }
        if (slotOrderDirty)
        {
            updateSlotsZOrder();
            if (hasEventListener(ArmatureEvent::Z_ORDER_UPDATED))
            {
                dispatchEvent(new ArmatureEvent(ArmatureEvent::Z_ORDER_UPDATED));
            }
        }
        dispatchPendingEvents();
        if (animation && pendingEvents.empty())
        {
            animation->returnRemovedStates();
        }
        return;
    }
    passedTime *= animation->getTimeScale();
    for (size_t i = memberSlots.size(); i-- > 0;)
    {
        Slot* slot = memberSlots[i];
        if (slot->onStage)
        {
            if (Armature* child = slot->getChildArmature())
            {
                child->advanceTime(passedTime);
            }
        }
    }
    // Events of a clip that ended as it started (one frame) would otherwise never arrive.
    if (!pendingEvents.empty())
    {
        dispatchPendingEvents();
        if (animation && pendingEvents.empty())
        {
            animation->returnRemovedStates();
        }
    }
}

void Armature::dispatchPendingEvents()
{
    // Each round takes the queue as it stands; events that listeners queue meanwhile form the
    // next round of the same pass, up to the cap.
    size_t delivered = 0;
    while (!pendingEvents.empty() && delivered < MAX_EVENTS_PER_ADVANCE)
    {
        std::vector<Event*> round;
        round.swap(pendingEvents);
        size_t i = 0;
        for (; i < round.size() && delivered < MAX_EVENTS_PER_ADVANCE; ++i, ++delivered)
        {
            dispatchEvent(round[i]);
        }
        if (i < round.size())
        {
            round.erase(round.begin(), round.begin() + static_cast<std::ptrdiff_t>(i));
            round.insert(round.end(), pendingEvents.begin(), pendingEvents.end());
            pendingEvents.swap(round);
        }
    }
    if (!pendingEvents.empty() && !_loggedEventCap)
    {
        _loggedEventCap = true;
        CCLOG("BoneKit: armature \"%s\" queued more than %zu events in one advance; the rest wait for the next",
              name.c_str(), MAX_EVENTS_PER_ADVANCE);
    }
}

void Armature::arriveAtFrame(Frame* frame, TimelineState*, AnimationState* animationState, bool)
{
    if (!frame->event.empty() && hasEventListener(FrameEvent::ANIMATION_FRAME_EVENT))
    {
        FrameEvent* event = new FrameEvent(FrameEvent::ANIMATION_FRAME_EVENT);
        event->animationState = animationState;
        event->frameLabel = frame->event;
        pendingEvents.push_back(event);
    }
    if (!frame->sound.empty() && SoundEventManager::getInstance()->hasEventListener(SoundEvent::SOUND))
    {
        SoundEvent* event = new SoundEvent(SoundEvent::SOUND);
        event->armature = this;
        event->animationState = animationState;
        event->sound = frame->sound;
        SoundEventManager::getInstance()->dispatchEvent(event);
    }
    if (!frame->action.empty() && animationState->getIsPlaying())
    {
        animation->gotoAndPlay(frame->action);
    }
}

}  // namespace boneKit
