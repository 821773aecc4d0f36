/*
 * Draws many particle systems in a single call by keeping their quads side by side in one texture
 * atlas. The children stay sorted by z-order, and a child's run of quads starts where the run of
 * the child before it ends, so an insertion, move or removal has to keep the child array, the
 * atlas contents and the stored atlas indexes in step. Adding goes through addChildHelper for the
 * array and insertChild for the quads. Removal and reordering read a system's old index before
 * updateAllAtlasIndexes overwrites it.
 */
#include "particle_nodes/CCParticleBatchNode.h"
#include "cocoa/CCScopedRef.h"

#include <climits>

#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCArray.h"
#include "effects/CCGridBase.h"
#include "math/gl_matrix.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Returned by addChildHelper when it refuses a child; no real array position reaches this value.
const unsigned int kNoPosition = UINT_MAX;
const char* const kOnlyParticleSystems = "CCParticleBatchNode only supports CCQuadParticleSystems as children";

}  // namespace

CCParticleBatchNode* CCParticleBatchNode::createWithTexture(CCTexture2D* tex, unsigned int capacity)
{
    return ccCreateIfInit<CCParticleBatchNode>([&](CCParticleBatchNode* node) { return node->initWithTexture(tex, capacity); });
}

CCParticleBatchNode* CCParticleBatchNode::create(const char* fileImage, unsigned int capacity)
{
    return ccCreateIfInit<CCParticleBatchNode>([&](CCParticleBatchNode* node) { return node->initWithFile(fileImage, capacity); });
}

CCParticleBatchNode::CCParticleBatchNode()
    : m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
{
}

CCParticleBatchNode::~CCParticleBatchNode()
{
    // A child that outlives the batch must not keep writing into the atlas released here.
    if (m_pChildren)
    {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            // The child array holds one reference, so a count above one means somebody else keeps
            // the system after the array is gone.
            if (child->retainCount() > 1)
            {
                static_cast<CCParticleSystem*>(child)->setBatchNode(nullptr);
            }
        }
    }
    m_pTextureAtlas.reset();
}

bool CCParticleBatchNode::initWithTexture(CCTexture2D* tex, unsigned int capacity)
{
    // A failure leaves the node as it was.
    CCTextureAtlas* atlas =
        tex ? ccNewIfInit<CCTextureAtlas>([&](CCTextureAtlas* p) { return p->initWithTexture(tex, capacity); }) : nullptr;
    if (!atlas)
    {
        CCLog("CCParticleBatchNode: could not create the texture atlas");
        return false;
    }
    m_pTextureAtlas.adopt(this, atlas, "CCParticleBatchNode::initWithTexture");

    CC_SAFE_RELEASE(m_pChildren);
    m_pChildren = new CCArray();
    m_pChildren->initWithCapacity(capacity);

    m_tBlendFunc.src = GL_ONE;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleBatchNode::initWithFile(const char* fileImage, unsigned int capacity)
{
    CCTexture2D* tex = fileImage ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    return initWithTexture(tex, capacity);
}

void CCParticleBatchNode::visit()
{
    m_nDrawOrder = ++g_drawOrder;
    if (!m_bVisible)
    {
        return;
    }
    kmGLPushMatrix();
    // Read once, so that afterDraw runs exactly when beforeDraw did, even if drawing changes the
    // grid's state.
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive)
    {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    draw();
    m_uOrderOfArrival = 0;
    if (gridActive)
    {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
}

void CCParticleBatchNode::addChild(CCNode* child)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-NULL");
    addChild(child, child->getZOrder(), child->getTag());
}

void CCParticleBatchNode::addChild(CCNode* child, int zOrder)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-NULL");
    addChild(child, zOrder, child->getTag());
}

void CCParticleBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-NULL");
    CCParticleSystem* system = dynamic_cast<CCParticleSystem*>(child);
    CCAssertOrReturn(system != nullptr, kOnlyParticleSystems);
    CCTexture2D* own = getTexture();
    CCAssertOrReturn(system->getTexture() && own && system->getTexture()->getName() == own->getName(),
                     "CCParticleSystem is not using the same texture id");

    // An empty batch takes over the blend pair of the system being added; later systems have to
    // match it, because the pair is set once per draw.
    if (getChildrenCount() == 0)
    {
        setBlendFunc(system->getBlendFunc());
    }
    CCAssertOrReturn(m_tBlendFunc.src == system->getBlendFunc().src && m_tBlendFunc.dst == system->getBlendFunc().dst,
                     "Can't add a PaticleSystem that uses a different blending function");

    unsigned int pos = addChildHelper(system, zOrder, tag);
    if (pos == kNoPosition)
    {
        return;
    }
    // The new run starts right after the previous child's: if that one begins at 250 and has 200
    // particles, this one begins at 450.
    unsigned int atlasIndex = 0;
    if (pos != 0)
    {
        CCParticleSystem* previous = static_cast<CCParticleSystem*>(m_pChildren->objectAtIndex(pos - 1));
        atlasIndex = previous->getAtlasIndex() + previous->getTotalParticles();
    }
    if (!insertChild(system, atlasIndex))
    {
        // No room in the atlas: the child does not join.
        CCNode::removeChild(system, false);
        // The base version is called because no quads were inserted for this system; this class's
        // removeChild would cut out a run of quads that belongs to others.
        updateAllAtlasIndexes();
        return;
    }
    system->setBatchNode(this);
}

