/*
 * Rounds up by smearing bits rightward.
 */
#include "support/ccUtils.h"

NS_CC_BEGIN

unsigned long ccNextPOT(unsigned long x)
{
    // Keeps exact powers unchanged: 8 becomes 7, then 8.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

NS_CC_END
