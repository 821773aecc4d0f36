#ifndef LANTERN_COCOA_CCNS_H
#define LANTERN_COCOA_CCNS_H

#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** "{{x,y},{w,h}}" to a rectangle; CCRectZero when the text does not match. */
CCRect CCRectFromString(const char* pszContent);

/** "{x,y}" to a point; CCPointZero when the text does not match. */
CCPoint CCPointFromString(const char* pszContent);

/** "{w,h}" to a size; CCSizeZero when the text does not match. */
CCSize CCSizeFromString(const char* pszContent);

NS_CC_END

#endif
