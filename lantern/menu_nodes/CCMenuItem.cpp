/*
 * Holds the state a menu item needs: an enabled flag, a pressed flag and one target with its
 * selector. initWithTarget turns on the enabled flag that the constructor leaves off, and activate
 * reads it before calling out. The pressed flag is only recorded here; showing it is left to
 * subclasses.
 */
#include "menu_nodes/CCMenuItem.h"

#include "actions/ActionHelpers.h"
#include "cocoa/CCObjectHold.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCMenuItem::CCMenuItem() : m_bSelected(false), m_bEnabled(false), m_pListener(nullptr), m_pfnSelector(nullptr) {}

CCMenuItem::~CCMenuItem() {}

CCMenuItem* CCMenuItem::create()
{
    return CCMenuItem::create(nullptr, nullptr);
}

CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItem>([&](CCMenuItem* pRet) { return pRet->initWithTarget(rec, selector); });
}

bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector)
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = rec;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::selected()
{
    m_bSelected = true;
}

void CCMenuItem::unselected()
{
    m_bSelected = false;
}

void CCMenuItem::activate()
{
    if (!m_bEnabled)
    {
        return;
    }
    // The selector or a listener may remove this item, or its menu, from the tree.
    CCObjectHold holdSelf(this);
    if (m_pListener && m_pfnSelector)
    {
        (m_pListener->*m_pfnSelector)(this);
    }
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    // Read after the selector has run, so script listeners it adds to or removes from this item
    // already count.
    if (getAllScriptEventListeners() && engine)
    {
        engine->executeMenuItemEvent(this);
    }
}

CCRect CCMenuItem::rect()
{
    const CCPoint& anchor = getAnchorPoint();
    const CCSize& size = getContentSize();
    const CCPoint& position = getPosition();
    // The position marks the anchor, so the corner lies back by size times anchor: a 100 by 40
    // item at (200, 100) with anchor 0.5 starts at (150, 80). Scale is left out, so zooming does
    // not change the rectangle.
    return CCRect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector)
{
    m_pListener = rec;
    m_pfnSelector = selector;
}

NS_CC_END
