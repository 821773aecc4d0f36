#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UILISTVIEW_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UILISTVIEW_H

#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"

namespace lantern {
namespace ui {

enum ListViewGravity
{
    LISTVIEW_GRAVITY_LEFT = 0,
    LISTVIEW_GRAVITY_RIGHT = 1,
    LISTVIEW_GRAVITY_CENTER_HORIZONTAL = 2,
    LISTVIEW_GRAVITY_TOP = 3,
    LISTVIEW_GRAVITY_BOTTOM = 4,
    LISTVIEW_GRAVITY_CENTER_VERTICAL = 5
};

enum ListViewEventType
{
    LISTVIEW_ONSELECTEDITEM_START = 0,
    LISTVIEW_ONSELECTEDITEM_END = 1
};

typedef void (CCObject::*SEL_ListViewEvent)(CCObject*, ListViewEventType);
#define listvieweventselector(_SELECTOR) (::lantern::ui::SEL_ListViewEvent)(&_SELECTOR)

/**
 * A scroll view whose scrolled children are an ordered list of items, stacked top to bottom
 * (vertical) or left to right (horizontal) with a fixed gap and a cross-axis gravity. The items
 * are placed and the inner container sized to fit them in the sort pass of the next drawn frame
 * after a change. A touch that begins or ends on a widget inside an item reports that item.
 */
class ListView : public ScrollView
{
public:
    ListView();
    virtual ~ListView();

    static ListView* create();
    /** The object-factory creation function. */
    static CCObject* createInstance();
    virtual bool init() override;

    /** The widget the default items clone; null is ignored, the view itself or a widget that
     *  owns it (one above it) refused with a log line. */
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _itemModel; }
    void pushBackDefaultItem();
    void insertDefaultItem(int index);
    /** An item must be a widget without a parent, and an index at most the item count; anything
     *  else is refused with a log line. */
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(unsigned int index);
    CCArray* getItems();
    /** The item's index, or -1. */
    int getIndex(Widget* item) const;

    void setGravity(ListViewGravity gravity);
    void setItemsMargin(float margin);
    /** Vertical or horizontal only; other directions are ignored. */
    virtual void setDirection(SCROLLVIEW_DIR dir) override;
    void requestRefreshView();
    /** Orders, parameterises and measures the items now. */
    void refreshView();
    void addEventListenerListView(CCObject* target, SEL_ListViewEvent selector);
    int getCurSelectedIndex() const;

    /** Removing a child also drops it from the items. */
    virtual void removeChild(CCNode* child) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void sortAllChildren() override;
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    virtual std::string getDescription() const override;
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;

protected:
    /** Sets the item's linear parameter: gravity from the list's, the gap as its leading margin. */
    void remedyLayoutParameter(Widget* item, int index);
    void updateInnerContainerSize();
    void selectedItemEvent(int state);
    /** Refuses null items, items with a parent, the view itself or a widget above it, and
     *  indexes past the end, with a log line. */
    bool acceptsItem(Widget* item, int index, const char* operation);
    void insertItem(Widget* item, int index);

    CCOwned<Widget> _itemModel{this};
    ListViewGravity _gravity;
    float _itemsMargin;
    CCObject* _listViewEventListener;  // weak: a selector target, kept by whoever set it
    SEL_ListViewEvent _listViewEventSelector;
    int _curSelectedIndex;
    bool _refreshViewDirty;
    CCOwned<CCArray> _items{this};
};

}  // namespace ui
}  // namespace lantern

#endif
