/*
 * Declares a CCSprite variant that hooks into its base at two points: the three-argument
 * initWithTexture, in which the other CCSprite initialisers end, and draw.
 */
#ifndef LANTERN_SPRITE_NODES_CCGRAYSPRITE_H
#define LANTERN_SPRITE_NODES_CCGRAYSPRITE_H

#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

/** A sprite drawn in shades of grey. */
class CCGraySprite : public CCSprite
{
public:
    static CCGraySprite* create();
    static CCGraySprite* create(const char* pszFileName);
    static CCGraySprite* create(const char* pszFileName, const CCRect& rect);
    static CCGraySprite* createWithTexture(CCTexture2D* pTexture);
    static CCGraySprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCGraySprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCGraySprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    virtual ~CCGraySprite();

    using CCSprite::initWithTexture;
    /* Declaring this overload would hide the two shorter forms, so the using line above keeps them
       callable. */
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated) override;
    virtual void draw() override;
};

NS_CC_END

#endif
