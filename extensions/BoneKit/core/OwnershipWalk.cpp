#include "extensions/BoneKit/core/OwnershipWalk.h"

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "base_nodes/CCOwnershipWalk.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/renderer/CCBoneKit.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "platform/CCCommon.h"

namespace boneKit {

bool OwnershipWalk::owns(Part holder, Part object, size_t limit)
{
    return ownsFrom(holder, object, limit, true);
}

bool OwnershipWalk::ownsWithin(Part holder, Part object, size_t limit)
{
    return ownsFrom(holder, object, limit, false);
}

bool OwnershipWalk::ownsFrom(Part holder, Part object, size_t limit, bool throughNodes)
{
    if (holder.empty() || object.empty())
    {
        return false;
    }
    return holder == object || walk(holder, object, limit, nullptr, throughNodes);
}

void OwnershipWalk::listNodes(Part holder, std::vector<lantern::CCNode*>& nodes, size_t limit)
{
    if (!holder.empty())
    {
        walk(holder, Part(static_cast<const Object*>(nullptr)), limit, &nodes, false);
    }
}

bool OwnershipWalk::walk(Part holder, Part object, size_t limit, std::vector<lantern::CCNode*>* nodes,
                         bool throughNodes)
{
    const auto key = [](const Part& part) -> const void* {
        return part.member ? static_cast<const void*>(part.member) : static_cast<const void*>(part.display);
    };
    std::vector<Part> pending(1, holder);
    std::unordered_set<const void*> seen{key(holder)};
    bool found = false;
    bool past = false;
    // Takes an owned object into the walk, unless it is the one looked for or was met before.
    const auto reach = [&](Part owned) {
        if (owned.empty() || found || past)
        {
            return;
        }
        if (!object.empty() && owned == object)
        {
            found = true;
        }
        else if (seen.insert(key(owned)).second)
        {
            pending.push_back(owned);
            past = seen.size() > limit;
        }
    };
    while (!pending.empty() && !found)
    {
        if (past)
        {
            lantern::CCLog("lantern: BoneKit OwnershipWalk: an object owns more than %zu objects; the walk stops there "
                           "and takes it as owning",
                           limit);
            return true;
        }
        const Part next = pending.back();
        pending.pop_back();
        if (nodes)
        {
            if (const CCDBNode* wrapper = dynamic_cast<const CCDBNode*>(next.display))
            {
                if (wrapper->getNode())
                {
                    nodes->push_back(const_cast<lantern::CCNode*>(wrapper->getNode()));
                }
                continue;
            }
        }
        if (throughNodes)
        {
            const CCDBNode* wrapper = dynamic_cast<const CCDBNode*>(next.display);
            lantern::CCNode* node = wrapper ? const_cast<lantern::CCNode*>(wrapper->getNode()) : nullptr;
            if (node)
            {
                // The wrapped node owns `object` when it keeps a CCBoneKit node (itself among
                // them) whose armature owns it: what the node keeps is walked, not every armature.
                std::vector<lantern::CCObject*> kept = lantern::CCOwnershipWalk::ownedBy(node);
                kept.push_back(node);
                for (lantern::CCObject* each : kept)
                {
                    CCBoneKit* kit = dynamic_cast<CCBoneKit*>(each);
                    found = found || (kit && kit->getArmature() && ownsWithin(kit->getArmature(), object, limit));
                }
                continue;
            }
        }
        if (const Armature* armature = dynamic_cast<const Armature*>(next.display))
        {
            for (const Bone* bone : armature->memberBones)
            {
                reach(bone);
            }
            for (const Slot* slot : armature->memberSlots)
            {
                reach(slot);
            }
            reach(armature->getDisplay());
        }
        else if (const Bone* bone = dynamic_cast<const Bone*>(next.member))
        {
            for (const DBObject* child : bone->children)
            {
                reach(child);
            }
        }
        else if (const Slot* slot = dynamic_cast<const Slot*>(next.member))
        {
            for (const Object* entry : slot->displayList)
            {
                reach(entry);
            }
        }
    }
    return found;
}

void OwnershipWalk::refuseRing(Part owner, Part owned, const char* setter)
{
    if (owns(owned, owner))
    {
        lantern::CCOwnershipWalk::refuseRing(setter);
        throw std::invalid_argument(std::string(setter) + ": refused, it would close a ring of owning references");
    }
}

}  // namespace boneKit
