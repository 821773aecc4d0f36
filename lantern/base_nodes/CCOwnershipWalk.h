#ifndef LANTERN_BASE_NODES_CCOWNERSHIPWALK_H
#define LANTERN_BASE_NODES_CCOWNERSHIPWALK_H

#include <atomic>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;
class CCOwnedObjects;

/** A family of plain (not reference-counted) objects the walk goes through, BoneKit's among
 *  them: its lister says what one of them owns. */
struct CCOwnedFamily
{
    void (*list)(const void* object, CCOwnedObjects& owned);
};

/** What the walk meets: a reference-counted object (no family) or a plain object of a family. */
struct CCOwnedRef
{
    CCOwnedRef(const CCObject* value)
        : object(value)
        , family(nullptr)
    {
    }
    CCOwnedRef(const void* value, const CCOwnedFamily* of)
        : object(value)
        , family(of)
    {
    }

    const void* object;           // weak: read during one walk, which changes nothing
    const CCOwnedFamily* family;  // weak: a family is a static table
};

/** What one object owns, as its kind's lister hands it to the walk. */
class CCOwnedObjects
{
public:
    /** An object the holder keeps alive (a container: its elements too); null is skipped. */
    void add(CCObject* owned)
    {
        if (owned)
            m_objects.push_back(CCOwnedRef(owned));
    }
    /** A plain object of `family` the holder owns; null is skipped. */
    void addPart(const void* owned, const CCOwnedFamily* family)
    {
        if (owned)
            m_objects.push_back(CCOwnedRef(owned, family));
    }
    /** Marks what was added so far as the holder's children: a tree of its own bound, not
     *  counted in the walk's depth. */
    void endChildren() { m_children = m_objects.size(); }

private:
    friend class CCOwnershipWalk;
    std::vector<CCOwnedRef> m_objects;
    size_t m_children = 0;
};

/** The walk of owning references: what an object keeps alive, and what those keep, down to the
 *  end. It follows a node's children (a bone's child bones), a container's elements, every
 *  CCOwned member (CCOwned.h: each registers itself for its class, a node's user object among
 *  them), what each kind registered with addKind lists (a bone's display manager, an armature's
 *  animation and bone dictionary, ...), and the plain objects of a family (BoneKit's bones,
 *  slots and displays) its lister names. Weak references, parents, and the scheduler and action
 *  manager every node keeps, are not owning edges here. Every setter that gives an object an owning reference
 *  asks closesRing first (a CCOwned member's set does), so that the engine's own references never
 *  form a ring that nothing frees.
 *
 *  A setter's walk costs at most a fixed bound: it meets at most kMaxObjects objects, and none
 *  more than kMaxDepth references below the start (a node's children are not counted: a tree has
 *  its own bound, CCNode::kMaxTreeDepth; nor an action's inner actions, its CCOwnedParts:
 *  actions nest to their own bound, kCCActionMaxNesting). Past either the setter is refused with a line that
 *  names the bound. */
class CCOwnershipWalk
{
public:
    /** A walk visits at most this many objects. */
    static constexpr int kMaxObjects = 1 << 20;
    /** A setter's walk follows owning references at most this deep, a node's children and an
     *  action's parts left out. */
    static constexpr int kMaxDepth = 256;

    /** Whether `holder` is `object` or owns it through any chain of owning references (past
     *  kMaxObjects, the walk stops, logs and answers true). */
    static bool owns(CCObject* holder, const CCObject* object);
    /** As owns, for objects of any family. */
    static bool owns(CCOwnedRef holder, CCOwnedRef object);

    /** What `holder` owns through any chain of owning references, itself left out; at most
     *  kMaxObjects of them (past it, the walk stops and logs). */
    static std::vector<CCObject*> ownedBy(CCObject* holder);

    /** A setter's check before `owner` keeps `owned`: true, with the one log line naming the
     *  setter, when `owned` is `owner` or owns it, and the new reference would close a ring, or
     *  when the walk from `owned` passes its bounds (a line of its own). */
    static bool closesRing(CCObject* owner, CCObject* owned, const char* setter);
    /** Why `owner` may not keep `owned`, objects of any family ("it would close a ring of
     *  owning references", or the bound passed), or empty when it may; nothing is logged. */
    static std::string refusal(CCOwnedRef owner, CCOwnedRef owned);
    /** The log line of a refusal, "<setter>: refused, <why>"; true. */
    static bool refuse(const char* setter, const std::string& why);
    /** addChild's check, one walk of the child and what it owns: true, with the line, when the
     *  child owns `parent`, when the child's own tree is more than `treeRoom` nodes deep, or when
     *  the walk passes its bounds. */
    static bool refusesChild(CCNode* parent, CCNode* child, int treeRoom, const char* setter);
    /** The log line of a refused ring, for a setter that found it by a walk of its own (a
     *  parent chain); true. */
    static bool refuseRing(const char* setter);