// Puts the child in the array at its z-order position and returns that position, or kNoPosition
// when it is null or already has a parent. The atlas is not touched here.
unsigned int CCParticleBatchNode::addChildHelper(CCParticleSystem* child, int z, int aTag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil", kNoPosition);
    CCAssertOrReturn(child->getParent() == nullptr, "child already added. It can't be added again", kNoPosition);
    if (!m_pChildren)
    {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(4);
    }
    // After every child of the same or a lower z-order.
    unsigned int pos = 0;
    const unsigned int count = m_pChildren->count();
    // Children with z-orders 0, 0 and 1 plus a new one with 0 give position 2, so equal z-orders
    // keep the order in which they were added.
    while (pos < count && static_cast<CCNode*>(m_pChildren->objectAtIndex(pos))->getZOrder() <= z)
    {
        ++pos;
    }
    m_pChildren->insertObject(child, pos);
    child->setTag(aTag);
    child->_setZOrder(z);
    child->setParent(this);
    if (m_bRunning)
    {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    return pos;
}

bool CCParticleBatchNode::insertChild(CCParticleSystem* system, unsigned int index)
{
    CCAssertOrReturn(system != nullptr, "Argument must be non-nil", false);
    const unsigned int total = system->getTotalParticles();
    if (m_pTextureAtlas->getTotalQuads() + total > m_pTextureAtlas->getCapacity())
    {
        if (!increaseAtlasCapacityTo(m_pTextureAtlas->getTotalQuads() + total))
        {
            return false;
        }
        // The atlas was grown to just what is needed, so the added run begins at the old quad
        // count: 300 quads plus 250 new ones ask for 550, and 300 to 549 are blanked.
        m_pTextureAtlas->fillWithEmptyQuadsFromIndex(m_pTextureAtlas->getCapacity() - total, total);
    }
    system->setAtlasIndex(index);
    // Quads after the insertion point move up to make room.
    if (index < m_pTextureAtlas->getTotalQuads())
    {
        m_pTextureAtlas->moveQuadsFromIndex(index, index + total);
    }
    m_pTextureAtlas->increaseTotalQuadsWith(total);
    m_pTextureAtlas->getQuads();  // marks the atlas for upload
    // Systems behind the new one have shifted, so their stored indexes are recomputed. This relies
    // on the new system already being in the child array.
    updateAllAtlasIndexes();
    return true;
}

bool CCParticleBatchNode::increaseAtlasCapacityTo(unsigned int quantity)
{
    CCLogDebug("lantern: CCParticleBatchNode: resizing TextureAtlas capacity from [%lu] to [%lu].",
          static_cast<unsigned long>(m_pTextureAtlas->getCapacity()), static_cast<unsigned long>(quantity));
    if (!m_pTextureAtlas->resizeCapacity(quantity))
    {
        CCLog("%s : %s", "increaseAtlasCapacityTo", "lantern: WARNING: Not enough memory to resize the atlas");
        CCAssert(false, "XXX: CCParticleBatchNode #increaseAtlasCapacity SHALL handle this assert");
        return false;
    }
    return true;
}

// Recomputes the start of every run as a running sum in child order: totals of 100, 50 and 200
// give 0, 100 and 150. Only the stored indexes change; no quads are moved.
void CCParticleBatchNode::updateAllAtlasIndexes()
{
    unsigned int index = 0;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child)
    {
        CCParticleSystem* system = static_cast<CCParticleSystem*>(child);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
    }
}

// Finds where the child is and where it belongs for z, the new index being counted as if the child
// were already taken out. With A, B, C at z 0, 1, 2, moving A to 1 finds old index 0 and insertion
// point 2, lowered to 1, which gives B, A, C. Moving C to 0 gives old 2 and new 1, with nothing to
// lower.
void CCParticleBatchNode::getCurrentIndex(unsigned int* oldIndex, unsigned int* newIndex, CCNode* child, int z)
{
    bool foundCurrent = false;
    bool foundNew = false;
    bool childFirst = false;
    const unsigned int count = m_pChildren->count();
    for (unsigned int i = 0; i < count; i++)
    {
        CCNode* node = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        if (!foundNew && node->getZOrder() > z)
        {
            *newIndex = i;
            foundNew = true;
            if (foundCurrent)
            {
                break;
            }
        }
        if (node == child)
        {
            *oldIndex = i;
            foundCurrent = true;
            childFirst = !foundNew;
            if (foundNew)
            {
                break;
            }
        }
    }
    if (!foundNew)
    {
        *newIndex = count;
    }
    if (childFirst)
    {
        *newIndex -= 1;
    }
}

