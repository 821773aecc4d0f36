#ifndef LANTERN_EXTENSIONS_FILTERS_NODES_CCFILTEREDSPRITE_H
#define LANTERN_EXTENSIONS_FILTERS_NODES_CCFILTEREDSPRITE_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "extensions/filters/filters/CCFilter.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

NS_CC_EXT_BEGIN

/** A sprite drawn through filters: a plain sprite's draw, with the filter's uniforms uploaded
 *  between putting the program in use and drawing the quad. */
class CCFilteredSprite : public CCSprite
{
public:
    CCFilteredSprite();
    virtual ~CCFilteredSprite();

    /** The filter at the index, or null. */
    virtual CCFilter* getFilter(unsigned int index = 0);
    virtual void setFilter(CCFilter* filter) = 0;
    virtual CCArray* getFilters() { return _pFilters; }
    /** Takes the filters (every element must be a filter, or nothing changes) and applies
     *  them; an array that owns this sprite is refused (logged), the filters kept. */
    virtual void setFilters(CCArray* filters);
    virtual void clearFilter() = 0;
    virtual void drawFilter() = 0;
    virtual bool updateFilters() = 0;

    virtual void draw() override;

    /** A new autoreleased texture of the size (each side cut to a whole number) holding what
     *  the nodes draw, in order, over transparent black, upright; null when the size is below
     *  one pixel or the texture cannot be made. */
    static CCTexture2D* bakeTexture(const CCSize& size, CCNode* first, CCNode* second = nullptr);

protected:
    /** The frame of that name in the sprite-frame cache; reported and null when it has none. */
    static CCSpriteFrame* frameNamed(const char* frameName);

    CCOwned<CCArray> _pFilters{this};
};

/** Draws live through one filter, whose program becomes the sprite's. */
class CCFilteredSpriteWithOne : public CCFilteredSprite
{
public:
    static CCFilteredSpriteWithOne* create();
    static CCFilteredSpriteWithOne* create(const char* fileName);
    static CCFilteredSpriteWithOne* create(const char* fileName, const CCRect& rect);
    static CCFilteredSpriteWithOne* createWithTexture(CCTexture2D* texture);
    static CCFilteredSpriteWithOne* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    /** A rotated frame is first baked into an upright texture of its own. */
    static CCFilteredSpriteWithOne* createWithSpriteFrame(CCSpriteFrame* frame);
    static CCFilteredSpriteWithOne* createWithSpriteFrameName(const char* frameName);

    /** The only filter, whatever the index. */
    virtual CCFilter* getFilter(unsigned int index = 0) override;
    virtual void setFilter(CCFilter* filter) override;
    /** Refused: this sprite takes one filter. */
    virtual void setFilters(CCArray* filters) override;
    /** Drops the filter and goes back to the plain textured program. */
    virtual void clearFilter() override;
    virtual void drawFilter() override;
    virtual bool updateFilters() override;
};

/** Bakes a chain of filters, pass by pass, into a texture it then shows like a plain sprite. */
class CCFilteredSpriteWithMulti : public CCFilteredSprite
{
public:
    static CCFilteredSpriteWithMulti* create();
    static CCFilteredSpriteWithMulti* create(const char* fileName);
    static CCFilteredSpriteWithMulti* create(const char* fileName, const CCRect& rect);
    static CCFilteredSpriteWithMulti* createWithTexture(CCTexture2D* texture);
    static CCFilteredSpriteWithMulti* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCFilteredSpriteWithMulti* createWithSpriteFrame(CCSpriteFrame* frame);
    static CCFilteredSpriteWithMulti* createWithSpriteFrameName(const char* frameName);

    CCFilteredSpriteWithMulti();
    virtual ~CCFilteredSpriteWithMulti();

    /** Refused: filters are given as an array. */
    virtual void setFilter(CCFilter* filter) override;
    /** Drops the filters and shows the unfiltered source. */
    virtual void clearFilter() override;
    virtual void drawFilter() override {}
    /** Bakes the source through every filter in order. False, with the sprite unchanged,
     *  without filters, without a source of at least one pixel, or when a pass cannot be
     *  made. */
    virtual bool updateFilters() override;

    void setTSTexture(CCTexture2D* texture);
    void setTSFrame(CCSpriteFrame* frame);
    void setTSRect(const CCRect& rect) { _tsRect = rect; }

protected:
    CCOwned<CCTexture2D> _pTSTexture{this};
    CCOwned<CCSpriteFrame> _pTSFrame{this};
    CCRect _tsRect;
};

NS_CC_EXT_END

#endif
