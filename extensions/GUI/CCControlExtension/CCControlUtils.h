#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROLUTILS_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROLUTILS_H

#include "cocoa/CCGeometry.h"

namespace lantern {

class CCNode;
class CCSprite;

namespace extension {

/** A colour with four channels in 0..1. */
struct RGBA
{
    double r;
    double g;
    double b;
    double a;
};

/** Hue in degrees (0 <= h < 360; -1 for black, not a number for a grey), saturation and value
 *  in 0..1. */
struct HSV
{
    double h;
    double s;
    double v;
};

/** Static helpers of the controls. */
class CCControlUtils
{
public:
    /** A sprite of the cached frame at that position and anchor, added to the target; null (and
     *  nothing added) when the cache has no such frame. */
    static CCSprite* addSpriteToTargetWithPosAndAnchor(const char* spriteName, CCNode* target, CCPoint pos,
                                                       CCPoint anchor);
    /** The alpha channel is ignored. */
    static HSV HSVfromRGB(RGBA value);
    /** Saturation 0 (or below) gives the grey of the value; a hue that is not a number reads as 0.
     *  Alpha is always 1. */
    static RGBA RGBfromHSV(HSV value);
    /** The smallest rectangle holding both. */
    static CCRect CCRectUnion(const CCRect& rect1, const CCRect& rect2);
};

}  // namespace extension
}  // namespace lantern

#endif
