#ifndef LANTERN_ACTIONS_CATMULLROMOF_H
#define LANTERN_ACTIONS_CATMULLROMOF_H

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

class CCPointArray;

/** A spline action of class Self over the spline Base, with the tension fixed at 0.5; copies
 *  stay of class Self. */
template <typename Self, typename Base>
class CatmullRomOf : public Base
{
public:
    static Self* create(float dt, CCPointArray* points)
    {
        return ccCreateIfInit<Self>([&](Self* pAction) { return pAction->initWithDuration(dt, points); });
    }
    bool initWithDuration(float dt, CCPointArray* points) { return Base::initWithDuration(dt, points, 0.5f); }

    virtual CCObject* copyWithZone(CCZone* pZone) override { return this->template copyAs<Self>(pZone); }
};

NS_CC_END

#endif
