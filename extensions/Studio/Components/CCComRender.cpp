#include "extensions/Studio/Components/CCComRender.h"

#include <memory>

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCComRender::CCComRender()
    : m_pRender(nullptr)
{
    m_strName = "CCComRender";
}

CCComRender::CCComRender(CCNode* node, const char* comName)
    : m_pRender(node)
{
    if (m_pRender != nullptr)
        m_pRender->retain();
    setName(comName);
}

CCComRender::~CCComRender()
{
    CC_SAFE_RELEASE_NULL(m_pRender);
}

CCComRender* CCComRender::create()
{
    return ccCreateIfInit<CCComRender>([](CCComRender* p) { return p->init(); });
}

CCComRender* CCComRender::create(CCNode* pNode, const char* comName)
{
    std::unique_ptr<CCComRender> ret(new CCComRender(pNode, comName));
    if (!ret->init())
        return nullptr;
    ret->autorelease();
    return ret.release();
}

CCObject* CCComRender::createInstance()
{
    return create();
}

CCNode* CCComRender::getNode()
{
    return m_pRender;
}

void CCComRender::setNode(CCNode* pNode)
{
    if (pNode == m_pRender)
        return;
    CC_SAFE_RETAIN(pNode);
    CC_SAFE_RELEASE(m_pRender);
    m_pRender = pNode;
}

NS_CC_EXT_END
