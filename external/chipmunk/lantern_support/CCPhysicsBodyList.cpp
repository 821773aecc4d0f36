/*
 * Keeps retained bodies in an array and stores each body's slot index in the body itself, so
 * membership and removal need no search. Taking a body out empties its slot, and closeHoles later
 * slides the remaining bodies down and rewrites their indexes. The array's count therefore
 * includes holes, while m_count counts only the bodies.
 */
#include "external/chipmunk/lantern_support/CCPhysicsBodyList.h"

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"

NS_CC_BEGIN

void CCPhysicsBodyList::start(CCObject* owner)
{
    m_array.adopt(owner, ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); }), "CCPhysicsBodyList");
}

CCPhysicsBodyList::~CCPhysicsBodyList() { closeHoles(); }

void CCPhysicsBodyList::add(CCPhysicsBody* body)
{
    if (!body || contains(body))
    {
        return;
    }
    // The place is read before the append, so it is the slot the body is about to fill, holes
    // counted.
    placeOf(body) = m_array->count();
    if (m_findsRigid)
        m_byRigid[body->getBody()] = body;
    m_array->addObject(body);
    ++m_count;
}

unsigned int& CCPhysicsBodyList::placeOf(CCPhysicsBody* body) const { return body->m_listPlaces[m_role]; }

bool CCPhysicsBodyList::contains(CCPhysicsBody* body) const
{
    const unsigned int place = placeOf(body);
    // kNoPlace is never below the count, and comparing the slot rejects a place given by another
    // list of the same role.
    return place < m_array->count() && m_array->data->arr[place] == body;
}

void CCPhysicsBodyList::reserve(unsigned int count)
{
    if (m_findsRigid)
        m_byRigid.reserve(count);
    // Holes count as used slots; the test keeps the unsigned subtraction from wrapping when the
    // array is already longer than count.
    ccArrayEnsureExtraCapacity(m_array->data, count > m_array->count() ? count - m_array->count() : 0);
}

CCPhysicsBody* CCPhysicsBodyList::find(cpBody* rigid) const
{
    auto it = m_byRigid.find(rigid);
    return it == m_byRigid.end() ? nullptr : it->second;
}

bool CCPhysicsBodyList::take(CCPhysicsBody* body)
{
    if (!contains(body))
    {
        return false;
    }
    // The array's reference goes to the caller; the slot stays empty until the holes close.
    m_array->data->arr[placeOf(body)] = nullptr;
    placeOf(body) = kNoPlace;
    --m_count;
    if (m_findsRigid)
    {
        auto rigid = m_byRigid.find(body->getBody());
        // A later add with the same rigid body overwrites the entry, which must then stay.
        if (rigid != m_byRigid.end() && rigid->second == body)
        {
            m_byRigid.erase(rigid);
        }
    }
    ++m_holes;
    // With 5 slots, two removals leave the holes (4 < 5) and the third closes them (6 >= 5).
    if (m_holes * 2 >= m_array->count())
    {
        closeHoles();
    }
    return true;
}

std::vector<CCPhysicsBody*> CCPhysicsBodyList::takeAll()
{
    closeHoles();
    std::vector<CCPhysicsBody*> bodies;
    bodies.reserve(m_array->count());
    ccArray* slots = m_array->data;
    for (unsigned int i = 0; i < slots->num; ++i)
    {
        CCPhysicsBody* body = static_cast<CCPhysicsBody*>(slots->arr[i]);
        placeOf(body) = kNoPlace;
        bodies.push_back(body);
    }
    // Cutting the length directly releases nothing, so the references pass to the caller.
    slots->num = 0;
    m_count = 0;
    m_byRigid.clear();
    return bodies;
}

CCArray* CCPhysicsBodyList::array()
{
    closeHoles();
    return m_array;
}

void CCPhysicsBodyList::closeHoles()
{
    if (m_holes == 0)
    {
        return;
    }
    ccArray* slots = m_array->data;
    unsigned int kept = 0;
    for (unsigned int i = 0; i < slots->num; ++i)
    {
        if (CCObject* body = slots->arr[i])
        {
            // kept never passes i, so no unread slot is overwritten.
            placeOf(static_cast<CCPhysicsBody*>(body)) = kept;
            slots->arr[kept++] = body;
        }
    }
    slots->num = kept;
    m_holes = 0;
}

NS_CC_END