void CCParticleBatchNode::reorderChild(CCNode* child, int zOrder)
{
    CCAssertOrReturn(child != nullptr, "Child must be non-NULL");
    CCParticleSystem* system = dynamic_cast<CCParticleSystem*>(child);
    CCAssertOrReturn(system != nullptr, kOnlyParticleSystems);
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(child), "Child doesn't belong to batch");

    if (zOrder == child->getZOrder())
    {
        return;
    }
    if (m_pChildren->count() > 1)
    {
        unsigned int oldIndex = 0;
        unsigned int newIndex = 0;
        getCurrentIndex(&oldIndex, &newIndex, child, zOrder);
        if (oldIndex != newIndex)
        {
            {
                // Removing the child from the array releases it; this reference keeps it alive
                // until it is inserted again.
                child->retain();
                const CCScopedRef<CCNode> held(child);
                m_pChildren->removeObjectAtIndex(oldIndex, true);
                m_pChildren->insertObject(child, newIndex);
            }

            // The old start must be saved before the recomputation. With A of 100 quads and B of
            // 50, moving A behind B takes its run from 0 to 50.
            const unsigned int oldAtlasIndex = system->getAtlasIndex();
            updateAllAtlasIndexes();
            const unsigned int total = system->getTotalParticles();
            if (total > 0)
            {
                m_pTextureAtlas->moveQuadsFromIndex(oldAtlasIndex, total, system->getAtlasIndex());
            }
            system->updateWithNoTime();
        }
    }
    child->_setZOrder(zOrder);
}

void CCParticleBatchNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child)
    {
        return;
    }
    CCParticleSystem* system = dynamic_cast<CCParticleSystem*>(child);
    CCAssertOrReturn(system != nullptr, kOnlyParticleSystems);
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(child),
                     "CCParticleBatchNode doesn't contain the sprite. Can't remove it");

    {
        // The base removal may drop the last other reference, and the system is still needed for
        // setBatchNode below.
        system->retain();
        const CCScopedRef<CCParticleSystem> held(system);
        const unsigned int index = system->getAtlasIndex();
        const unsigned int total = system->getTotalParticles();
        CCNode::removeChild(system, cleanup);
        m_pTextureAtlas->removeQuadsAtIndex(index, total);
        // The total has already gone down, so the freed slots lie just past it: removing 100 of
        // 300 quads leaves 200, and 200 to 299 are blanked.
        m_pTextureAtlas->fillWithEmptyQuadsFromIndex(m_pTextureAtlas->getTotalQuads(), total);
        system->setBatchNode(nullptr);
    }
    updateAllAtlasIndexes();
}

void CCParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child)
    {
        // Unlinked while the array still holds the systems; the base call below may destroy them.
        static_cast<CCParticleSystem*>(child)->setBatchNode(nullptr);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_pTextureAtlas->removeAllQuads();
}

// The index counts from the start of the atlas, not of a system's run, and is checked against the
// capacity rather than the quads in use. With all corners at the same x and y the quad covers no
// pixels.
void CCParticleBatchNode::disableParticle(unsigned int particleIndex)
{
    if (!m_pTextureAtlas || particleIndex >= m_pTextureAtlas->getCapacity())
    {
        return;
    }
    ccV3F_C4B_T2F_Quad* quad = m_pTextureAtlas->getQuads() + particleIndex;
    quad->br.vertices.x = quad->br.vertices.y = 0;
    quad->tr.vertices.x = quad->tr.vertices.y = 0;
    quad->tl.vertices.x = quad->tl.vertices.y = 0;
    quad->bl.vertices.x = quad->bl.vertices.y = 0;
}

void CCParticleBatchNode::draw()
{
    if (!m_pTextureAtlas || m_pTextureAtlas->getTotalQuads() == 0)
    {
        return;
    }
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pTextureAtlas->drawQuads();
}

CCTexture2D* CCParticleBatchNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCParticleBatchNode::setTexture(CCTexture2D* texture)
{
    if (!m_pTextureAtlas)
    {
        return;
    }
    m_pTextureAtlas->setTexture(texture);
    // Only the premultiplied default pair is swapped for straight alpha; a custom pair is kept,
    // and so is the current pair when the texture is null.
    if (texture && !texture->hasPremultipliedAlpha() && m_tBlendFunc.src == GL_ONE &&
        m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA)
    {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

void CCParticleBatchNode::setTextureAtlas(CCTextureAtlas* atlas)
{
    m_pTextureAtlas.set(this, atlas, "CCParticleBatchNode::setTextureAtlas");
}

NS_CC_END
