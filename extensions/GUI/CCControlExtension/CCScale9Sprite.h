#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCSCALE9SPRITE_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCSCALE9SPRITE_H

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "ccTypes.h"

namespace lantern {

class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;

namespace extension {

/**
 * One image drawn stretched without distorting its border: the cap insets cut it into a 3 by 3
 * grid whose corners keep their size, whose edges stretch along one axis and whose centre
 * stretches both ways. The nine parts are sprites of one batch node, the sprite's only child.
 * Zero cap insets stand for the centre third; a centre of zero width or height scales that
 * axis by 0.
 */
class CCScale9Sprite : public CCNode
{
public:
    CCScale9Sprite();
    virtual ~CCScale9Sprite();

    static CCScale9Sprite* create();
    static CCScale9Sprite* create(const char* file, CCRect rect, CCRect capInsets);
    static CCScale9Sprite* create(const char* file, CCRect rect);
    static CCScale9Sprite* create(CCRect capInsets, const char* file);
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);

    virtual CCSize getOriginalSize() { return m_originalSize; }
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    /** Sets the content size, then remembers the size as preferred. */
    virtual void setPreferredSize(CCSize size);
    virtual CCRect getCapInsets() { return m_capInsets; }
    /** Rebuilds with the new insets; the content size is kept. Nothing without an image. */
    virtual void setCapInsets(CCRect capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float value);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float value);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float value);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float value);

    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);

    /** Cuts the image rectangle of the batch node's texture into the nine parts again. */
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    /** Rebuilds on the frame with zero insets; the content size becomes the frame's. */
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual void setBlendFunc(ccBlendFunc blendFunc);
    virtual ccBlendFunc getBlendFunc();

    virtual bool init() override;
    /** Lays the parts out for the size at once. */
    virtual void setContentSize(const CCSize& size) override;

    /** A new sprite over the same image with other cap insets; null when that fails. */
    CCScale9Sprite* resizableSpriteWithCapInsets(CCRect capInsets);

    /** The batch node holding the parts (null without an image). */
    CCSpriteBatchNode* getBatchNode() { return m_scale9Image; }

protected:
    void updatePositions();
    void updateCapInset();

    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft;
    float m_insetTop;
    float m_insetRight;
    float m_insetBottom;
    bool m_spritesGenerated;
    CCRect m_spriteRect;
    bool m_spriteFrameRotated;
    CCRect m_capInsetsInternal;
    CCOwned<CCSpriteBatchNode> m_scale9Image{this};
    CCOwned<CCSprite> m_topLeft{this};
    CCOwned<CCSprite> m_top{this};
    CCOwned<CCSprite> m_topRight{this};
    CCOwned<CCSprite> m_left{this};
    CCOwned<CCSprite> m_centre{this};
    CCOwned<CCSprite> m_right{this};
    CCOwned<CCSprite> m_bottomLeft{this};
    CCOwned<CCSprite> m_bottom{this};
    CCOwned<CCSprite> m_bottomRight{this};

private:
    void releaseParts();
};

}  // namespace extension
}  // namespace lantern

#endif
