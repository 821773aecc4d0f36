#include "actions/CCActionTarget.h"

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

const CCWeakControl* CCActionTarget::s_pStepping = nullptr;

CCActionTarget& CCActionTarget::operator=(CCNode* node)
{
    if (node)
    {
        m_original = node;
    }
    m_bRunning = node != nullptr;
    return *this;
}

void CCActionTarget::setOriginal(CCNode* node)
{
    m_original = node;
    if (!node)
    {
        m_bRunning = false;
    }
}

NS_CC_END
