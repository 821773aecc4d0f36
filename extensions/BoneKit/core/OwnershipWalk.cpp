/*
 * Lets the engine's ownership walk cross the runtime's objects. Each Part becomes a pointer paired
 * with a family, whose lister names what that object owns; following the listers leads from
 * members to displays and back, and on into engine nodes. owns only answers a question, while
 * refuseRing throws before a setter can close a ring.
 */
#include "extensions/BoneKit/core/OwnershipWalk.h"

#include <stdexcept>
#include <string>

#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"

namespace boneKit {

namespace {

// Declared ahead because the family constants point at the listers and the listers name the
// constants.
void listMember(const void* object, lantern::CCOwnedObjects& owned);
void listDisplay(const void* object, lantern::CCOwnedObjects& owned);

const lantern::CCOwnedFamily kMembers{&listMember};
const lantern::CCOwnedFamily kDisplays{&listDisplay};

// A bone's children are a tree of its own, not counted in the walk's depth.
void listMember(const void* object, lantern::CCOwnedObjects& owned)
{
    // The walk carries untyped addresses, so a member has to enter it as a DBObject pointer for
    // this cast to be valid; listDisplay converts bones and slots for that reason.
    const DBObject* member = static_cast<const DBObject*>(object);
    if (const Bone* bone = dynamic_cast<const Bone*>(member))
    {
        for (const DBObject* child : bone->children)
        {
            owned.addPart(child, &kMembers);
        }
        owned.endChildren();
    }
    else if (const Slot* slot = dynamic_cast<const Slot*>(member))
    {
        for (const Object* entry : slot->displayList)
        {
            owned.addPart(entry, &kDisplays);
        }
    }
}

void listDisplay(const void* object, lantern::CCOwnedObjects& owned)
{
    const Object* display = static_cast<const Object*>(object);
    if (const CCDBNode* wrapper = dynamic_cast<const CCDBNode*>(display))
    {
        owned.add(const_cast<lantern::CCNode*>(wrapper->getNode()));
    }
    else if (const Armature* armature = dynamic_cast<const Armature*>(display))
    {
        for (const Bone* bone : armature->memberBones)
        {
            owned.addPart(static_cast<const DBObject*>(bone), &kMembers);
        }
        for (const Slot* slot : armature->memberSlots)
        {
            owned.addPart(static_cast<const DBObject*>(slot), &kMembers);
        }
        owned.addPart(armature->getDisplay(), &kDisplays);
    }
}

}  // namespace

lantern::CCOwnedRef OwnershipWalk::ref(Part part)
{
    // An empty Part would turn into a null display here, which is why owns and refuseRing test for
    // it first.
    return part.member ? lantern::CCOwnedRef(part.member, &kMembers) : lantern::CCOwnedRef(part.display, &kDisplays);
}

bool OwnershipWalk::owns(Part holder, Part object)
{
    return !holder.empty() && !object.empty() && lantern::CCOwnershipWalk::owns(ref(holder), ref(object));
}

void OwnershipWalk::addTo(Part part, lantern::CCOwnedObjects& owned)
{
    const lantern::CCOwnedRef each = ref(part);
    owned.addPart(each.object, each.family);
}

void OwnershipWalk::refuseRing(Part owner, Part owned, const char* setter)
{
    if (owner.empty() || owned.empty())
    {
        return;
    }
    // The search runs from owned towards owner: if armature A has a slot showing armature B,
    // letting B own A is refused, since A reaches B through listDisplay and then listMember.
    const std::string why = lantern::CCOwnershipWalk::refusal(ref(owner), ref(owned));
    if (!why.empty())
    {
        lantern::CCOwnershipWalk::refuse(setter, why);
        throw std::invalid_argument(std::string(setter) + ": refused, " + why);
    }
}

}  // namespace boneKit
