/*
 * Builds a second CCArray from the given one through initWithArray; a null list yields null.
 */
#include "scripting/lua/bindings/Studio/Widget_manual.h"

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"

using namespace lantern;

CCArray* luab_Studio_Widget_copyOfList(CCArray* list)
{
    if (!list)
        return nullptr;
    return ccCreateIfInit<CCArray>([&](CCArray* copy) { return copy->initWithArray(list); });
}
