/*
 * Cycles through a list of menu items, showing the one at m_uSelectedIndex as the child tagged
 * kCurrentItemTag. activate() steps the index round the list, setSelectedIndex() swaps the child
 * and fits the toggle to its size, and press and release are passed on to the selected item. The
 * array retains the items, so one taken off as a child can be shown again later.
 */
#include "menu_nodes/CCMenuItemToggle.h"

#include <climits>

#include "actions/ActionHelpers.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCMenuItemToggle::CCMenuItemToggle()
    : m_uSelectedIndex(0)
{
}

CCMenuItemToggle::~CCMenuItemToggle() { m_pSubItems.reset(); }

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
    // The constructor left the index at 0, and setSelectedIndex(0) would return early as
    // unchanged. UINT_MAX matches no sub-item, so the first item is really added; with no item it
    // stays and selectedItem() gives null.
    m_uSelectedIndex = UINT_MAX;
    if (item)
    {
        setSelectedIndex(0);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemToggle::addSubItem(CCMenuItem* item)
{
    if (CCOwnershipWalk::closesRing(this, item, "CCMenuItemToggle::addSubItem"))
    {
        return;
    }
    if (!m_pSubItems)
    {
        setSubItems(CCArray::create());
    }
    m_pSubItems->addObject(item);
}

void CCMenuItemToggle::setSubItems(CCArray* items) { m_pSubItems.set(this, items, "CCMenuItemToggle::setSubItems"); }

CCMenuItem* CCMenuItemToggle::selectedItem()
{
    // Covers the UINT_MAX start value as well as an array that has shrunk below the index.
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
    // Stored before the item's type is known, so activate() can step past an entry that is no menu
    // item.
    m_uSelectedIndex = index;
    CCNode* currentItem = getChildByTag(kCurrentItemTag);
    if (currentItem)
    {
        // Without cleanup, so the item's actions and schedules survive until it is shown again.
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
    // An item of 100 by 40 goes to (50, 20), which with a centred anchor makes it fill the toggle
    // exactly.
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
            // With three items, index 2 wraps to 0. The unsigned UINT_MAX + 1 is also 0, so a
            // toggle created empty shows its first item on the first activation after items are
            // added.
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
        // Hidden sub-items are switched too, so one shown later matches the toggle. An item added
        // afterwards keeps its own state until the next change.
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
