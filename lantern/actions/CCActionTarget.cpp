/*
 * Keeps the node an action was started on in one weak handle, whose flag tells whether the action
 * still runs there.
 */
#include "actions/CCActionTarget.h"

NS_CC_BEGIN

const CCActionTarget::SteppedNode CCActionTarget::s_none{0, nullptr};
const CCActionTarget::SteppedNode* CCActionTarget::s_pStepped = &CCActionTarget::s_none;

void CCActionTarget::start(CCNode* node)
{
    m_original.set(node);
    m_original.setFlag(node != nullptr);
}

CCActionTarget& CCActionTarget::operator=(CCNode* node)
{
    if (node)
    {
        // Null skips this, so the original target survives when only the target ends.
        m_original.set(node);
    }
    m_original.setFlag(node != nullptr);
    return *this;
}

void CCActionTarget::setOriginal(CCNode* node)
{
    m_original.set(node);
    if (!node)
    {
        m_original.setFlag(false);
    }
}

NS_CC_END
