#ifndef LANTERN_ACTIONS_ACTIONHELPERS_H
#define LANTERN_ACTIONS_ACTIONHELPERS_H

#include <climits>
#include <cstdint>
#include <exception>
#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

/** The object a copyWithZone call fills in: the zone's object when a subclass is copying up its
 *  chain, else a new T carried by a zone of its own, freed with the helper. A copy of its own
 *  that an assertion unwinds past (an inner action that cannot be copied) is released: the
 *  copy is the helper's until the call returns it. */
template <typename T>
class ActionCopy
{
public:
    explicit ActionCopy(CCZone* pZone)
    {
        if (pZone && pZone->m_pCopyObject)
        {
            m_pCopy = static_cast<T*>(pZone->m_pCopyObject);
            m_pZone = pZone;
        }
        else
        {
            m_pCopy = new T();
            m_pZone = m_pOwnZone = new CCZone(m_pCopy);
            m_nUnwinding = std::uncaught_exceptions();
        }
    }
    ~ActionCopy()
    {
        if (m_pOwnZone && std::uncaught_exceptions() > m_nUnwinding)
        {
            m_pCopy->release();
        }
        delete m_pOwnZone;
    }
    ActionCopy(const ActionCopy&) = delete;
    ActionCopy& operator=(const ActionCopy&) = delete;

    CCZone* zone() const { return m_pZone; }
    T* get() const { return m_pCopy; }
    T* operator->() const { return m_pCopy; }

private:
    T* m_pCopy = nullptr;
    CCZone* m_pZone = nullptr;  // weak: the caller's zone, or m_pOwnZone
    CCZone* m_pOwnZone = nullptr;  // owning
    int m_nUnwinding = 0;
};

/** A create function for an interval action whose init cannot fail: a new T, initialised
 *  with the arguments, autoreleased. */
template <typename T, typename... Args>
T* ccCreateInterval(Args... args)
{
    return ccCreateIfInit<T>([&](T* pAction) {
        pAction->initWithDuration(args...);
        return true;
    });
}

/** An opacity or colour component from a float: truncated toward zero, low 8 bits kept (so
 *  300 becomes 44 and -10 becomes 246); values no integer holds give 0. */
inline uint8_t ccTruncateToByte(float value)
{
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
    {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<unsigned int>(static_cast<int>(value)) & 0xFFu);
}

/** A number drawn from rand in [-range, range - 1]; 0 without a draw when range <= 0. */
int ccRandomOffset(int range);

class CCNode;

/** One update of a stackable move: first takes over whatever moved the node since the previous
 *  update (into start), then places it at start + offset and remembers that as previous. */
inline void ccMoveStacked(CCNode* pTarget, CCPoint& start, CCPoint& previous, const CCPoint& offset)
{
    start = start + (pTarget->getPosition() - previous);
    const CCPoint next = start + offset;
    pTarget->setPosition(next);
    previous = next;
}

NS_CC_END

#endif
