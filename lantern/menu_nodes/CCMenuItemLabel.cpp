/*
 * Shows a label node as a menu item, zooming it while pressed and tinting it while disabled. The
 * label is a child held by a weak reference, and the methods that touch it go through getLabel to
 * learn whether it is still there. Pressing, releasing and activating share the rest scale and the
 * zoom action's tag.
 */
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

CCMenuItemLabel::CCMenuItemLabel() : m_fOriginalScale(0) {}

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

CCNode* CCMenuItemLabel::getLabel()
{
    CCNode* label = m_pLabel.get();
    // Being alive is not enough: a label moved to another parent still exists but no longer
    // belongs to this item.
    return label && label->getParent() == this ? label : nullptr;
}

void CCMenuItemLabel::setLabel(CCNode* label)
{
    // The same label again: adding it twice would fail and removing it would lose it.
    CCNode* former = getLabel();
    if (label == former)
    {
        return;
    }
    if (label)
    {
        // The new label goes in before the old one leaves, so a caller may still be using text
        // owned by the old label.
        addChild(label);
        label->setAnchorPoint(CCPoint(0, 0));
        setContentSize(label->getContentSize());
    }
    m_pLabel = label;
    if (former)
    {
        removeChild(former, true);
    }
}

void CCMenuItemLabel::setString(const char* label)
{
    CCNode* node = getLabel();
    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(node);
    if (!text)
    {
        CCLog(node ? "CCMenuItemLabel: setString on a label that shows no text is ignored"
                   : "CCMenuItemLabel: setString on an item whose label is gone is ignored");
        return;
    }
    text->setString(label);
    // The new text may be wider or narrower, and rect() works from the item's content size.
    setContentSize(node->getContentSize());
}

void CCMenuItemLabel::activate()
{
    if (m_bEnabled)
    {
        // Ends the zoom and restores the rest scale before the callbacks run. This stops every
        // action on the item, not just the zoom.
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
    // A running zoom means the current scale is a passing value, so the stored one is kept. With a
    // rest scale of 1.0 and a press at 1.1, the target stays 1.2; storing 1.1 would make it 1.32.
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
    // Two zooms running at once would both set the scale. The way back carries the same tag, so a
    // new press can find it.
    stopActionByTag(kZoomActionTag);
    CCAction* zoomAction = CCScaleTo::create(kZoomDuration, m_fOriginalScale);
    zoomAction->setTag(kZoomActionTag);
    runAction(zoomAction);
}

void CCMenuItemLabel::setEnabled(bool enabled)
{
    CCNode* node = getLabel();
    // Only a real change swaps colours: disabling twice would otherwise save the tint as the
    // colour to restore. The flag is therefore updated last, after the comparison.
    if (m_bEnabled != enabled && node)
    {
        if (enabled)
        {
            node->setColor(m_tColorBackup);
        }
        else
        {
            m_tColorBackup = node->getColor();
            node->setColor(m_tDisabledColor);
        }
    }
    CCMenuItem::setEnabled(enabled);
}

NS_CC_END
