#ifndef LANTERN_ACTIONS_CCCATMULLROMTO_H
#define LANTERN_ACTIONS_CCCATMULLROMTO_H

#include "actions/CCCardinalSplineTo.h"
#include "actions/CatmullRomOf.h"

NS_CC_BEGIN

/** A cardinal spline through absolute points, with the tension fixed at 0.5. */
class CCCatmullRomTo : public CatmullRomOf<CCCatmullRomTo, CCCardinalSplineTo>
{
};

NS_CC_END

#endif
