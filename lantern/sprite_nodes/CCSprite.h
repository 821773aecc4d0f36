/*
 * Declares the sprite node, which holds a texture, a rectangle of it and the quad made from them.
 * The rectangle, flips, trim offset and colour feed m_sQuad, which the sprite draws itself or
 * copies into a batch node's atlas. The batch pointer decides which: when it is set, changes go
 * through dirty flags and updateTransform, and draw must not be called. Several setters are
 * virtual and call one another, so an override also affects initialisation.
 */
#ifndef LANTERN_SPRITE_NODES_CCSPRITE_H
#define LANTERN_SPRITE_NODES_CCSPRITE_H

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCWeakRef.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

class CCTexture2D;
class CCTextureAtlas;
class CCSpriteBatchNode;
class CCSpriteFrame;

/** Atlas index of a sprite that has no quad in an atlas. */
#define CCSpriteIndexNotInitialized 0xffffffff

/** A textured, coloured quad cut from a rectangle of a texture; drawn alone or by a batch node. */
class CCSprite : public CCNode, public CCTextureProtocol
{
public:
    static CCSprite* create();
    static CCSprite* create(const char* pszFileName);
    static CCSprite* create(const char* pszFileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* pTexture);
    static CCSprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    CCSprite();
    virtual ~CCSprite();

    virtual bool init() override;
    virtual bool initWithTexture(CCTexture2D* pTexture);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    // The other initialisers end here, so a subclass that overrides this form takes part in all of
    // them.
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const CCRect& rect);

    virtual void setTexture(CCTexture2D* texture) override;
    virtual CCTexture2D* getTexture() override { return m_pobTexture; }
    // Lasts only until setTexture takes a different texture, which picks the blend function
    // afresh; set a custom one afterwards.
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    virtual ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    virtual CCSpriteBatchNode* getBatchNode();
    virtual void setBatchNode(CCSpriteBatchNode* pobSpriteBatchNode);

    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    // Called by setTextureRect before the texture coordinates and offset are computed. An override
    // must still store m_obRect, as both quad size and offset are read from it.
    virtual void setVertexRect(const CCRect& rect) { m_obRect = rect; }

    virtual void setDisplayFrame(CCSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(CCSpriteFrame* pFrame);
    virtual CCSpriteFrame* displayFrame();
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    /** The frame of that name in the frame cache; a missing one is reported and gives null. */
    static CCSpriteFrame* namedFrame(const char* pszSpriteFrameName);

    virtual bool isDirty() { return m_bDirty; }
    virtual void setDirty(bool bDirty) { m_bDirty = bDirty; }

    virtual void setVertexZ(float fVertexZ) override;
    virtual void setScaleX(float fScaleX) override;
    virtual void setScaleY(float fScaleY) override;
    virtual void setScale(float fScale) override;
    using CCNode::setScale;
    virtual void setPosition(const CCPoint& pos) override;
    using CCNode::setPosition;
    virtual void setSkewX(float sx) override;
    virtual void setSkewY(float sy) override;
    virtual void setAnchorPoint(const CCPoint& anchor) override;
    virtual void setVisible(bool bVisible) override;
    virtual void setRotation(float fRotation) override;
    virtual void setRotationX(float fRotationX) override;
    virtual void setRotationY(float fRotationY) override;
    virtual void ignoreAnchorPointForPosition(bool value) override;

    virtual void addChild(CCNode* pChild) override;
    virtual void addChild(CCNode* pChild, int zOrder) override;
    virtual void addChild(CCNode* pChild, int zOrder, int tag) override;
    virtual void removeChild(CCNode* pChild, bool bCleanup) override;
    using CCNode::removeChild;
    virtual void removeAllChildrenWithCleanup(bool bCleanup) override;
    using CCNode::removeAllChildrenWithCleanup;
    virtual void reorderChild(CCNode* pChild, int zOrder) override;
    virtual void sortAllChildren() override;
    // Keeps the rule that sortAllChildren relies on: when a batched sprite needs sorting, the
    // sprites above it are marked too.
    virtual void setReorderChildDirtyRecursively();

    virtual void draw() override;
    virtual void updateTransform() override;

    virtual void setColor(const ccColor3B& color3) override;
    virtual void setOpacity(uint8_t opacity) override;
    virtual void setOpacityModifyRGB(bool modify) override;
    virtual bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }
    virtual void updateDisplayedColor(const ccColor3B& parentColor) override;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) override;

    bool isFlipX() { return m_bFlipX; }
    void setFlipX(bool bFlipX);
    bool isFlipY() { return m_bFlipY; }
    void setFlipY(bool bFlipY);
    bool isTextureRectRotated() { return m_bRectRotated; }
    unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    // Only records the slot number; no quad is moved or uploaded.
    void setAtlasIndex(unsigned int uAtlasIndex) { m_uAtlasIndex = uAtlasIndex; }
    const CCRect& getTextureRect() { return m_obRect; }
    const CCPoint& getOffsetPosition() { return m_obOffsetPosition; }
    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas.get(); }
    void setTextureAtlas(CCTextureAtlas* pobTextureAtlas);
    // Returns a copy, so changing it does not affect the sprite.
    ccV3F_C4B_T2F_Quad getQuad() { return m_sQuad; }

protected:
    virtual void setTextureCoords(CCRect rect);
    virtual void setDirtyRecursively(bool bValue);
    virtual void updateBlendFunc();
    void updateColor();
    /** Hands the colour of a batched sprite's quad to its atlas. */
    void updateBatchedQuad();
    /** Binds the texture and draws the quad from client memory. */
    void drawQuad();
    /** Marks a batched sprite (and its sprite children) for a new quad. */
    void markDirtyForBatch();
    CCTexture2D* textureForCoords();

    // Weak, both: the batch node that draws the sprite and its atlas, which a script can free
    // while the sprite lives on (the sprite then draws alone).
    CCWeakRef<CCTextureAtlas> m_pobTextureAtlas;
    // Slot of this sprite's quad in the atlas. Until it is assigned, uploads are skipped.
    unsigned int m_uAtlasIndex;
    CCWeakRef<CCSpriteBatchNode> m_pobBatchNode;
    // The quad no longer matches the sprite's state; updateTransform rebuilds it and clears this.
    bool m_bDirty;
    // Set when the sprite's children have been marked along with it, which saves repeating the
    // walk before the next update.
    bool m_bRecursiveDirty;
    // Tells the dirty walk whether to look for children. Removing the last child singly leaves it
    // true, so it is a hint and not a count.
    bool m_bHasChildren;
    // Result of the last batched update: this sprite or a sprite above it is invisible. Children
    // read it from their parent.
    bool m_bShouldBeHidden;
    // Maps local points to batch space. It is current only after updateTransform and is the base
    // for the children's matrices.
    CCAffineTransform m_transformToBatch;
    ccBlendFunc m_sBlendFunc;
    // Used when the sprite draws alone; while batched, the atlas's texture supplies the
    // coordinates.
    CCOwned<CCTexture2D> m_pobTexture{this};
    // Visible area in points, with width and height as seen upright even if the frame is stored
    // rotated.
    CCRect m_obRect;
    bool m_bRectRotated;
    // Lower left corner of the quad inside the content area, derived in setTextureRect with the
    // flips applied.
    CCPoint m_obOffsetPosition;
    // Trim offset as the frame gave it, without flips, so that flipping twice returns to the same
    // place.
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    // Corners are in local space for a sprite drawn alone and in batch space after a batched
    // update; setBatchNode(nullptr) restores the local ones.
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bFlipX;
    bool m_bFlipY;
};

NS_CC_END

#endif
