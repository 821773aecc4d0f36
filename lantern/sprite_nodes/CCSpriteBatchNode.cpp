/*
 * Keeps a tree of sprites together with one texture atlas, so that the tree is drawn as the
 * atlas's quads in one go. For sprites that come in through addChild(), the flat descendant list
 * and the atlas run in parallel: entry i of both belongs to the sprite whose atlas index is i.
 * Adding and removing edits both at once, while a change of z order only shows in the atlas after
 * sortAllChildren(), which visit() runs before draw(). The quad methods near the end work on the
 * atlas or the descendant list alone. An init has to make the atlas and the lists before sprites
 * are added.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "effects/CCGridBase.h"
#include "math/gl_matrix.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/data_support/ccCArray.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* tex, unsigned int capacity)
{
    return ccCreateIfInit<CCSpriteBatchNode>([&](CCSpriteBatchNode* batchNode) { return batchNode->initWithTexture(tex, capacity); });
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* tex)
{
    return createWithTexture(tex, kDefaultSpriteBatchCapacity);
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    return ccCreateIfInit<CCSpriteBatchNode>([&](CCSpriteBatchNode* batchNode) { return batchNode->initWithFile(fileImage, capacity); });
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage)
{
    return create(fileImage, kDefaultSpriteBatchCapacity);
}

// Sets only the blend function. The atlas and the descendant list stay empty until an init, which
// is why getTexture() and draw() test for a missing atlas.
CCSpriteBatchNode::CCSpriteBatchNode()
    : m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
{
}

CCSpriteBatchNode::~CCSpriteBatchNode()
{
    m_pobTextureAtlas.reset();
    m_pobDescendants.reset();
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* tex, unsigned int capacity)
{
    CCAssertOrReturn(tex != nullptr, "CCSpriteBatchNode::initWithTexture() - invalid tex", false);
    // init() relies on this by passing 0, which turns into the default of 29.
    if (capacity == 0) {
        capacity = kDefaultSpriteBatchCapacity;
    }
    // An atlas that cannot be made (a capacity past its limit, no memory) fails the init and
    // leaves the node as it was.
    CCTextureAtlas* atlas = ccNewIfInit<CCTextureAtlas>([&](CCTextureAtlas* p) { return p->initWithTexture(tex, capacity); });
    if (!atlas) {
        CCLog("lantern: CCSpriteBatchNode: no texture atlas of capacity %u", capacity);
        return false;
    }
    // The pair for premultiplied alpha goes in first, because updateBlendFunc() replaces it only
    // for a texture without premultiplied alpha. That call must follow the adoption of the atlas,
    // since it asks the atlas for the texture.
    m_blendFunc.src = GL_ONE;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_pobTextureAtlas.adopt(this, atlas, "CCSpriteBatchNode::initWithTexture");
    updateBlendFunc();

    // The child array and the descendant list get the atlas's capacity up front, so that filling
    // the batch to that number does not regrow them.
    CC_SAFE_RELEASE(m_pChildren);
    m_pChildren = new CCArray();
    m_pChildren->initWithCapacity(capacity);
    m_pobDescendants.adopt(this, new CCArray(), "CCSpriteBatchNode::initWithTexture");
    m_pobDescendants->initWithCapacity(capacity);

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity)
{
    // A null name and an image that cannot be loaded both become a null texture, so
    // initWithTexture() refuses them in one place.
    CCTexture2D* texture = fileImage ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    return initWithTexture(texture, capacity);
}

bool CCSpriteBatchNode::init()
{
    // The new texture is autoreleased: it lives past the current pool only through the reference
    // the atlas takes.
    CCTexture2D* texture = new CCTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

CCTexture2D* CCSpriteBatchNode::getTexture()
{
    return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture)
{
    // The atlas has to get the texture before updateBlendFunc() runs, which reads it back from
    // there.
    m_pobTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* textureAtlas)
{
    // Only the atlas is exchanged. The descendants keep their atlas indices, so the caller has to
    // supply quads that match them.
    m_pobTextureAtlas.set(this, textureAtlas, "CCSpriteBatchNode::setTextureAtlas");
}

void CCSpriteBatchNode::updateBlendFunc()
{
    CCTexture2D* texture = getTexture();
    // Colours not yet multiplied by their alpha need GL_SRC_ALPHA to be weighted while blending. A
    // missing texture is treated the same way, and a premultiplied one leaves m_blendFunc as it
    // is.
    if (!texture || !texture->hasPremultipliedAlpha()) {
        m_blendFunc.src = GL_SRC_ALPHA;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

// ---- children

const char* CCSpriteBatchNode::refusalForSubtree(CCNode* node, GLuint name, const char* notSprite,
                                                 const char* otherTexture)
{
    // The walk goes depth first and stops at the first refusal, whose message is handed up through
    // the recursion. The cast comes first because the texture can be asked only of a sprite.
    CCSprite* sprite = dynamic_cast<CCSprite*>(node);
    if (!sprite) {
        return notSprite;
    }
    // Textures are compared by GL name, not by pointer, so two texture objects with the same GL
    // name match. A sprite without a texture is refused even when the name looked for is 0.
    if (!sprite->getTexture() || sprite->getTexture()->getName() != name) {
        return otherTexture;
    }
    CCArray* children = node->getChildren();
    if (children) {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(children, child)
        {
            const char* refusal = refusalForSubtree(
                static_cast<CCNode*>(child), name,
                "CCSprite only supports CCSprites as children when using CCSpriteBatchNode",
                "CCSprite is not using the same texture id");
            if (refusal) {
                return refusal;
            }
        }
    }
    return nullptr;
}

// The two short overloads are declared again because any addChild in this class hides all of
// CCNode's overloads by name.
void CCSpriteBatchNode::addChild(CCNode* child)
{
    CCNode::addChild(child);
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder)
{
    CCNode::addChild(child, zOrder);
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(child != nullptr, "child should not be null");
    CCAssertOrReturn(child->getParent() == nullptr, "child already added. It can't be added again");
    // The whole subtree is checked before anything changes.
    const char* refusal = refusalForSubtree(child, getTexture() ? getTexture()->getName() : 0,
                                            "CCSpriteBatchNode only supports CCSprites as children",
                                            "CCSprite is not using the same texture id");
    CCAssertOrReturn(refusal == nullptr, refusal);
    CCNode::addChild(child, zOrder, tag);
    // The cast needs no test, since refusalForSubtree() has turned away anything but sprites. On
    // failure CCNode's removeChild() is enough, as appendChild() has already taken the subtree out
    // of the atlas.
    if (!appendChild(static_cast<CCSprite*>(child))) {
        // Out of the atlas it must not stay a child either: sorting would place it at no index.
        CCNode::removeChild(child, false);
    }
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder)
{
    CCAssertOrReturn(child != nullptr, "the child should not be null");
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(child), "Child doesn't belong to Sprite");
    if (zOrder == child->getZOrder()) {
        return;
    }
    // No quad moves here. The new order reaches the atlas when sortAllChildren() next runs with
    // the dirty flag set.
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(child),
                     "sprite batch node should contain the child");
    // The atlas is cleared first, while the child array still holds a reference. After
    // CCNode::removeChild() the sprite could be gone, and its own children are still needed for
    // the walk.
    removeSpriteFromAtlas(static_cast<CCSprite*>(child));
    CCNode::removeChild(child, cleanup);
}

// The index counts direct children, not atlas positions. Going through removeChild() takes the
// quads and descendant entries of the whole subtree along.
void CCSpriteBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup)
{
    removeChild(static_cast<CCNode*>(m_pChildren->objectAtIndex(index)), doCleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    CCObject* object = nullptr;
    // All descendants are detached here, not just the direct children, and it has to happen while
    // the list still keeps them alive. Afterwards children, descendants and quads are emptied
    // together, so that no index is left pointing at a removed quad.
    CCARRAY_FOREACH(m_pobDescendants, object)
    {
        static_cast<CCSprite*>(object)->setBatchNode(nullptr);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    if (m_pChildren && m_pChildren->count() > 0) {
        CCObject* child = nullptr;
        // Sorting needs two passes: updateAtlasIndex() reads each sprite's children in list order,
        // so those lists must be in z order before any index is given out.
        CCARRAY_FOREACH(m_pChildren, child)
        {
            static_cast<CCSprite*>(child)->sortAllChildren();
        }
        // One counter runs through all subtrees, so the indices follow the drawing order from 0
        // upwards without gaps.
        int index = 0;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            updateAtlasIndex(static_cast<CCSprite*>(child), &index);
        }
    }
    m_bReorderChildDirty = false;
}

// Gives the sprite the next index and moves its quad and list entry there. Positions below
// *curIndex are already final, so the swap only displaces a sprite whose turn is still to come.
// With a sprite at 3 and *curIndex at 1, entries 1 and 3 change places, the displaced sprite
// records 3, and the counter goes to 2.
void CCSpriteBatchNode::placeAt(CCSprite* sprite, int* curIndex)
{
    const unsigned int oldIndex = sprite->getAtlasIndex();
    sprite->setAtlasIndex(*curIndex);
    sprite->setOrderOfArrival(0);
    if (oldIndex != (unsigned int)*curIndex) {
        swap(oldIndex, *curIndex);
    }
    (*curIndex)++;
}

// Numbers a subtree in drawing order: children with negative z, then the sprite, then the other
// children. For children with z -1, 0 and 2 and *curIndex at 5, the first child gets 5, the sprite
// 6, and the others 7 and 8.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, int* curIndex)
{
    CCArray* children = sprite->getChildren();
    const unsigned int count = children ? children->count() : 0;
    if (count == 0) {
        placeAt(sprite, curIndex);
        return;
    }
    bool placed = false;
    // The children are sorted, so the first one alone tells whether any lies behind the sprite.
    if (static_cast<CCNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        placeAt(sprite, curIndex);
        placed = true;
    }
    CCObject* object = nullptr;
    CCARRAY_FOREACH(children, object)
    {
        CCSprite* child = static_cast<CCSprite*>(object);
        if (!placed && child->getZOrder() >= 0) {
            placeAt(sprite, curIndex);
            placed = true;
        }
        updateAtlasIndex(child, curIndex);
    }
    // Every child had a negative z, so the sprite comes last and is drawn over them.
    if (!placed) {
        placeAt(sprite, curIndex);
    }
}

// Exchanges list entry and quad together, which keeps the two arrays parallel. Only the sprite
// moved to oldIndex is told its new index here; placeAt() has already set the other one's.
void CCSpriteBatchNode::swap(int oldIndex, int newIndex)
{
    CCObject** x = m_pobDescendants->data->arr;
    ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();

    CCObject* tempItem = x[oldIndex];
    ccV3F_C4B_T2F_Quad tempItemQuad = quads[oldIndex];

    static_cast<CCSprite*>(x[newIndex])->setAtlasIndex(oldIndex);
    x[oldIndex] = x[newIndex];
    quads[oldIndex] = quads[newIndex];
    x[newIndex] = tempItem;
    quads[newIndex] = tempItemQuad;
}

// ---- atlas

bool CCSpriteBatchNode::increaseAtlasCapacity()
{
    // The capacity of 29 grows to 30 * 4 / 3 = 40. Adding 1 before the scaling lets even small
    // capacities grow in integer arithmetic: 0 gives 1, and 1 gives 2.
    const unsigned int quantity = (m_pobTextureAtlas->getCapacity() + 1) * 4 / 3;
    CCLogDebug("lantern: CCSpriteBatchNode: resizing TextureAtlas capacity from [%lu] to [%lu].",
          (unsigned long)m_pobTextureAtlas->getCapacity(), (unsigned long)quantity);
    if (!m_pobTextureAtlas->resizeCapacity(quantity)) {
        CCLog("%s : %s", "increaseAtlasCapacity", "lantern: WARNING: Not enough memory to resize the atlas");
        CCAssertOrReturn(false, "Not enough memory to resize the atlas", false);
    }
    return true;
}

bool CCSpriteBatchNode::makeRoomFor(unsigned int index)
{
    // Both conditions are needed: the index must lie inside the atlas, and one quad must still be
    // free. For index 45 a capacity of 29 grows to 40 and then to 54. An increase that fails ends
    // the loop.
    while (index >= m_pobTextureAtlas->getCapacity()
           || m_pobTextureAtlas->getCapacity() == m_pobTextureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity()) {
            return false;
        }
    }
    return true;
}

bool CCSpriteBatchNode::appendChild(CCSprite* sprite)
{
    // The sprite goes to the end of the atlas whatever its z, so the order has to be put right by
    // a later sort.
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    // The number of quads is also the first free position, the one the new quad will take.
    if (!makeRoomFor(m_pobTextureAtlas->getTotalQuads())) {
        // No quad can be placed: the sprite stays out of the atlas.
        sprite->setBatchNode(nullptr);
        return false;
    }
    m_pobDescendants->addObject(sprite);
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);

    CCArray* children = sprite->getChildren();
    if (children) {
        CCObject* child = nullptr;
        // Children are appended behind their parent even when their z is negative. With the parent
        // at 5, a first child with z -1 gets 6, and the sort later exchanges the two.
        CCARRAY_FOREACH(children, child)
        {
            if (!appendChild(static_cast<CCSprite*>(child))) {
                // The part of the subtree already placed leaves the atlas again.
                removeSpriteFromAtlas(sprite);
                return false;
            }
        }
    }
    return true;
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite)
{
    // This test has to come before the batch node is cleared below, or it could not tell that the
    // sprite has a quad here.
    if (sprite->getBatchNode() == this && sprite->getAtlasIndex() != CCSpriteIndexNotInitialized) {
        m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    }
    sprite->setBatchNode(nullptr);

    const unsigned int index = m_pobDescendants->indexOfObject(sprite);
    if (index != kCCIndexNotFound) {
        m_pobDescendants->removeObjectAtIndex(index);
        const unsigned int count = m_pobDescendants->count();
        // Removing the entry closes the gap, so the sprites behind it move down by one. If index 2
        // of five goes, the sprites at 3 and 4 become 2 and 3.
        for (unsigned int i = index; i < count; ++i) {
            CCSprite* s = static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i));
            s->setAtlasIndex(s->getAtlasIndex() - 1);
        }
    }

    CCArray* children = sprite->getChildren();
    if (children) {
        CCObject* child = nullptr;
        // Each recursive call looks up its sprite's position afresh, because the removals before
        // it have shifted the list.
        CCARRAY_FOREACH(children, child)
        {
            if (CCSprite* s = dynamic_cast<CCSprite*>(child)) {
                removeSpriteFromAtlas(s);
            }
        }
    }
}

void CCSpriteBatchNode::insertChild(CCSprite* sprite, unsigned int index)
{
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity() && !increaseAtlasCapacity()) {
        return;
    }
    // An index equal to the number of quads appends; anything larger would leave a gap in the
    // atlas and is ignored.
    if (index > m_pobTextureAtlas->getTotalQuads()) {
        return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);

    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    m_pobDescendants->insertObject(sprite, index);

    const unsigned int count = m_pobDescendants->count();
    // The sprites behind the new entry were pushed up by one. After an insert at 2, the former 2
    // and 3 stand at 3 and 4 and must record that.
    for (unsigned int i = index + 1; i < count; ++i) {
        CCSprite* s = static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i));
        s->setAtlasIndex(s->getAtlasIndex() + 1);
    }

    CCArray* children = sprite->getChildren();
    if (children) {
        CCObject* object = nullptr;
        CCARRAY_FOREACH(children, object)
        {
            CCSprite* child = static_cast<CCSprite*>(object);
            // The child's place is worked out from the indices of its parent and its previous
            // sibling, so both must already be in the atlas. That is why the parent goes in first
            // and the children follow in list order.
            insertChild(child, atlasIndexForChild(child, child->getZOrder()));
        }
    }
}

// Follows the last child down to a sprite without children. With sorted lists and a last child of
// z 0 or more at each level, that is the sprite drawn last in the subtree.
unsigned int CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite)
{
    CCArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        return sprite->getAtlasIndex();
    }
    return highestAtlasIndexInChild(static_cast<CCSprite*>(children->lastObject()));
}

// The same walk along the first children. It arrives at the sprite drawn first when the first
// child at each level has a negative z.
unsigned int CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite)
{
    CCArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        return sprite->getAtlasIndex();
    }
    return lowestAtlasIndexInChild(static_cast<CCSprite*>(children->objectAtIndex(0)));
}

// Works out where a sprite belongs from its place among its siblings, so it must already be in its
// parent's child list, and the siblings before it must have valid indices.
unsigned int CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int nZ)
{
    CCNode* parent = sprite->getParent();
    CCArray* siblings = parent ? parent->getChildren() : nullptr;
    const unsigned int childIndex = siblings ? siblings->indexOfObject(sprite) : 0;
    const bool ignoreParent = parent == this;
    CCSprite* previous = nullptr;
    if (childIndex > 0 && childIndex != kCCIndexNotFound) {
        previous = static_cast<CCSprite*>(siblings->objectAtIndex(childIndex - 1));
    }
    if (ignoreParent) {
        // A direct child of the batch has no parent quad to consider: it follows the whole subtree
        // of its previous sibling. If that subtree ends at index 6, the answer is 7.
        return childIndex == 0 ? 0 : highestAtlasIndexInChild(previous) + 1;
    }
    CCSprite* parentSprite = static_cast<CCSprite*>(parent);
    if (childIndex == 0) {
        // With the parent at 4, a first child of negative z takes 4 and pushes the parent up,
        // while one of z 0 or more takes 5.
        return nZ < 0 ? parentSprite->getAtlasIndex() : parentSprite->getAtlasIndex() + 1;
    }
    // Both siblings lie on the same side of the parent, so the sprite simply follows the previous
    // subtree.
    if ((previous->getZOrder() < 0 && nZ < 0) || (previous->getZOrder() >= 0 && nZ >= 0)) {
        return highestAtlasIndexInChild(previous) + 1;
    }
    // With sorted siblings this is the first child in front of the parent, after one behind it, so
    // it comes directly after the parent's quad.
    return parentSprite->getAtlasIndex() + 1;
}

// Only numbers the sprites, in the same order as updateAtlasIndex(), and moves neither quads nor
// list entries. The return value is the next free index, which each recursive call passes on.
unsigned int CCSpriteBatchNode::rebuildIndexInOrder(CCSprite* parent, unsigned int index)
{
    CCArray* children = parent->getChildren();
    CCObject* object = nullptr;
    if (children) {
        CCARRAY_FOREACH(children, object)
        {
            CCSprite* child = static_cast<CCSprite*>(object);
            if (child->getZOrder() < 0) {
                index = rebuildIndexInOrder(child, index);
            }
        }
    }
    // The batch node itself has no quad, so it must not use up an index when it is the root of the
    // walk.
    if (!parent->isEqual(this)) {
        parent->setAtlasIndex(index);
        index++;
    }
    if (children) {
        CCARRAY_FOREACH(children, object)
        {
            CCSprite* child = static_cast<CCSprite*>(object);
            if (child->getZOrder() >= 0) {
                index = rebuildIndexInOrder(child, index);
            }
        }
    }
    return index;
}

// Gives the sprite a quad without making it a child or a descendant. As draw() refreshes only
// children, the transform has to be updated here at once.
void CCSpriteBatchNode::insertQuadFromSprite(CCSprite* sprite, unsigned int index)
{
    CCAssertOrReturn(sprite != nullptr, "Argument must be non-NULL");
    CCAssertOrReturn(dynamic_cast<CCSprite*>(static_cast<CCNode*>(sprite)) != nullptr,
                     "CCSpriteBatchNode only supports CCSprites as children");
    if (!makeRoomFor(index)) {
        return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

void CCSpriteBatchNode::updateQuadFromSprite(CCSprite* sprite, unsigned int index)
{
    CCAssertOrReturn(sprite != nullptr, "Argument must be non-nil");
    CCAssertOrReturn(dynamic_cast<CCSprite*>(static_cast<CCNode*>(sprite)) != nullptr,
                     "CCSpriteBatchNode only supports CCSprites as children");
    if (!makeRoomFor(index)) {
        return;
    }
    // Unlike insertQuadFromSprite(), this adds no quad. The sprite is pointed at the existing
    // position and marked dirty, so that updateTransform() writes its data there.
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

CCSpriteBatchNode* CCSpriteBatchNode::addSpriteWithoutQuad(CCSprite* child, unsigned int z, int aTag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-NULL", nullptr);
    CCAssertOrReturn(dynamic_cast<CCSprite*>(static_cast<CCNode*>(child)) != nullptr,
                     "CCSpriteBatchNode only supports CCSprites as children", nullptr);
    // z serves both as the atlas index and as the z order.
    child->setAtlasIndex(z);
    unsigned int i = 0;
    const unsigned int count = m_pobDescendants->count();
    // Keeps the list ordered by atlas index, which may have gaps here. With 2, 5 and 9 in the
    // list, a z of 7 goes in at position 2, before the 9.
    while (i < count && static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i))->getAtlasIndex() < z) {
        ++i;
    }
    m_pobDescendants->insertObject(child, i);
    // CCNode's version is called on purpose: this class's own addChild() would append a quad.
    CCNode::addChild(child, z, aTag);
    // The flag is cleared because a sort would renumber the sprites from 0 and lose the indices
    // given by the caller.
    reorderBatch(false);
    return this;
}

// ---- drawing

void CCSpriteBatchNode::visit()
{
    m_nDrawOrder = ++g_drawOrder;
    if (!m_bVisible) {
        return;
    }
    kmGLPushMatrix();
    const bool grid = m_pGrid && m_pGrid->isActive();
    if (grid) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    // Sorting has to come before draw(), so that each sprite updates the quad at its final index.
    // The children are not visited one by one, as their quads are drawn with the atlas.
    sortAllChildren();
    transform();
    draw();
    if (grid) {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

void CCSpriteBatchNode::draw()
{
    // Made without an init (a script's new), a batch node has no atlas and draws nothing.
    if (!m_pobTextureAtlas || m_pobTextureAtlas->getTotalQuads() == 0) {
        return;
    }
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    if (m_pChildren) {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            // This must precede drawQuads(), which draws the quads as the atlas holds them at that
            // moment.
            static_cast<CCSprite*>(child)->updateTransform();
        }
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

NS_CC_END
