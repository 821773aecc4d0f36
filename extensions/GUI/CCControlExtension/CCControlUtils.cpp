/*
 * Stateless helpers shared by the controls: creating a sprite from a frame name, converting
 * colours between RGB and HSV, and joining rectangles. Hue is in degrees, and the conversions
 * expect the other components in 0..1. Alpha does not survive a round trip, since HSV has no place
 * for it and the way back sets it to 1.
 */
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"

#include <algorithm>
#include <cmath>

#include "sprite_nodes/CCSprite.h"

namespace lantern {
namespace extension {

CCSprite* CCControlUtils::addSpriteToTargetWithPosAndAnchor(const char* spriteName, CCNode* target, CCPoint pos,
                                                            CCPoint anchor)
{
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(spriteName);
    // Nothing is added to the target when no sprite could be made, so callers must check the
    // result.
    if (!sprite)
        return nullptr;
    sprite->setPosition(pos);
    sprite->setAnchorPoint(anchor);
    target->addChild(sprite);
    return sprite;
}

HSV CCControlUtils::HSVfromRGB(RGBA value)
{
    HSV out;
    double min = value.r < value.g ? value.r : value.g;
    min = min < value.b ? min : value.b;
    double max = value.r > value.g ? value.r : value.g;
    max = max > value.b ? max : value.b;
    out.v = max;
    const double delta = max - min;
    if (!(max > 0.0))
    {
        // Black has no hue or saturation; -1 marks the hue as undefined, and returning here avoids
        // dividing by zero.
        out.h = -1;
        out.s = 0.0;
        return out;
    }
    out.s = delta / max;
    // The largest channel picks the base sector. For (0.2, 0.4, 0.8) blue leads: 4 + (0.2 - 0.4) /
    // 0.6 is about 3.67, or 220 degrees.
    if (value.r >= max)
        out.h = (value.g - value.b) / delta;
    else if (value.g >= max)
        out.h = 2.0 + (value.b - value.r) / delta;
    else
        out.h = 4.0 + (value.r - value.g) / delta;
    out.h *= 60.0;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (out.h < 0.0)
        out.h += 360.0;
    return out;
}

RGBA CCControlUtils::RGBfromHSV(HSV value)
{
    RGBA out;
    out.a = 1;
    if (value.s <= 0.0)
    {
        out.r = out.g = out.b = value.v;
        return out;
    }
    // A hue that is not a number (a grey's), or one of 360 and above, is read as 0.
    double hh = (std::isnan(value.h) || value.h >= 360.0) ? 0.0 : value.h;
    hh /= 60.0;
    const double sector = std::trunc(hh);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined.
    const int i = (sector >= 0.0 && sector < 6.0) ? static_cast<int>(sector) : 5;
    const double f = hh - sector;
    // p is the lowest channel, q falls and t rises across the sector. Hue 220, saturation 0.75 and
    // value 0.8 give sector 3, p = 0.2 and q = 0.4, so the colour is (0.2, 0.4, 0.8).
    const double p = value.v * (1.0 - value.s);
    const double q = value.v * (1.0 - (value.s * f));
    const double t = value.v * (1.0 - (value.s * (1.0 - f)));

    switch (i)
    {
    case 0: out.r = value.v; out.g = t; out.b = p; break;
    case 1: out.r = q; out.g = value.v; out.b = p; break;
    case 2: out.r = p; out.g = value.v; out.b = t; break;
    case 3: out.r = p; out.g = q; out.b = value.v; break;
    case 4: out.r = t; out.g = p; out.b = value.v; break;
    default: out.r = value.v; out.g = p; out.b = q; break;
    }
    return out;
}

CCRect CCControlUtils::CCRectUnion(const CCRect& rect1, const CCRect& rect2)
{
    // The result also covers any gap between the two: spans 0..40 and 60..100 give 0..100. An
    // empty rectangle still counts through its position.
    const float minX = std::min(rect1.getMinX(), rect2.getMinX());
    const float minY = std::min(rect1.getMinY(), rect2.getMinY());
    const float maxX = std::max(rect1.getMaxX(), rect2.getMaxX());
    const float maxY = std::max(rect1.getMaxY(), rect2.getMaxY());
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace extension
}  // namespace lantern
