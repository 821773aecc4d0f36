/*
 * A base controller with no behaviour of its own: entering gets the owner updated every frame, and
 * derived classes supply the work.
 */
#include "extensions/Studio/Components/CCComController.h"

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCComController::CCComController()
{
    m_strName = "CCComController";
}

CCComController::~CCComController()
{
}

CCComController* CCComController::create()
{
    return ccCreateIfInit<CCComController>([](CCComController* p) { return p->init(); });
}

CCObject* CCComController::createInstance()
{
    return create();
}

bool CCComController::init()
{
    return true;
}

void CCComController::onEnter()
{
    // The owner is null while the component is not attached to a node.
    if (m_pOwner)
        m_pOwner->scheduleUpdate();
}

void CCComController::onExit()
{
}

void CCComController::update(float delta)
{
    CC_UNUSED_PARAM(delta);
}

bool CCComController::isEnabled() const
{
    return m_bEnabled;
}

void CCComController::setEnabled(bool b)
{
    // Only stores the flag; nothing in this class checks it before updating.
    m_bEnabled = b;
}

NS_CC_EXT_END
