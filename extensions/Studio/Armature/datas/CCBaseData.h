#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCBASEDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCBASEDATA_H

#include "ccTypes.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** The pose and colour of a bone's rest pose or of a key frame. Skews are radians; a pure
 *  rotation by r is skewX = r, skewY = -r. Colour channels are ints, so that a record can hold
 *  the difference of two colours. */
class CCBaseData : public CCObject
{
public:
    static CCBaseData* create();

    CCBaseData();
    /** A new record (count 1) with the other's pose and colour. */
    CCBaseData(const CCBaseData& other);
    /** Takes the other's pose and colour; the object itself stays what it is. */
    CCBaseData& operator=(const CCBaseData& other);
    virtual ~CCBaseData();

    /** Every pose and colour field of node. */
    virtual void copy(const CCBaseData* node);
    /** This record becomes to - from; this may be either of them. With limit, skew
     *  differences are wrapped once into -pi..pi; to's tweenRotate then adds whole turns. */
    virtual void subtract(const CCBaseData* from, const CCBaseData* to, bool limit);
    virtual void setColor(const ccColor4B& color);
    /** Each channel cut to its low 8 bits. */
    virtual ccColor4B getColor();

    float x;
    float y;
    int zOrder;
    float skewX;
    float skewY;
    float scaleX;
    float scaleY;
    /** Whole turns added when tweening towards this frame. */
    float tweenRotate;

    bool hasColorInfo;
    int a;
    int r;
    int g;
    int b;

private:
    void copyFields(const CCBaseData& node);
};

NS_CC_EXT_END

#endif
