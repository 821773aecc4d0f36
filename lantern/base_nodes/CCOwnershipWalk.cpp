#include "base_nodes/CCOwnershipWalk.h"

#include <deque>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

unsigned long long s_steps = 0;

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

}  // namespace

namespace {

// One object met by a walk and not yet listed.
struct WalkEntry
{
    CCOwnedRef ref;
    int depth;
    int tree;  // nodes from holder down its own children to it, 0 off holder's tree
};

// A walk's lists.
struct WalkScratch
{
    std::deque<WalkEntry> pending;
    std::unordered_set<const void*> seen;
    std::unordered_set<const void*> done;
    CCOwnedObjects owned;
};

// The lists of a thread's walks, kept for its next walk so that a short walk allocates nothing
// (one set for each walk a lister may start inside another). A walk that grew them large leaves
// them, so that a later one does not clear a million empty buckets.
struct WalkScratchPool
{
    std::vector<std::unique_ptr<WalkScratch>> sets;
    int inUse = 0;
    ~WalkScratchPool();
};

// Set once the thread's pool is destroyed (at the thread's or the process's end): a walk after
// it uses lists of its own.
thread_local bool t_poolGone = false;
thread_local WalkScratchPool t_pool;

WalkScratchPool::~WalkScratchPool() { t_poolGone = true; }

class WalkScratchUse
{
public:
    WalkScratchUse()
    {
        if (t_poolGone)
        {
            m_own.reset(new WalkScratch());
            scratch = m_own.get();
            return;
        }
        if (t_pool.inUse == static_cast<int>(t_pool.sets.size()))
            t_pool.sets.emplace_back(new WalkScratch());
        scratch = t_pool.sets[static_cast<size_t>(t_pool.inUse++)].get();
    }
    ~WalkScratchUse()
    {
        if (m_own)
            return;
        scratch->pending.clear();
        for (std::unordered_set<const void*>* set : {&scratch->seen, &scratch->done})
        {
            if (set->bucket_count() > kKeptBuckets)
                std::unordered_set<const void*>().swap(*set);
            else
                set->clear();
        }
        --t_pool.inUse;
    }
    WalkScratchUse(const WalkScratchUse&) = delete;
    WalkScratchUse& operator=(const WalkScratchUse&) = delete;

    WalkScratch* scratch = nullptr;

private:
    static constexpr size_t kKeptBuckets = 4096;
    std::unique_ptr<WalkScratch> m_own;
};

}  // namespace

struct CCOwnershipWalkKinds
{
    std::vector<CCOwnershipWalk::Kind> kinds;
    // What applies to an object of a class: a lister kind, or a CCOwned member at `member`
    // bytes from the object (a part: listed with the children).
    struct Applying
    {
        size_t kind;
        bool isMember;
        bool isPart;
        long member;
    };
    // What applies to each class met so far, by its type (two entries for one class are
    // harmless).
    std::unordered_map<const std::type_info*, std::vector<Applying>> byClass;
    // Loader threads make objects too, whose CCOwned members register: the lists are read and
    // written under it (a walk may start another: the BoneKit walk goes on through nodes).
    // Listers make nothing, so a walk never registers.
    std::recursive_mutex lock;

    CCOwnershipWalkKinds()
        : kinds{CCOwnershipWalk::Kind{&CCOwnershipWalk::isA<CCArray>, &CCOwnershipWalk::listAs<CCArray>,
                                      reinterpret_cast<CCOwnershipWalk::AnyLister>(&listArray), 0, nullptr, false},
                CCOwnershipWalk::Kind{&CCOwnershipWalk::isA<CCDictionary>, &CCOwnershipWalk::listAs<CCDictionary>,
                                      reinterpret_cast<CCOwnershipWalk::AnyLister>(&listDictionary), 0, nullptr, false},
                CCOwnershipWalk::Kind{&CCOwnershipWalk::isA<CCSet>, &CCOwnershipWalk::listAs<CCSet>,
                                      reinterpret_cast<CCOwnershipWalk::AnyLister>(&listSet), 0, nullptr, false}}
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
    std::lock_guard<std::recursive_mutex> guard(all.lock);
    if (!kind.list)
    {
        for (const Kind& each : all.kinds)
        {
            if (!each.list && each.matches == kind.matches && each.offset == kind.offset)
                return true;
        }
    }
    all.kinds.push_back(kind);
    all.byClass.clear();
    return true;
}

