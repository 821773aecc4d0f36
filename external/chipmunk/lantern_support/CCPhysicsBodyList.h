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
 * A world's list of bodies, retained, in the order they were added, with an index beside it:
 * finding a body (by itself or by its rigid body) and removing it cost O(1) on average,
 * whatever the list's length. A removal
 * leaves a hole that the list closes (keeping the order) once holes are half of it, or when
 * the array is read. The array is a member of the list's owner (the world that declares the
 * list), which the ownership walk follows; the holes are null elements, which it skips.
 */
class CCPhysicsBodyList
{
public:
    template <typename Owner>
    explicit CCPhysicsBodyList(Owner* owner)
        : m_array(owner)
    {
        start(owner);
    }
    ~CCPhysicsBodyList();
    CCPhysicsBodyList(const CCPhysicsBodyList&) = delete;
    CCPhysicsBodyList& operator=(const CCPhysicsBodyList&) = delete;

    bool contains(CCPhysicsBody* body) const { return m_index.count(body) != 0; }
    /** The listed body of the rigid body, or null. */
    CCPhysicsBody* find(cpBody* rigid) const;
    unsigned int count() const { return static_cast<unsigned int>(m_index.size()); }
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

    CCOwned<CCArray> m_array;
    std::unordered_map<CCPhysicsBody*, unsigned int> m_index;  // weak: the bodies m_array holds
    std::unordered_map<cpBody*, CCPhysicsBody*> m_byRigid;     // weak: the bodies m_array holds
    unsigned int m_holes = 0;
};

NS_CC_END

#endif
