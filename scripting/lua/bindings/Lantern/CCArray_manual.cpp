/*
 * Builds a second array over the same elements, answering a null list before anything is
 * allocated.
 */
#include "scripting/lua/bindings/Lantern/CCArray_manual.h"

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"

using namespace lantern;

CCArray* luab_Lantern_copyOfArray(CCArray* list)
{
    if (!list)
        return nullptr;
    return ccCreateIfInit<CCArray>([&](CCArray* copy) { return copy->initWithArray(list); });
}
