#ifndef LANTERN_MENU_NODES_CCMENUITEMTOGGLE_H
#define LANTERN_MENU_NODES_CCMENUITEMTOGGLE_H

#include "menu_nodes/CCMenuItem.h"

NS_CC_BEGIN

class CCArray;

/** A menu item that shows one of its sub-items and moves to the next on each activation. */
class CCMenuItemToggle : public CCMenuItem
{
public:
    /** The tag of the shown sub-item among the toggle's children. */
    static const int kCurrentItemTag = -1061138431;  // 0xC0C05001

    CCMenuItemToggle();
    virtual ~CCMenuItemToggle();

    static CCMenuItemToggle* create();
    static CCMenuItemToggle* create(CCMenuItem* item);
    bool initWithItem(CCMenuItem* item);

    /** Appends a sub-item; the shown one does not change. */
    void addSubItem(CCMenuItem* item);
    /** The shown sub-item; none while the index names no sub-item. */
    CCMenuItem* selectedItem();

    virtual unsigned int getSelectedIndex() { return m_uSelectedIndex; }
    /** Shows the sub-item at the index; an index past the sub-items changes nothing (reported). */
    virtual void setSelectedIndex(unsigned int index);
    virtual CCArray* getSubItems() { return m_pSubItems; }
    virtual void setSubItems(CCArray* items);

    /** Moves to the next sub-item first, so the callbacks see the new index. */
    virtual void activate() override;
    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool var) override;

protected:
    unsigned int m_uSelectedIndex;
    CCOwned<CCArray> m_pSubItems{this};
};

NS_CC_END

#endif
