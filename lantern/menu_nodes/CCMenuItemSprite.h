#ifndef LANTERN_MENU_NODES_CCMENUITEMSPRITE_H
#define LANTERN_MENU_NODES_CCMENUITEMSPRITE_H

#include "cocoa/CCWeakRef.h"
#include "menu_nodes/CCMenuItem.h"

NS_CC_BEGIN

/** A menu item showing one of three image nodes: normal, selected (pressed) or disabled. The
 *  images are its children: one the script removes (or that ends) leaves its slot empty. */
class CCMenuItemSprite : public CCMenuItem
{
public:
    CCMenuItemSprite();

    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite = nullptr);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                              CCObject* target, SEL_MenuHandler selector);

    /** Null once the image has left the item. */
    virtual CCNode* getNormalImage() { return part(m_pNormalImage); }
    /** The item takes the new normal image's size; none keeps the size it has. */
    virtual void setNormalImage(CCNode* pImage);
    virtual CCNode* getSelectedImage() { return part(m_pSelectedImage); }
    virtual void setSelectedImage(CCNode* pImage);
    virtual CCNode* getDisabledImage() { return part(m_pDisabledImage); }
    virtual void setDisabledImage(CCNode* pImage);
    /** Shows the image of the enabled state; a disabled item without a disabled image shows
     *  its normal one. */
    virtual void updateImagesVisibility();

    virtual void selected() override;
    virtual void unselected() override;
    virtual void setEnabled(bool bEnabled) override;

protected:
    // Weak: the item's children hold them.
    CCWeakRef<CCNode> m_pNormalImage;
    CCWeakRef<CCNode> m_pSelectedImage;
    CCWeakRef<CCNode> m_pDisabledImage;

    /** The slot's image while it lives and is still this item's child, else null. */
    CCNode* part(const CCWeakRef<CCNode>& slot);

private:
    /** Puts pImage in the slot as the child of that tag, removing the slot's former image.
     *  False when the slot already holds it. */
    bool replaceImage(CCWeakRef<CCNode>& slot, CCNode* pImage, int tag);
};

NS_CC_END

#endif
