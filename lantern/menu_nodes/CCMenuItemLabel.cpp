#include "menu_nodes/CCMenuItemLabel.h"

#include "CCLabelProtocol.h"
#include "actions/ActionHelpers.h"
#include "actions/CCScaleTo.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

const float kZoomDuration = 0.1f;
const float kZoomFactor = 1.2f;

}  // namespace

CCMenuItemLabel::CCMenuItemLabel() : m_pLabel(nullptr), m_fOriginalScale(0) {}

CCMenuItemLabel::~CCMenuItemLabel() {}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* target, SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItemLabel>([&](CCMenuItemLabel* pRet) { return pRet->initWithLabel(label, target, selector); });
}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label)
{
    return create(label, nullptr, nullptr);
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItem::initWithTarget(target, selector);
    m_fOriginalScale = 1.0f;
    m_tColorBackup = ccWHITE;
    setDisabledColor(ccc3(126, 126, 126));
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* label)
{
    // The same label again: adding it twice would fail and removing it would lose it.
    if (label == m_pLabel)
    {
        return;
    }
    if (label)
    {
        addChild(label);
        label->setAnchorPoint(CCPoint(0, 0));
        setContentSize(label->getContentSize());
    }
    if (m_pLabel)
    {
        removeChild(m_pLabel, true);
    }
    m_pLabel = label;
}

void CCMenuItemLabel::setString(const char* label)
{
    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    if (!text)
    {
        CCLog("CCMenuItemLabel: setString on a label that shows no text is ignored");
        return;
    }
    text->setString(label);
    setContentSize(m_pLabel->getContentSize());
}

void CCMenuItemLabel::activate()
{
    if (m_bEnabled)
    {
        stopAllActions();
        setScale(m_fOriginalScale);
        CCMenuItem::activate();
    }
}

void CCMenuItemLabel::selected()
{
    if (!m_bEnabled)
    {
        return;
    }
    CCMenuItem::selected();
    CCAction* action = getActionByTag(kZoomActionTag);
    if (action)
    {
        stopAction(action);
    }
    else
    {
        m_fOriginalScale = getScale();
    }
    CCAction* zoomAction = CCScaleTo::create(kZoomDuration, m_fOriginalScale * kZoomFactor);
    zoomAction->setTag(kZoomActionTag);
    runAction(zoomAction);
}

void CCMenuItemLabel::unselected()
{
    if (!m_bEnabled)
    {
        return;
    }
    CCMenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    CCAction* zoomAction = CCScaleTo::create(kZoomDuration, m_fOriginalScale);
    zoomAction->setTag(kZoomActionTag);
    runAction(zoomAction);
}

void CCMenuItemLabel::setEnabled(bool enabled)
{
    if (m_bEnabled != enabled && m_pLabel)
    {
        if (enabled)
        {
            m_pLabel->setColor(m_tColorBackup);
        }
        else
        {
            m_tColorBackup = m_pLabel->getColor();
            m_pLabel->setColor(m_tDisabledColor);
        }
    }
    CCMenuItem::setEnabled(enabled);
}

NS_CC_END
