#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UIPAGEVIEW_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UIPAGEVIEW_H

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollInterface.h"

namespace lantern {
namespace ui {

enum PageViewEventType
{
    PAGEVIEW_EVENT_TURNING = 0
};

/** The way the last drag step went: left (pages move left) or right. */
enum PageViewTouchDirection
{
    PAGEVIEW_TOUCHLEFT = 0,
    PAGEVIEW_TOUCHRIGHT = 1
};

typedef void (CCObject::*SEL_PageViewEvent)(CCObject*, PageViewEventType);
#define pagevieweventselector(_SELECTOR) (::lantern::ui::SEL_PageViewEvent)(&_SELECTOR)

/**
 * A horizontal pager: its pages (layouts of the view's size) lie side by side, the current one
 * covering the view. A drag moves all pages with the finger, the first page never right of the
 * left edge and the last never left of the right edge; a release snaps in 0.2 s to the next,
 * the previous or the same page and then reports PAGEVIEW_EVENT_TURNING. A horizontal drag of
 * more than 5 points that starts on a widget inside a page takes the touch from that widget.
 */
class PageView : public Layout, public UIScrollInterface
{
public:
    PageView();
    virtual ~PageView();

    static PageView* create();
    /** The object-factory creation function. */
    static CCObject* createInstance();
    virtual bool init() override;
    virtual void onEnter() override;
    virtual void update(float dt) override;

    /** Adds the widget to the page at the index; past the last page, with create set, to a new
     *  page at the end. */
    void addWidgetToPage(Widget* widget, int pageIdx, bool forceCreate);
    void addPage(Layout* page);
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    CCArray* getPages();
    /** The page at the index, or null. */
    Layout* getPage(int index);
    int getCurPageIndex() const;

    /** Starts an animated snap to the page. */
    void scrollToPage(int idx);
    void addEventListenerPageView(CCObject* target, SEL_PageViewEvent selector);

    virtual void removeChild(CCNode* child) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;

    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    virtual void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    /** The page view places its pages itself: the layout type stays absolute. */
    virtual void setLayoutType(LayoutType type) override;
    virtual LayoutType getLayoutType() const override;
    virtual void doLayout() override;

    virtual std::string getDescription() const override;
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;

    // The scroll interface.
    virtual void handlePressLogic(const CCPoint& touchPoint) override;
    virtual void handleMoveLogic(const CCPoint& touchPoint) override;
    virtual void handleReleaseLogic(const CCPoint& touchPoint) override;
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;
    /** Moves the pages by the offset, clamped at the boundaries in the drag direction; false
     *  when clamped. */
    virtual bool scrollPages(float touchOffset);

protected:
    Layout* createPage();
    float getPositionXByIndex(int idx);
    void updateBoundaryPages();
    void updateChildrenSize();
    void updateChildrenPosition();
    void movePages(float offset);
    void pageTurningEvent();

    CCOwned<CCArray> _pages{this};
    int _curPageIndex;
    Layout* _firstPage;  // weak: the first of _pages, which the view owns; set again when _pages changes
    Layout* _lastPage;  // weak: the last of _pages, which the view owns; set again when _pages changes
    float _leftBoundary;
    float _rightBoundary;
    PageViewTouchDirection _touchMoveDirection;
    float _lastTouchX;
    bool _autoScrolling;
    float _autoScrollDistance;
    float _autoScrollSpeed;
    int _autoScrollDirection;
    float _focusCancelDistance;
    CCObject* _pageViewEventListener;  // weak: a selector target, kept by whoever set it
    SEL_PageViewEvent _pageViewEventSelector;

private:
    /** A container with no parent that is neither this view nor above it, not a page yet;
     *  a refusal is logged. */
    bool acceptsPage(Layout* page, const char* operation);
    /** Lists the page at the index and adds it as a child; false, with the list as it was,
     *  when the node tree refused it. */
    bool attachPage(Layout* page, int idx);
};

}  // namespace ui
}  // namespace lantern

#endif
