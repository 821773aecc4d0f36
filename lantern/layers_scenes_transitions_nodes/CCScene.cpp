#include "layers_scenes_transitions_nodes/CCScene.h"

#include "cocoa/CCArray.h"

NS_CC_BEGIN

CCScene::CCScene()
    : m_touchableNodes(CCArray::createWithCapacity(10))
    , m_touchDispatchingEnabled(false)
{
    m_touchableNodes->retain();
}

CCScene::~CCScene()
{
    CC_SAFE_RELEASE(m_touchableNodes);
}

CCScene* CCScene::create()
{
    CCScene* pRet = new CCScene();
    if (pRet->init())
    {
        pRet->autorelease();
        return pRet;
    }
    CC_SAFE_DELETE(pRet);
    return nullptr;
}

bool CCScene::init()
{
    return CCNode::init();
}

void CCScene::visit()
{
    g_drawOrder = 0;
    CCNode::visit();
}

void CCScene::addTouchableNode(CCNode* node)
{
    if (!m_touchableNodes->containsObject(node))
    {
        m_touchableNodes->addObject(node);
    }
    if (!m_touchDispatchingEnabled)
    {
        setTouchDispatchingEnabled(true);
    }
}

void CCScene::removeTouchableNode(CCNode* node)
{
    m_touchableNodes->removeObject(node);
    if (m_touchableNodes->count() == 0 && m_touchDispatchingEnabled)
    {
        setTouchDispatchingEnabled(false);
    }
}

NS_CC_END
