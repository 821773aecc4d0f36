#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCMASKFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCMASKFILTER_H

#include "cocoa/CCString.h"
#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Bakes the sprite's own image, multiplied by a mask's alpha, into a new texture of the
 *  sprite; no program of its own, so the sprite keeps the one it has. */
class CCMaskFilter : public CCFilter
{
public:
    /** The mask from an image file. */
    static CCMaskFilter* create();
    static CCMaskFilter* create(CCString* maskImage);
    /** The mask from a frame of the sprite-frame cache. */
    static CCMaskFilter* createWithSpriteFrameName(CCString* maskFrameName);

    CCMaskFilter();
    virtual ~CCMaskFilter();

    void setParameter(CCString* maskName);
    void setIsSpriteFrame(bool isSpriteFrame) { _isSpriteFrame = isSpriteFrame; }
    /** Replaces the sprite's texture with its image (its texture rectangle) masked; leaves
     *  the sprite as it is when the mask or the composite cannot be made. */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    CCOwned<CCString> _pMaskName{this};
    bool _isSpriteFrame;
};

NS_CC_EXT_END

#endif