void CCOwnershipWalk::addMember(std::atomic<long> (&known)[kKnownMembers], size_t ownerSize, const Kind& kind)
{
    CCAssertOrReturn(kind.offset >= 0 && static_cast<size_t>(kind.offset) + sizeof(CCObject*) <= ownerSize,
                     "CCOwned: the member does not lie inside its owner; it is not walked");
    std::lock_guard<std::recursive_mutex> guard(CCOwnershipWalkKinds::all().lock);
    addKind(kind);
    // Only here, under the lock, is an offset marked: an object made while it is registered
    // waits for the lock, and one that finds its offset marked has its member walked.
    for (std::atomic<long>& each : known)
    {
        const long value = each.load(std::memory_order_relaxed);
        if (value == kind.offset)
            return;
        if (value == -1)
        {
            each.store(kind.offset, std::memory_order_release);
            return;
        }
    }
}

void CCOwnershipWalk::listOwned(CCOwnedRef ref, CCOwnedObjects& owned)
{
    owned.m_objects.clear();
    owned.m_children = 0;
    if (ref.family)
    {
        ref.family->list(ref.object, owned);
        return;
    }
    CCObject* object = const_cast<CCObject*>(static_cast<const CCObject*>(ref.object));
    // A node's own list first: a widget's renderers are in it, though its getChildren leaves
    // them out.
    if (CCNode* node = dynamic_cast<CCNode*>(object))
    {
        if (CCArray* list = node->CCNode::getChildren())
        {
            for (unsigned int i = 0; i < list->count(); ++i)
                owned.add(list->objectAtIndex(i));
        }
    }
    CCOwnershipWalkKinds& all = CCOwnershipWalkKinds::all();
    const std::type_info* type = &typeid(*object);
    auto found = all.byClass.find(type);
    if (found == all.byClass.end())
    {
        std::vector<CCOwnershipWalkKinds::Applying> applying;
        for (size_t i = 0; i < all.kinds.size(); ++i)
        {
            const Kind& kind = all.kinds[i];
            if (kind.matches(object))
                applying.push_back(
                    {i, kind.delta != nullptr, kind.part, kind.delta ? kind.delta(object) + kind.offset : 0});
        }
        found = all.byClass.emplace(type, std::move(applying)).first;
    }
    const char* base = reinterpret_cast<const char*>(object);
    // The parts first, with the children; then what the object owns beyond its own tree.
    for (const CCOwnershipWalkKinds::Applying& each : found->second)
    {
        if (each.isPart)
            owned.add(*reinterpret_cast<CCObject* const*>(base + each.member));
    }
    owned.endChildren();
    for (const CCOwnershipWalkKinds::Applying& each : found->second)
    {
        if (each.isPart)
            continue;
        if (each.isMember)
            owned.add(*reinterpret_cast<CCObject* const*>(base + each.member));
        else
            all.kinds[each.kind].call(all.kinds[each.kind], object, owned);
    }
}

bool CCOwnershipWalk::owns(CCObject* holder, const CCObject* object)
{
    if (!holder || !object)
        return false;
    return owns(CCOwnedRef(holder), CCOwnedRef(object));
}

bool CCOwnershipWalk::owns(CCOwnedRef holder, CCOwnedRef object)
{
    if (!holder.object || !object.object)
        return false;
    if (holder.object == object.object)
        return true;
    return walk(holder, object.object, nullptr, false, 0) != End::done;
}

std::vector<CCObject*> CCOwnershipWalk::ownedBy(CCObject* holder)
{
    std::vector<CCObject*> met;
    if (holder)
        walk(holder, nullptr, &met, false, 0);
    return met;
}

