#ifndef LANTERN_SPRITE_NODES_CCSPRITEBATCHNODE_H
#define LANTERN_SPRITE_NODES_CCSPRITEBATCHNODE_H

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

class CCSprite;
class CCTextureAtlas;

#define kDefaultSpriteBatchCapacity 29

/** Draws all its sprite descendants, which share its texture, with one draw call. */
class CCSpriteBatchNode : public CCNode, public CCTextureProtocol
{
public:
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* tex, unsigned int capacity);
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* tex);
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity);
    static CCSpriteBatchNode* create(const char* fileImage);

    CCSpriteBatchNode();
    virtual ~CCSpriteBatchNode();

    bool initWithTexture(CCTexture2D* tex, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);
    virtual bool init() override;

    virtual CCTexture2D* getTexture() override;
    virtual void setTexture(CCTexture2D* texture) override;
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    virtual ccBlendFunc getBlendFunc() override { return m_blendFunc; }

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* textureAtlas);
    CCArray* getDescendants() { return m_pobDescendants; }

    virtual void addChild(CCNode* child) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeChildAtIndex(unsigned int index, bool doCleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void reorderChild(CCNode* child, int zOrder) override;
    virtual void sortAllChildren() override;
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }

    virtual void visit() override;
    virtual void draw() override;

    /** Places the sprite and its subtree in the atlas; false, with nothing of it placed, when the
     *  atlas cannot grow. */
    bool appendChild(CCSprite* sprite);
    void removeSpriteFromAtlas(CCSprite* sprite);

    void insertChild(CCSprite* child, unsigned int index);
    unsigned int atlasIndexForChild(CCSprite* sprite, int z);
    unsigned int highestAtlasIndexInChild(CCSprite* sprite);
    unsigned int lowestAtlasIndexInChild(CCSprite* sprite);
    unsigned int rebuildIndexInOrder(CCSprite* parent, unsigned int index);

    void insertQuadFromSprite(CCSprite* sprite, unsigned int index);
    void updateQuadFromSprite(CCSprite* sprite, unsigned int index);
    CCSpriteBatchNode* addSpriteWithoutQuad(CCSprite* child, unsigned int z, int aTag);

    /** Why a subtree cannot join a batch on the texture of GL name `name`, or null when it can.
     *  The node itself is refused with the two messages given, its descendants with the
     *  sprite's own messages. */
    static const char* refusalForSubtree(CCNode* node, GLuint name, const char* notSprite,
                                         const char* otherTexture);

protected:
    void updateBlendFunc();
    /** Grows the atlas by a third; false (reported) when it cannot grow. */
    bool increaseAtlasCapacity();
    /** Grows the atlas until `index` is inside it and a quad can be added; false on failure. */
    bool makeRoomFor(unsigned int index);
    void updateAtlasIndex(CCSprite* sprite, int* curIndex);
    void placeAt(CCSprite* sprite, int* curIndex);
    void swap(int oldIndex, int newIndex);

    CCOwned<CCTextureAtlas> m_pobTextureAtlas{this};
    ccBlendFunc m_blendFunc;
    CCOwned<CCArray> m_pobDescendants{this};
};

NS_CC_END

#endif
