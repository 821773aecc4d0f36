/*
 * Applies a mask by baking, not by a shader: when a sprite takes the filter, initSprite draws the
 * mask and then the sprite's image into one offscreen texture and gives that to the sprite.
 * Changing the mask name later has no effect on a sprite until it takes the filter again.
 */
#include "extensions/filters/filters/CCMaskFilter.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/filters/nodes/CCFilteredSprite.h"

NS_CC_EXT_BEGIN

CCMaskFilter::CCMaskFilter() : _isSpriteFrame(false)
{
}

CCMaskFilter::~CCMaskFilter() {}

CCMaskFilter* CCMaskFilter::create()
{
    return createFilter<CCMaskFilter>(false);
}

CCMaskFilter* CCMaskFilter::create(CCString* maskImage)
{
    CCMaskFilter* filter = create();
    filter->setParameter(maskImage);
    filter->setIsSpriteFrame(false);
    return filter;
}

CCMaskFilter* CCMaskFilter::createWithSpriteFrameName(CCString* maskFrameName)
{
    CCMaskFilter* filter = create();
    filter->setParameter(maskFrameName);
    filter->setIsSpriteFrame(true);
    return filter;
}

void CCMaskFilter::setParameter(CCString* maskName)
{
    _pMaskName.set(this, maskName, "CCMaskFilter::setParameter");
}

void CCMaskFilter::initSprite(CCFilteredSprite* sprite)
{
    if (!_pMaskName || !sprite->getTexture())
        return;
    CCSprite* mask = _isSpriteFrame ? CCSprite::createWithSpriteFrameName(_pMaskName->getCString())
                                    : CCSprite::create(_pMaskName->getCString());
    if (!mask)
        return;
    mask->setAnchorPoint(CCPoint(0, 0));
    mask->setPosition(CCPoint(0, 0));
    // Copies the mask unblended, so the target's alpha is exactly the mask's when the image is
    // drawn.
    mask->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO});

    // The sprite's own image: its texture rectangle, drawn upright.
    CCSprite* image = ccCreateIfInit<CCSprite>([&](CCSprite* p) {
        return p->initWithTexture(sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
    });
    if (!image)
    {
        return;
    }
    image->setAnchorPoint(CCPoint(0, 0));
    image->setPosition(CCPoint(0, 0));
    // Scales the image by the alpha already in the target: a channel of 0.8 under a mask alpha of
    // 0.5 becomes 0.4.
    image->setBlendFunc(ccBlendFunc{GL_DST_ALPHA, GL_ZERO});

    const CCSize size = image->getContentSize();
    CCTexture2D* composite = CCFilteredSprite::bakeTexture(size, mask, image);
    if (!composite)
        return;
    sprite->setTexture(composite);
    // The old rectangle referred to the old texture; the composite holds just this image, so all
    // of it is shown.
    sprite->setTextureRect(CCRect(0, 0, composite->getContentSize().width, composite->getContentSize().height));
}

NS_CC_EXT_END
