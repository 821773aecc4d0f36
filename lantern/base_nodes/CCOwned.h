#ifndef LANTERN_BASE_NODES_CCOWNED_H
#define LANTERN_BASE_NODES_CCOWNED_H

#include <type_traits>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCReleaseQueue.h"

NS_CC_BEGIN

/** An owning reference from one engine object to another: it keeps one reference to its object
 *  and gives it up when replaced or when its owner ends. It is declared with its owner,
 *  `CCOwned<CCSprite> m_pSprite{this};`, which registers the member with CCOwnershipWalk for the
 *  owner's class: the walk follows it with no kind written by hand. set() is the one way to give
 *  it an object: it asks the walk first, so that the reference never closes a ring. A Part
 *  member (CCOwnedPart) is a piece of its owner's own tree, as an action's inner actions are:
 *  the walk lists it with a node's children. */
template <typename T, bool Part = false> class CCOwned
{
public:
    template <typename Owner> explicit CCOwned(Owner* owner)
    {
        static_assert(std::is_base_of<CCObject, Owner>::value && !std::is_same<Owner, CCObject>::value,
                      "an owned member is declared with its owner, the class that declares it");
        CCOwnershipWalk::addMember<Owner>(
            reinterpret_cast<const char*>(&m_pWalked) - reinterpret_cast<const char*>(owner), Part);
    }
    CCOwned(const CCOwned&) = delete;
    CCOwned& operator=(const CCOwned&) = delete;
    ~CCOwned() { reset(); }

    /** Keeps `object` (null: none) in place of what was kept, unless `object` is or owns
     *  `owner`: then logs "<setter>: refused, it would close a ring of owning references" (or
     *  the walk's bound line), keeps what it had and answers false. */
    bool set(CCObject* owner, T* object, const char* setter)
    {
        if (object == m_pObject)
            return true;
        if (object && CCOwnershipWalk::closesRing(owner, object, setter))
            return false;
        keep(object);
        return true;
    }
    /** Keeps `object` with no walk: for an owner made in this call, which nothing holds yet:
     *  no ring can close, so no walk (an action's init, where a walk at each level of a fold
     *  would cost the chain below). */
    void setAtInit(T* object)
    {
        if (object != m_pObject)
            keep(object);
    }
    /** As set, taking over the caller's one reference to `object` (a new object's): kept or
     *  refused, the caller holds none after. */
    bool adopt(CCObject* owner, T* object, const char* setter)
    {
        const bool kept = set(owner, object, setter);
        if (object)
            object->release();
        return kept;
    }
    /** Lets go of the object: that closes no ring. */
    void reset() { keep(nullptr); }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    operator T*() const { return m_pObject; }

private:
    /** Retains `object` in place of what was kept, which it releases. */
    void keep(T* object)
    {
        if (object)
            object->retain();
        T* old = m_pObject;
        m_pObject = object;
        m_pWalked = object;
        CCReleaseQueue::release(old);
    }

    T* m_pObject = nullptr;
    // The same object as the walk reads it: where a class declares the member, T may be only
    // declared, and the walk's reading needs no conversion.
    CCObject* m_pWalked = nullptr;  // owning: the reference m_pObject holds
};

/** An owned member that is part of its owner's own tree (an action's inner action): the walk
 *  lists it with a node's children, not counted in its depth bound (a chain of parts has its
 *  owner's own bound, as an action's nesting), still counted in its object bound. */
template <typename T> using CCOwnedPart = CCOwned<T, true>;

/** A CCOwned member with a getter and a setter that asks the walk (refused: logged, kept as it
 *  was). */
#define CC_SYNTHESIZE_OWNED(varType, varName, funName)                                                                 \
private:                                                                                                               \
    CCOwned<std::remove_pointer<varType>::type> varName{this};                                                         \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const { return varName; }                                                       \
                                                                                                                       \
public:                                                                                                                \
    virtual void set##funName(varType var) { varName.set(this, var, "set" #funName); }

NS_CC_END

#endif
