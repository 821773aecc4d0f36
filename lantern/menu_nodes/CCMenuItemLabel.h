#ifndef LANTERN_MENU_NODES_CCMENUITEMLABEL_H
#define LANTERN_MENU_NODES_CCMENUITEMLABEL_H

#include "cocoa/CCWeakRef.h"
#include "menu_nodes/CCMenuItem.h"

NS_CC_BEGIN

/** A menu item showing a label node: it zooms while pressed and is tinted while disabled. The
 *  label is its child: once the script removes it (or it ends) the item shows none. */
class CCMenuItemLabel : public CCMenuItem
{
public:
    /** The tag of the zoom action run while pressed. */
    static const int kZoomActionTag = -1061138430;  // 0xC0C05002

    CCMenuItemLabel();
    virtual ~CCMenuItemLabel();

    static CCMenuItemLabel* create(CCNode* label, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemLabel* create(CCNode* label);
    bool initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector);

    /** Gives a text label a new text; the item takes the label's size. A label that shows no
     *  text is left alone. */
    void setString(const char* label);

    virtual const ccColor3B& getDisabledColor() { return m_tDisabledColor; }
    virtual void setDisabledColor(const ccColor3B& color) { m_tDisabledColor = color; }
    /** Null once the label has left the item. */
    virtual CCNode* getLabel();
    /** Shows the new label (anchored at its corner) in place of the old one; the item takes
     *  its size. */
    virtual void setLabel(CCNode* label);

    virtual void activate() override;
    /** Zooms to 1.2 times the rest scale; a press during a running zoom keeps the first rest
     *  scale. */
    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool enabled) override;

protected:
    ccColor3B m_tDisabledColor;
    CCWeakRef<CCNode> m_pLabel;  // weak: the item's children hold it
    ccColor3B m_tColorBackup;
    float m_fOriginalScale;
};

NS_CC_END

#endif
