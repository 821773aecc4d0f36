/*
 * Base component whose lifecycle hooks do nothing and whose init and serialize report success, so
 * that subclasses override just what they need.
 */
#include "support/component/CCComponent.h"

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCComponent::CCComponent()
    : m_bEnabled(true)
{
}

CCComponent::~CCComponent()
{
}

CCNode* CCComponent::getOwner() const
{
    return m_pOwner.get();
}

CCComponent* CCComponent::create()
{
    return ccCreateIfInit<CCComponent>([&](CCComponent* pRet) { return pRet->init(); });
}

void CCComponent::setOwner(CCNode* pOwner)
{
    // Stores the link and nothing more: the container sets it before onEnter and clears it after
    // onExit, so both hooks can reach the owner.
    m_pOwner = pOwner;
}

bool CCComponent::init()
{
    return true;
}

void CCComponent::onEnter()
{
}

void CCComponent::onExit()
{
}

void CCComponent::update(float delta)
{
    CC_UNUSED_PARAM(delta);
}

bool CCComponent::serialize(void* r)
{
    CC_UNUSED_PARAM(r);
    return true;
}

bool CCComponent::isEnabled() const
{
    return m_bEnabled;
}

void CCComponent::setEnabled(bool b)
{
    m_bEnabled = b;
}

NS_CC_END
