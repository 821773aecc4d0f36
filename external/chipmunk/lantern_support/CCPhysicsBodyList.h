#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSBODYLIST_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSBODYLIST_H

#include <unordered_map>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCPhysicsBody;

/**
 * A world's list of bodies, retained, in the order they were added. Each body keeps its place
 * in the list (one for each role a list has), so that finding a body and removing it touch the
 * body and one slot, whatever the list's length; a list made to find bodies by their rigid
 * body keeps an index of them too. A removal leaves a hole that the list closes (keeping the order) once holes are half
 * of it, or when the array is read. The array is a member of the list's owner (the world that declares the list), which
 * the ownership walk follows; the holes are null elements, which it skips.
 */
class CCPhysicsBodyList
{
public:
    /** The two lists of a world: a body has a place in each. */
    enum Role
    {
        kListed,
        kRemoved
    };
    static const unsigned int kNoPlace = ~0u;

    template <typename Owner>
    CCPhysicsBodyList(Owner* owner, Role role, bool findsRigid)
        : m_array(owner)
        , m_role(role)
        , m_findsRigid(findsRigid)
    {
        start(owner);
    }
    ~CCPhysicsBodyList();
    CCPhysicsBodyList(const CCPhysicsBodyList&) = delete;
    CCPhysicsBodyList& operator=(const CCPhysicsBodyList&) = delete;

    bool contains(CCPhysicsBody* body) const;
    /** The listed body of the rigid body, or null (always, for a list that does not find
     *  rigid bodies). */
    CCPhysicsBody* find(cpBody* rigid) const;
    unsigned int count() const { return m_count; }
    /** Appends the body and retains it; a body already listed stays where it is. */
    void add(CCPhysicsBody* body);
    /** Makes room for `count` bodies in all. */
    void reserve(unsigned int count);
    /** Takes the body out and hands its reference to the caller; false when it is not listed. */
    bool take(CCPhysicsBody* body);
    /** Takes every body out, in order, their references handed to the caller. */
    std::vector<CCPhysicsBody*> takeAll();
    /** The bodies as an array without holes (the list's own). */
    CCArray* array();

private:
    void start(CCObject* owner);
    void closeHoles();

    unsigned int& placeOf(CCPhysicsBody* body) const;

    CCOwned<CCArray> m_array;
    std::unordered_map<cpBody*, CCPhysicsBody*> m_byRigid;  // weak: the bodies m_array holds
    const Role m_role;
    const bool m_findsRigid;
    unsigned int m_count = 0;
    unsigned int m_holes = 0;
};

NS_CC_END

#endif
