/*
 * Draws child armatures with as few atlas flushes as their order allows. Armatures learn of this
 * node when they are added and can ask it for the atlas of a texture, so those with the same
 * texture share one. While drawing, quads gather in the current atlas and go out when the next
 * child uses another atlas or is no armature, and once more at the end.
 */
#include "extensions/Studio/Armature/display/CCBatchNode.h"

#include "extensions/Studio/Armature/CCArmature.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCBatchNode* CCBatchNode::create()
{
    return ccCreateIfInit<CCBatchNode>([&](CCBatchNode* batchNode) { return batchNode->init(); });
}

CCBatchNode::CCBatchNode()
    : m_pAtlas(nullptr)
{
}

CCBatchNode::~CCBatchNode() {}

bool CCBatchNode::init()
{
    bool ret = CCNode::init();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_pTextureAtlasDic.adopt(this, new CCDictionary(), "CCBatchNode::init");
    return ret;
}

void CCBatchNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCNode::addChild(child, zOrder, tag);
    if (CCArmature* armature = dynamic_cast<CCArmature*>(child))
        armature->setBatchNode(this);
}

void CCBatchNode::removeChild(CCNode* child, bool cleanup)
{
    if (CCArmature* armature = dynamic_cast<CCArmature*>(child))
    {
        // The link is cut before the base call, which may drop the last reference to the child.
        armature->setBatchNode(nullptr);
    }
    CCNode::removeChild(child, cleanup);
}

CCTextureAtlas* CCBatchNode::getTexureAtlasWithTexture(CCTexture2D* texture)
{
    if (!texture)
        return nullptr;
    // Atlases are keyed by the GL texture name, so the same texture finds its atlas again.
    intptr_t key = texture->getName();
    CCTextureAtlas* atlas = static_cast<CCTextureAtlas*>(m_pTextureAtlasDic->objectForKey(key));
    if (!atlas)
    {
        // The 4 is the initial capacity in quads.
        atlas = CCTextureAtlas::createWithTexture(texture, 4);
        m_pTextureAtlasDic->setObject(atlas, key);
    }
    return atlas;
}

void CCBatchNode::visit()
{
    visitWithDraw(true);
}

void CCBatchNode::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    // Emptying the atlas after drawing keeps its quads from being drawn again by the next flush.
    auto flush = [this]() {
        if (m_pAtlas)
        {
            m_pAtlas->drawQuads();
            m_pAtlas->removeAllQuads();
        }
    };

    // Last frame's atlas may have gone since (an armature's atlas is not held).
    m_pAtlas = nullptr;
    if (m_pChildren)
    {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
        {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            CCArmature* armature = dynamic_cast<CCArmature*>(child);
            if (armature)
            {
                // With armatures on atlases P, P, Q, the first two go out in one flush just before
                // the third is visited, and Q follows in the flush at the end.
                if (armature->getTextureAtlas() != m_pAtlas)
                    flush();
                armature->visit();
                m_pAtlas = armature->getTextureAtlas();
            }
            else
            {
                // Quads that come before the child in order are drawn before it.
                flush();
                child->visit();
            }
        }
    }
    flush();
}

NS_CC_EXT_END
