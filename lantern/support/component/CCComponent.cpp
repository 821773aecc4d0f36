#include "support/component/CCComponent.h"

NS_CC_BEGIN

CCComponent::CCComponent()
    : m_pOwner(nullptr)
    , m_bEnabled(true)
{
}

CCComponent::~CCComponent()
{
}

CCComponent* CCComponent::create()
{
    CCComponent* pRet = new CCComponent();
    if (pRet->init())
    {
        pRet->autorelease();
        return pRet;
    }
    CC_SAFE_DELETE(pRet);
    return nullptr;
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