CCOwnershipWalk::End CCOwnershipWalk::walk(CCOwnedRef holder, const void* object, std::vector<CCObject*>* met,
                                           bool bounded, int treeRoom)
{
    std::lock_guard<std::recursive_mutex> guard(CCOwnershipWalkKinds::all().lock);
    // What is met is walked nearest first: children at the depth of their holder, any other
    // reference one deeper, so that the depth is that of the shortest chain. A child is taken
    // whenever met (it has one parent: once), any other object the first time it is met;
    // `done` keeps an object from being listed twice. Nothing is allocated for a holder that
    // owns nothing (a leaf).
    const WalkScratchUse use;
    std::deque<WalkEntry>& pending = use.scratch->pending;
    std::unordered_set<const void*>& seen = use.scratch->seen;
    std::unordered_set<const void*>& done = use.scratch->done;
    CCOwnedObjects& owned = use.scratch->owned;
    for (WalkEntry next{holder, 0, 1};;)
    {
        ++s_steps;
        if (treeRoom > 0 && next.tree > treeRoom)
            return End::pastTree;
        if (bounded && next.depth > kMaxDepth)
            return End::pastDepth;
        listOwned(next.ref, owned);
        if (!owned.m_objects.empty() && done.empty())
        {
            seen.insert(holder.object);
            done.insert(holder.object);
        }
        for (size_t i = 0; i < owned.m_objects.size(); ++i)
        {
            const CCOwnedRef each = owned.m_objects[i];
            if (each.object == object)
                return End::found;
            // A child needs no entry in `seen`: a tree is most of what a walk meets.
            bool first = false;
            if (i < owned.m_children)
            {
                if (!done.count(each.object))
                    pending.push_front({each, next.depth, next.tree ? next.tree + 1 : 0});
                first = met && seen.insert(each.object).second;
            }
            else if (seen.insert(each.object).second)
            {
                pending.push_back({each, next.depth + 1, 0});
                first = true;
            }
            if (met && first && !each.family)
                met->push_back(const_cast<CCObject*>(static_cast<const CCObject*>(each.object)));
        }
        do
        {
            if (pending.empty())
                return End::done;
            next = pending.front();
            pending.pop_front();
        } while (!done.insert(next.ref.object).second);
        if (done.size() > static_cast<size_t>(kMaxObjects))
        {
            if (!bounded)
                CCLog("lantern: CCOwnershipWalk: an object owns more than %d objects; the walk stops there and "
                      "takes it as owning",
                      kMaxObjects);
            return End::pastObjects;
        }
    }
}

std::string CCOwnershipWalk::why(End end)
{
    switch (end)
    {
    case End::done:
        return std::string();
    case End::found:
        return "it would close a ring of owning references";
    case End::pastObjects:
        return "what it would keep owns more than " + std::to_string(kMaxObjects) + " objects";
    case End::pastDepth:
        return "what it would keep owns objects more than " + std::to_string(kMaxDepth) + " references deep";
    case End::pastTree:
        return "the tree would be deeper than " + std::to_string(CCNode::kMaxTreeDepth) + " nodes";
    }
    return std::string();
}

std::string CCOwnershipWalk::refusal(CCOwnedRef owner, CCOwnedRef owned)
{
    if (!owner.object || !owned.object)
        return std::string();
    if (owner.object == owned.object)
        return why(End::found);
    return why(walk(owned, owner.object, nullptr, true, 0));
}

bool CCOwnershipWalk::refuse(const char* setter, const std::string& why)
{
    CCLog("lantern: %s: refused, %s", setter, why.c_str());
    return true;
}

bool CCOwnershipWalk::closesRing(CCObject* owner, CCObject* owned, const char* setter)
{
    if (!owner || !owned)
        return false;
    const std::string reason = refusal(owner, owned);
    return !reason.empty() && refuse(setter, reason);
}

bool CCOwnershipWalk::refusesChild(CCNode* parent, CCNode* child, int treeRoom, const char* setter)
{
    if (parent == child)
        return refuseRing(setter);
    const std::string reason = why(
        treeRoom < 1 ? End::pastTree
                     : walk(static_cast<CCObject*>(child), static_cast<CCObject*>(parent), nullptr, true, treeRoom));
    return !reason.empty() && refuse(setter, reason);
}

bool CCOwnershipWalk::refuseRing(const char* setter) { return refuse(setter, why(End::found)); }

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
