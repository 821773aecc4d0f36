#include "base_nodes/CCOwnershipWalk.h"

#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCSet.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

namespace {

unsigned long long s_steps = 0;

void listNode(CCNode* node, CCOwnedObjects& owned)
{
    // The node's own list: a widget's renderers are in it, though its getChildren leaves them out.
    if (CCArray* children = node->CCNode::getChildren())
    {
        for (unsigned int i = 0; i < children->count(); ++i)
            owned.add(children->objectAtIndex(i));
    }
    owned.add(node->getUserObject());
}

void listArray(CCArray* array, CCOwnedObjects& owned)
{
    for (unsigned int i = 0; i < array->count(); ++i)
        owned.add(array->objectAtIndex(i));
}

void listDictionary(CCDictionary* dictionary, CCOwnedObjects& owned)
{
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element)
    {
        owned.add(element->getObject());
    }
}

void listSet(CCSet* set, CCOwnedObjects& owned)
{
    for (CCSetIterator it = set->begin(); it != set->end(); ++it)
        owned.add(*it);
}

void listStencil(CCClippingNode* node, CCOwnedObjects& owned) { owned.add(node->getStencil()); }
void listSubItems(CCMenuItemToggle* toggle, CCOwnedObjects& owned) { owned.add(toggle->getSubItems()); }
void listProgressSprite(CCProgressTimer* timer, CCOwnedObjects& owned) { owned.add(timer->getSprite()); }

}  // namespace

struct CCOwnershipWalkKinds
{
    std::vector<CCOwnershipWalk::Kind> kinds;
    // The kinds that apply to each class met so far, by its type (two entries for one class
    // are harmless).
    std::unordered_map<const std::type_info*, std::vector<size_t>> byClass;

    CCOwnershipWalkKinds()
        : kinds{CCOwnershipWalk::kindOf(&listNode), CCOwnershipWalk::kindOf(&listArray),
                CCOwnershipWalk::kindOf(&listDictionary), CCOwnershipWalk::kindOf(&listSet),
                CCOwnershipWalk::kindOf(&listStencil), CCOwnershipWalk::kindOf(&listSubItems),
                CCOwnershipWalk::kindOf(&listProgressSprite)}
    {
    }

    static CCOwnershipWalkKinds& all()
    {
        // Never destroyed: a setter may ask during the process's end.
        static CCOwnershipWalkKinds* kinds = new CCOwnershipWalkKinds();
        return *kinds;
    }
};

bool CCOwnershipWalk::addKind(const Kind& kind)
{
    CCOwnershipWalkKinds& all = CCOwnershipWalkKinds::all();
    all.kinds.push_back(kind);
    all.byClass.clear();
    return true;
}

void CCOwnershipWalk::listOwned(CCObject* object, CCOwnedObjects& owned)
{
    CCOwnershipWalkKinds& all = CCOwnershipWalkKinds::all();
    const std::type_info* type = &typeid(*object);
    auto found = all.byClass.find(type);
    if (found == all.byClass.end())
    {
        std::vector<size_t> applying;
        for (size_t i = 0; i < all.kinds.size(); ++i)
        {
            if (all.kinds[i].matches(object))
                applying.push_back(i);
        }
        found = all.byClass.emplace(type, std::move(applying)).first;
    }
    for (size_t i : found->second)
        all.kinds[i].call(all.kinds[i].list, object, owned);
}

bool CCOwnershipWalk::owns(CCObject* holder, const CCObject* object)
{
    if (!holder || !object)
        return false;
    if (holder == object)
        return true;
    return walk(holder, object, nullptr);
}

std::vector<CCObject*> CCOwnershipWalk::ownedBy(CCObject* holder)
{
    std::vector<CCObject*> met;
    if (holder)
        walk(holder, nullptr, &met);
    return met;
}

bool CCOwnershipWalk::walk(CCObject* holder, const CCObject* object, std::vector<CCObject*>* met)
{
    // Nothing is allocated for a holder that owns nothing (a leaf).
    CCOwnedObjects pending;
    std::unordered_set<const CCObject*> seen;
    for (CCObject* next = holder; next;)
    {
        ++s_steps;
        const size_t start = pending.m_objects.size();
        listOwned(next, pending);
        if (seen.empty() && pending.m_objects.size() > start)
            seen.insert(holder);
        // What was met before leaves the list; the rest stays to be walked.
        size_t kept = start;
        for (size_t i = start; i < pending.m_objects.size(); ++i)
        {
            CCObject* owned = pending.m_objects[i];
            if (owned == object)
                return true;
            if (seen.insert(owned).second)
            {
                pending.m_objects[kept++] = owned;
                if (met)
                    met->push_back(owned);
            }
        }
        pending.m_objects.resize(kept);
        if (seen.size() > static_cast<size_t>(kMaxObjects))
        {
            CCLog("lantern: CCOwnershipWalk: an object owns more than %d objects; the walk stops there and "
                  "takes it as owning",
                  kMaxObjects);
            return true;
        }
        next = nullptr;
        if (!pending.m_objects.empty())
        {
            next = pending.m_objects.back();
            pending.m_objects.pop_back();
        }
    }
    return false;
}

bool CCOwnershipWalk::closesRing(CCObject* owner, CCObject* owned, const char* setter)
{
    return owns(owned, owner) && refuseRing(setter);
}

bool CCOwnershipWalk::refuseRing(const char* setter)
{
    CCLog("lantern: %s: refused, it would close a ring of owning references", setter);
    return true;
}

int CCOwnershipWalk::nodesAbove(CCNode* node, int limit, const CCNode* target, bool* reached)
{
    int nodes = 0;
    bool met = false;
    for (CCNode* n = node; n && nodes <= limit; n = n->getParent())
    {
        ++nodes;
        met = met || n == target;
    }
    s_steps += static_cast<unsigned long long>(nodes);
    if (reached)
        *reached = met;
    return nodes;
}

int CCOwnershipWalk::nodesBelow(CCNode* node, int limit)
{
    if (!node)
        return 0;
    int longest = 0;
    std::vector<std::pair<CCNode*, int>> pending{{node, 1}};
    while (!pending.empty() && longest <= limit)
    {
        CCNode* next = pending.back().first;
        const int nodes = pending.back().second;
        pending.pop_back();
        ++s_steps;
        longest = nodes > longest ? nodes : longest;
        CCArray* children = next->CCNode::getChildren();
        for (unsigned int i = 0; children && i < children->count() && nodes <= limit; ++i)
            pending.push_back({static_cast<CCNode*>(children->objectAtIndex(i)), nodes + 1});
    }
    return longest;
}

unsigned long long CCOwnershipWalk::steps() { return s_steps; }

NS_CC_END
