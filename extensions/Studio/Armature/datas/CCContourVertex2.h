/*
 * Stores one corner of a collider polygon as a reference-counted object, which lets a CCArray hold
 * it.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCCONTOURVERTEX2_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCCONTOURVERTEX2_H

#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** One vertex of a collider contour. */
class CCContourVertex2 : public CCObject
{
public:
    CCContourVertex2(float xx, float yy) : x(xx), y(yy) {}

    float x;
    float y;
};

NS_CC_EXT_END

#endif
