#ifndef LANTERN_BASE_NODES_CCOWNERSHIPWALK_H
#define LANTERN_BASE_NODES_CCOWNERSHIPWALK_H

#include <vector>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;

/** What one object owns, as its kind's lister hands it to the walk. */
class CCOwnedObjects
{
public:
    /** An object the holder keeps alive (a container: its elements too); null is skipped. */
    void add(CCObject* owned)
    {
        if (owned)
            m_objects.push_back(owned);
    }

private:
    friend class CCOwnershipWalk;
    std::vector<CCObject*> m_objects;
};

/** The walk of owning references: what an object keeps alive, and what those keep, down to the
 *  end. It follows a node's children (a bone's child bones) and user object, a container's
 *  elements, and what each kind registered with addKind lists (a stencil, sub-items, a bone's
 *  displays and child armature, an armature's animation, an animation's user object, ...). Weak
 *  references, parents, and the scheduler and action manager every node keeps, are not owning
 *  edges here. Every setter that gives an object an owning reference asks closesRing first, so
 *  that the engine's own references never form a ring that nothing frees. */
class CCOwnershipWalk
{
public:
    /** A walk visits at most this many objects; past it, it stops, logs and answers "owns". */
    static constexpr int kMaxObjects = 1 << 20;

    /** Whether `holder` is `object` or owns it through any chain of owning references. */
    static bool owns(CCObject* holder, const CCObject* object);

    /** What `holder` owns through any chain of owning references, itself left out; at most
     *  kMaxObjects of them (past it, the walk stops and logs). */
    static std::vector<CCObject*> ownedBy(CCObject* holder);

    /** A setter's check before `owner` keeps `owned`: true, with the one log line naming the
     *  setter, when `owned` is `owner` or owns it, and the new reference would close a ring. */
    static bool closesRing(CCObject* owner, CCObject* owned, const char* setter);
    /** The log line of a refused ring, for a setter that found it by a walk of its own (a
     *  parent chain); true. */
    static bool refuseRing(const char* setter);

    /** Nodes from `node` up through its parents, itself included, counted to at most limit + 1;
     *  `reached` (when given) tells whether `target` was among those counted. */
    static int nodesAbove(CCNode* node, int limit, const CCNode* target = nullptr, bool* reached = nullptr);
    /** Nodes on the longest chain from `node` down through its own children list (a bone's:
     *  its child bones), itself included, counted to at most limit + 1. */
    static int nodesBelow(CCNode* node, int limit);

    /** Lists what objects of class T (and classes derived from it) own beyond a node's children
     *  and user object and a container's elements. Called once per class, from its source;
     *  the answer is true so that it can initialise a static. */
    template <typename T>
    static bool addKind(void (*list)(T*, CCOwnedObjects&))
    {
        return addKind(kindOf(list));
    }

    /** Objects visited and parents climbed by every walk so far: tests count work with it. */
    static unsigned long long steps();

private:
    friend struct CCOwnershipWalkKinds;
    typedef void (*AnyLister)();
    struct Kind
    {
        bool (*matches)(CCObject*);
        void (*call)(AnyLister, CCObject*, CCOwnedObjects&);
        AnyLister list;
    };
    template <typename T>
    static Kind kindOf(void (*list)(T*, CCOwnedObjects&))
    {
        return Kind{&isA<T>, &listAs<T>, reinterpret_cast<AnyLister>(list)};
    }
    template <typename T>
    static bool isA(CCObject* object)
    {
        return dynamic_cast<T*>(object) != nullptr;
    }
    template <typename T>
    static void listAs(AnyLister list, CCObject* object, CCOwnedObjects& owned)
    {
        reinterpret_cast<void (*)(T*, CCOwnedObjects&)>(list)(dynamic_cast<T*>(object), owned);
    }
    static bool addKind(const Kind& kind);
    /** Appends what `object` owns directly. */
    static void listOwned(CCObject* object, CCOwnedObjects& owned);
    /** The walk from `holder` until `object` (null: none) is met; with `met`, what it met. */
    static bool walk(CCObject* holder, const CCObject* object, std::vector<CCObject*>* met);
};

NS_CC_END

#endif
