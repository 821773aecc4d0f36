#ifndef LANTERN_ACTIONS_CCCATMULLROMBY_H
#define LANTERN_ACTIONS_CCCATMULLROMBY_H

#include "actions/CCCardinalSplineBy.h"
#include "actions/CatmullRomOf.h"

NS_CC_BEGIN

/** A cardinal spline through offsets from the start, with the tension fixed at 0.5. */
class CCCatmullRomBy : public CatmullRomOf<CCCatmullRomBy, CCCardinalSplineBy>
{
};

NS_CC_END

#endif
