#ifndef LANTERN_MENU_NODES_CCMENU_H
#define LANTERN_MENU_NODES_CCMENU_H

#include "cocoa/CCWeakRef.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_BEGIN

class CCArray;
class CCMenuItem;

typedef enum
{
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch
} tCCMenuState;

/** A full-window layer of menu items. It follows one touch at a time: the item under the finger
 *  is selected while the finger is on it, and the item under the finger when it lifts is
 *  activated. A touch beside every item goes on to the nodes below. */
class CCMenu : public CCLayer
{
public:
    CCMenu();
    virtual ~CCMenu();

    static CCMenu* create();
    /** The items up to a null. */
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithItems(CCMenuItem* firstItem, va_list args);
    static CCMenu* createWithItem(CCMenuItem* item);
    static CCMenu* createWithArray(CCArray* pArrayOfItems);

    virtual bool init() override;
    bool initWithArray(CCArray* pArrayOfItems);

    /** Column centred on the menu's origin, first child on top (padding 5). */
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    /** Row centred on the menu's origin, first child leftmost (padding 5). */
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    /** Rows from the top, each holding the count of items the array gives, spread over the
     *  window width. Counts that do not fit the items are reported and nothing moves. */
    void alignItemsInColumnsWithArray(CCArray* rows);
    /** Columns from the left, each holding the count of items the array gives. Counts that do
     *  not fit the items are reported and nothing moves. */
    void alignItemsInRowsWithArray(CCArray* columns);

    using CCLayer::addChild;
    /** Only menu items are taken (reported otherwise). */
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    using CCLayer::removeChild;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void onExit() override;

    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    /** The menu stays alive while the activated item's callbacks run. */
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }

protected:
    /** The first visible, enabled item in child order whose rectangle holds the touch. */
    CCMenuItem* itemForTouch(CCTouch* touch);
    /** Lines the children up, centred on the origin, with padding between them. */
    void alignItemsInLine(float padding, bool vertical);

    bool m_bEnabled;
    tCCMenuState m_eState;
    CCWeakRef<CCMenuItem> m_pSelectedItem;  // weak: one of the children
};

NS_CC_END

#endif
