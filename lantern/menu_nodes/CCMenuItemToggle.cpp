#include "menu_nodes/CCMenuItemToggle.h"

#include <climits>
#include <unordered_set>
#include <vector>

#include "actions/ActionHelpers.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCMenuItemToggle::CCMenuItemToggle() : m_uSelectedIndex(0), m_pSubItems(nullptr) {}

CCMenuItemToggle::~CCMenuItemToggle()
{
    CC_SAFE_RELEASE(m_pSubItems);
}

CCMenuItemToggle* CCMenuItemToggle::create()
{
    return create(nullptr);
}

CCMenuItemToggle* CCMenuItemToggle::create(CCMenuItem* item)
{
    return ccCreateIfInit<CCMenuItemToggle>([&](CCMenuItemToggle* pRet) { return pRet->initWithItem(item); });
}

bool CCMenuItemToggle::initWithItem(CCMenuItem* item)
{
    CCMenuItem::initWithTarget(nullptr, nullptr);
    setSubItems(CCArray::create());
    if (item)
    {
        m_pSubItems->addObject(item);
    }
    m_uSelectedIndex = UINT_MAX;
    if (item)
    {
        setSelectedIndex(0);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

namespace {

// Whether `item` is `toggle` or holds it: among its descendants, or the sub-items of a toggle
// among them (each node visited once).
bool holdsToggle(CCNode* item, const CCMenuItemToggle* toggle)
{
    std::vector<CCNode*> stack{item};
    std::unordered_set<CCNode*> seen;
    while (!stack.empty())
    {
        CCNode* node = stack.back();
        stack.pop_back();
        if (node == toggle)
            return true;
        if (!seen.insert(node).second)
            continue;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(node->getChildren(), obj)
        {
            stack.push_back(static_cast<CCNode*>(obj));
        }
        if (CCMenuItemToggle* inner = dynamic_cast<CCMenuItemToggle*>(node))
        {
            CCARRAY_FOREACH(inner->getSubItems(), obj)
            {
                stack.push_back(static_cast<CCNode*>(obj));
            }
        }
    }
    return false;
}

}  // namespace

void CCMenuItemToggle::addSubItem(CCMenuItem* item)
{
    // A sub-item that is the toggle, an ancestor of it or holds it would own its owner.
    if (item && holdsToggle(item, this))
    {
        CCLog("CCMenuItemToggle::addSubItem: refused an item that is the toggle, above it or holds it");
        return;
    }
    if (!m_pSubItems)
    {
        setSubItems(CCArray::create());
    }
    m_pSubItems->addObject(item);
}

void CCMenuItemToggle::setSubItems(CCArray* items)
{
    ccRetainInto(m_pSubItems, items);
}

CCMenuItem* CCMenuItemToggle::selectedItem()
{
    if (!m_pSubItems || m_uSelectedIndex >= m_pSubItems->count())
    {
        return nullptr;
    }
    return dynamic_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(m_uSelectedIndex));
}

void CCMenuItemToggle::setSelectedIndex(unsigned int index)
{
    const unsigned int count = m_pSubItems ? m_pSubItems->count() : 0;
    if (index == m_uSelectedIndex)
    {
        return;
    }
    if (index >= count)
    {
        CCLog("CCMenuItemToggle: index %u is past the %u sub-items; the shown item stays", index, count);
        return;
    }
    m_uSelectedIndex = index;
    CCNode* currentItem = getChildByTag(kCurrentItemTag);
    if (currentItem)
    {
        removeChild(currentItem, false);
    }
    // The sub-item array is the script's to write: what is no menu item shows nothing.
    CCMenuItem* item = selectedItem();
    if (!item)
    {
        CCLog("CCMenuItemToggle: sub-item %u is no menu item; nothing is shown", index);
        return;
    }
    addChild(item, 0, kCurrentItemTag);
    const CCSize& s = item->getContentSize();
    setContentSize(s);
    item->setPosition(CCPoint(s.width / 2, s.height / 2));
}

void CCMenuItemToggle::selected()
{
    CCMenuItem::selected();
    if (CCMenuItem* item = selectedItem())
    {
        item->selected();
    }
}

void CCMenuItemToggle::unselected()
{
    CCMenuItem::unselected();
    if (CCMenuItem* item = selectedItem())
    {
        item->unselected();
    }
}

void CCMenuItemToggle::activate()
{
    if (m_bEnabled)
    {
        const unsigned int count = m_pSubItems ? m_pSubItems->count() : 0;
        if (count > 0)
        {
            setSelectedIndex((m_uSelectedIndex + 1) % count);
        }
        else
        {
            CCLog("CCMenuItemToggle: no sub-items to move to");
        }
    }
    CCMenuItem::activate();
}

void CCMenuItemToggle::setEnabled(bool enabled)
{
    if (m_bEnabled != enabled)
    {
        CCMenuItem::setEnabled(enabled);
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pSubItems, pObj)
        {
            if (CCMenuItem* item = dynamic_cast<CCMenuItem*>(pObj))
            {
                item->setEnabled(enabled);
            }
        }
    }
}

NS_CC_END
