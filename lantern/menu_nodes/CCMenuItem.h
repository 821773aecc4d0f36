#ifndef LANTERN_MENU_NODES_CCMENUITEM_H
#define LANTERN_MENU_NODES_CCMENUITEM_H

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

/** A child of a menu: enabled or not, pressed or not, and activated when a press ends on it.
 *  Activation calls the target's selector, then the item's script listeners. */
class CCMenuItem : public CCNode
{
public:
    CCMenuItem();
    virtual ~CCMenuItem();

    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

    /** The item's rectangle in its parent's space. */
    CCRect rect();
    void setTarget(CCObject* rec, SEL_MenuHandler selector);

    /** An enabled item calls the selector, then the script listeners; the item stays alive
     *  while they run, whatever they remove. */
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;  // weak: a selector target, kept by whoever set it
    SEL_MenuHandler m_pfnSelector;
};

NS_CC_END

#endif
