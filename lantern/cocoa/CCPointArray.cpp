/*
 * Stores an ordered list of points as a heap vector of individually allocated CCPoint objects, all
 * owned by the array. The vector exists only after initWithCapacity or setPoints, so one of them
 * must run before the other methods; removeAll and the destructor also accept its absence. Points
 * are copied in and out, except by setPoints, which adopts the caller's vector; reverse() and
 * copyWithZone() use it to fill a new array.
 */
#include "cocoa/CCPointArray.h"

#include <algorithm>

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCPointArray* CCPointArray::create(unsigned int capacity)
{
    return ccCreateIfInit<CCPointArray>([&](CCPointArray* ret) { return ret->initWithCapacity(capacity); });
}

CCPointArray::CCPointArray() : m_pControlPoints(nullptr) {}

CCPointArray::~CCPointArray()
{
    removeAll();
    delete m_pControlPoints;
}

bool CCPointArray::initWithCapacity(unsigned int capacity)
{
    CC_UNUSED_PARAM(capacity);
    // A second call keeps the vector and its points.
    if (!m_pControlPoints)
    {
        m_pControlPoints = new std::vector<CCPoint*>();
    }
    return true;
}

void CCPointArray::add(const CCPoint& controlPoint)
{
    m_pControlPoints->push_back(new CCPoint(controlPoint));
}

void CCPointArray::insert(const CCPoint& controlPoint, unsigned int index)
{
    // Clamping makes a far index append: with 3 points, index 9 becomes 3, which is end().
    const size_t at = std::min<size_t>(index, m_pControlPoints->size());
    m_pControlPoints->insert(m_pControlPoints->begin() + at, new CCPoint(controlPoint));
}

CCPoint CCPointArray::get(unsigned int index)
{
    // Tested first, because size() - 1 on an empty vector would wrap to a huge index and the clamp
    // below would let it through.
    if (m_pControlPoints->empty())
    {
        return CCPointZero;
    }
    const size_t at = std::min<size_t>(index, m_pControlPoints->size() - 1);
    return *(*m_pControlPoints)[at];
}

void CCPointArray::replace(const CCPoint& controlPoint, unsigned int index)
{
    if (index >= m_pControlPoints->size())
    {
        return;
    }
    CCPoint* p = (*m_pControlPoints)[index];
    p->x = controlPoint.x;
    p->y = controlPoint.y;
}

void CCPointArray::remove(unsigned int index)
{
    if (index >= m_pControlPoints->size())
    {
        return;
    }
    // erase drops only the pointer, so the point is freed first.
    delete (*m_pControlPoints)[index];
    m_pControlPoints->erase(m_pControlPoints->begin() + index);
}

void CCPointArray::removeAll()
{
    if (!m_pControlPoints)
    {
        return;
    }
    for (CCPoint* p : *m_pControlPoints)
    {
        delete p;
    }
    m_pControlPoints->clear();
}

unsigned int CCPointArray::count()
{
    return static_cast<unsigned int>(m_pControlPoints->size());
}

CCPointArray* CCPointArray::reverse()
{
    std::vector<CCPoint*>* newArray = new std::vector<CCPoint*>();
    newArray->reserve(m_pControlPoints->size());
    for (auto it = m_pControlPoints->rbegin(); it != m_pControlPoints->rend(); ++it)
    {
        newArray->push_back(new CCPoint(**it));
    }
    CCPointArray* config = CCPointArray::create(0);
    config->setPoints(newArray);
    return config;
}

void CCPointArray::reverseInline()
{
    const size_t n = m_pControlPoints->size();
    // Swaps point values, not pointers: 5 points need 2 swaps (0 with 4, 1 with 3) and the middle
    // one stays.
    for (size_t i = 0; i < n / 2; ++i)
    {
        std::swap(*(*m_pControlPoints)[i], *(*m_pControlPoints)[n - 1 - i]);
    }
}

CCPoint* CCPointArray::fetchPoints()
{
    const size_t n = m_pControlPoints->size();
    if (n == 0)
    {
        return nullptr;
    }
    CCPoint* points = new CCPoint[n];
    for (size_t i = 0; i < n; ++i)
    {
        points[i] = *(*m_pControlPoints)[i];
    }
    return points;
}

void CCPointArray::setPoints(std::vector<CCPoint*>* points)
{
    CCAssertOrReturn(points != nullptr, "points should not be NULL");
    // The old vector is freed along with its points, so the one passed in must come from new, and
    // the caller must not delete it afterwards.
    removeAll();
    delete m_pControlPoints;
    m_pControlPoints = points;
}

CCObject* CCPointArray::copyWithZone(CCZone* zone)
{
    CC_UNUSED_PARAM(zone);
    std::vector<CCPoint*>* newArray = new std::vector<CCPoint*>();
    newArray->reserve(m_pControlPoints->size());
    for (CCPoint* p : *m_pControlPoints)
    {
        newArray->push_back(new CCPoint(*p));
    }
    // The capacity of 10 has no effect; setPoints then replaces the empty vector made here.
    CCPointArray* points = ccNewIfInit<CCPointArray>([&](CCPointArray* p) { return p->initWithCapacity(10); });
    if (!points)
        return nullptr;
    points->setPoints(newArray);
    return points;
}

NS_CC_END
