/*
 * Supplies the engine's version text as a string literal.
 */
#include "platform/CCVersion.h"

NS_CC_BEGIN

const char* lanternVersion()
{
    return "Lantern 2.2.6";
}

NS_CC_END
