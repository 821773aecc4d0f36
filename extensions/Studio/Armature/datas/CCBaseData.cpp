/*
 * Holds a pose with colour and the arithmetic that tweening needs on it. Copying goes through
 * copyFields, so construction, assignment and copy transfer the same fields, and a field added to
 * the class must be added there too. subtract turns a node into the difference of two others,
 * after which it holds offsets and not a pose.
 */
#include "extensions/Studio/Armature/datas/CCBaseData.h"

#include <cmath>
#include <cstdint>

NS_CC_EXT_BEGIN

namespace {

const float kTwoPi = 6.2831855f;

/** to - from of two channels, wrapped rather than overflowing. */
int channelDifference(int to, int from)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(to) - from));
}

// Shifts by a single turn: 4 becomes about -2.28, but 10 only comes down to about 3.72.
float wrapOnce(float skew)
{
    if (skew > M_PI)
    {
        skew -= kTwoPi;
    }
    if (skew < -M_PI)
    {
        skew += kTwoPi;
    }
    return skew;
}

}  // namespace

CCBaseData* CCBaseData::create()
{
    CCBaseData* pData = new CCBaseData();
    pData->autorelease();
    return pData;
}

CCBaseData::CCBaseData()
    : x(0)
    , y(0)
    , zOrder(0)
    , skewX(0)
    , skewY(0)
    , scaleX(1)
    , scaleY(1)
    , tweenRotate(0)
    , hasColorInfo(false)
    , a(255)
    , r(255)
    , g(255)
    , b(255)
{
}

// The base is built fresh, so the copy does not take over the source's CCObject state, such as its
// reference count.
CCBaseData::CCBaseData(const CCBaseData& other) : CCObject()
{
    copyFields(other);
}

CCBaseData& CCBaseData::operator=(const CCBaseData& other)
{
    copyFields(other);
    return *this;
}

CCBaseData::~CCBaseData()
{
}

void CCBaseData::copyFields(const CCBaseData& node)
{
    x = node.x;
    y = node.y;
    zOrder = node.zOrder;

    scaleX = node.scaleX;
    scaleY = node.scaleY;
    skewX = node.skewX;
    skewY = node.skewY;

    tweenRotate = node.tweenRotate;

    hasColorInfo = node.hasColorInfo;
    r = node.r;
    g = node.g;
    b = node.b;
    a = node.a;
}

void CCBaseData::copy(const CCBaseData* node)
{
    copyFields(*node);
}

void CCBaseData::subtract(const CCBaseData* from, const CCBaseData* to, bool limit)
{
    // Each field reads both sides before it is written, so this may be from or to.
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    if (hasColorInfo || from->hasColorInfo || to->hasColorInfo)
    {
        a = channelDifference(to->a, from->a);
        r = channelDifference(to->r, from->r);
        g = channelDifference(to->g, from->g);
        b = channelDifference(to->b, from->b);
        hasColorInfo = true;
    }
    else
    {
        // Zero, not 255: these are differences, not colours.
        a = r = g = b = 0;
        hasColorInfo = false;
    }

    if (limit)
    {
        skewX = wrapOnce(skewX);
        skewY = wrapOnce(skewY);
    }

    if (to->tweenRotate != 0)
    {
        // Added after the limit, which would otherwise take a turn off again: tweenRotate 1 adds
        // about 6.28 to skewX and takes it from skewY.
        const double turns = to->tweenRotate * M_PI * 2;
        skewX = static_cast<float>(skewX + turns);
        skewY = static_cast<float>(skewY - turns);
    }
}

void CCBaseData::setColor(const ccColor4B& color)
{
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

ccColor4B CCBaseData::getColor()
{
    // Each cast keeps the low 8 bits: 300 becomes 44.
    return ccc4(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a));
}

NS_CC_EXT_END
