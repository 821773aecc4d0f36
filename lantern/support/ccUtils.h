#ifndef LANTERN_SUPPORT_CCUTILS_H
#define LANTERN_SUPPORT_CCUTILS_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The smallest power of two that is at least x, for x from 1 to 2^32; 0 gives 0. */
unsigned long ccNextPOT(unsigned long x);

/** v as an int: NaN gives 0, values beyond the int range saturate. */
int ccSaturatingInt(float v);

NS_CC_END

#endif
