#ifndef LANTERN_COCOA_CCPOINTARRAY_H
#define LANTERN_COCOA_CCPOINTARRAY_H

#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** An ordered list of points; it owns a private copy of every point it holds. */
class CCPointArray : public CCObject
{
public:
    static CCPointArray* create(unsigned int capacity);

    CCPointArray();
    virtual ~CCPointArray();

    /** Makes the empty sequence; the capacity reserves nothing. */
    bool initWithCapacity(unsigned int capacity);

    void add(const CCPoint& controlPoint);
    /** Inserts before the point at index; an index of count() or more appends. */
    void insert(const CCPoint& controlPoint, unsigned int index);
    void replace(const CCPoint& controlPoint, unsigned int index);
    /** A copy of the point at index; an index past the end reads the last point, an empty
     *  array gives CCPointZero. replace and remove ignore indices past the end. */
    CCPoint get(unsigned int index);
    void remove(unsigned int index);
    void removeAll();
    unsigned int count();

    /** A new autoreleased array with the points in reverse order. */
    CCPointArray* reverse();
    void reverseInline();

    /** A new plain array of count() points that the caller frees with delete[]; null when empty. */
    CCPoint* fetchPoints();
    /** Frees the current points and adopts these individually allocated ones. */
    void setPoints(std::vector<CCPoint*>* points);

    virtual CCObject* copyWithZone(CCZone* zone);

private:
    std::vector<CCPoint*>* m_pControlPoints;
};

NS_CC_END

#endif