    /** Nodes from `node` up through its parents, itself included, counted to at most limit + 1;
     *  `reached` (when given) tells whether `target` was among those counted. */
    static int nodesAbove(CCNode* node, int limit, const CCNode* target = nullptr, bool* reached = nullptr);
    /** Nodes on the longest chain from `node` down through its own children list (a bone's:
     *  its child bones), itself included, counted to at most limit + 1. */
    static int nodesBelow(CCNode* node, int limit);

    /** Lists what objects of class T (and classes derived from it) own beyond a node's children,
     *  a container's elements and their CCOwned members. Called once per class,
     *  from its source; the answer is true so that it can initialise a static. */
    template <typename T>
    static bool addKind(void (*list)(T*, CCOwnedObjects&))
    {
        return addKind(Kind{&isA<T>, &listAs<T>, reinterpret_cast<AnyLister>(list), 0, nullptr, false});
    }

    /** Registers a CCOwned member of Owner, its object at `offset` bytes from an Owner pointer (CCOwned's
     *  constructor calls it; a class's members are registered as its first object is made). A
     *  part (CCOwnedPart) is listed with the owner's children: not counted in the walk's depth
     *  (an action's parts are no nodes: the walk meets them off any tree). A member that does
     *  not lie inside its owner (a CCOwned of a plain object apart from the owner it names) is
     *  an assertion and is not registered. */
    template <typename Owner> static void addMember(long offset, bool part)
    {
        // The offsets registered so far, so that a member is registered once, not at each
        // object made (past sixteen members of a class, each object made takes the lock and
        // addKind finds the entry it has). Written under the lock once the member is registered.
        static std::atomic<long> known[kKnownMembers] = {{-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1},
                                                         {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}};
        for (std::atomic<long>& each : known)
        {
            const long value = each.load(std::memory_order_acquire);
            if (value == offset)
                return;
            if (value == -1)
                break;
        }
        addMember(known, sizeof(Owner), Kind{&isA<Owner>, nullptr, nullptr, offset, &ownerDelta<Owner>, part});
    }

    /** Objects visited and parents climbed by every walk so far: tests count work with it. */
    static unsigned long long steps();

private:
    friend struct CCOwnershipWalkKinds;
    typedef void (*AnyLister)();
    /** A lister (call and list) or a CCOwned member (offset from its owner, and delta: where
     *  the owner starts from an object of a class derived from it, the same for every object of
     *  one class, so that the walk finds the member with no cast; part: listed with the
     *  owner's children). */
    struct Kind
    {
        bool (*matches)(CCObject*);
        void (*call)(const Kind&, CCObject*, CCOwnedObjects&);
        AnyLister list;
        long offset;
        long (*delta)(CCObject*);
        bool part;
    };
    template <typename T> static bool isA(CCObject* object) { return dynamic_cast<T*>(object) != nullptr; }
    template <typename T> static void listAs(const Kind& kind, CCObject* object, CCOwnedObjects& owned)
    {
        reinterpret_cast<void (*)(T*, CCOwnedObjects&)>(kind.list)(dynamic_cast<T*>(object), owned);
    }
    template <typename Owner> static long ownerDelta(CCObject* object)
    {
        return reinterpret_cast<const char*>(dynamic_cast<Owner*>(object)) - reinterpret_cast<const char*>(object);
    }
    static bool addKind(const Kind& kind);
    static constexpr int kKnownMembers = 16;
    /** Registers the member `kind` of an owner of `ownerSize` bytes under the lock, then marks
     *  its offset in `known`. */
    static void addMember(std::atomic<long> (&known)[kKnownMembers], size_t ownerSize, const Kind& kind);
    /** Appends what `object` owns directly, its children (a node's) and its parts first,
     *  marked. */
    static void listOwned(CCOwnedRef object, CCOwnedObjects& owned);
    /** How a walk ended. */
    enum class End
    {
        done,
        found,
        pastObjects,
        pastDepth,
        pastTree
    };
    /** The walk from `holder` until `object` (null: none) is met; with `met`, what it met; with
     *  `bounded`, within kMaxDepth; with treeRoom > 0, within that many nodes of holder's tree. */
    static End walk(CCOwnedRef holder, const void* object, std::vector<CCObject*>* met, bool bounded, int treeRoom);
    /** The reason of a refusal for how a walk ended; empty for a walk that met nothing. */
    static std::string why(End end);
};

NS_CC_END

#endif
