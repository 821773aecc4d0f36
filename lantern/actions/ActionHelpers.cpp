/*
 * Turns rand into a whole-number offset spread around zero.
 */
#include "actions/ActionHelpers.h"

#include <cstdlib>


NS_CC_BEGIN

int ccRandomOffset(int range)
{
    if (range <= 0)
    {
        return 0;
    }
    // Doubling as unsigned cannot overflow. Range 3 gives span 6, so a rand of 10 gives 4 - 3 = 1.
    const unsigned int span = 2u * static_cast<unsigned int>(range);
    return static_cast<int>(static_cast<unsigned int>(rand()) % span) - range;
}

NS_CC_END
