/*
 * Shows one page at a time from a row of layouts as wide as the view; a drag slides the row and
 * the release snaps it to a page. _curPageIndex anchors the geometry: at rest, page i stands at x
 * = (i - _curPageIndex) * width. Touches on the view, and those nested widgets pass to
 * checkChildInfo, feed the press, move and release logic. The release picks a page, scrollToPage
 * sets up the motion, and update carries it out frame by frame and then tells the listener.
 * scrollPages stops the row at its ends through the cached _firstPage and _lastPage, which have to
 * follow each change of the page list.
 */
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"

#include <cmath>
#include <string>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/ccCreateIfInit.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace ui {

namespace {

/** Every snap takes this long, whatever its length. */
const float kSnapTime = 0.2f;

}  // namespace

PageView::PageView()
: _curPageIndex(0)
, _firstPage(nullptr)
, _lastPage(nullptr)
, _leftBoundary(0.0f)
, _rightBoundary(0.0f)
, _touchMoveDirection(PAGEVIEW_TOUCHLEFT)
, _lastTouchX(0.0f)
, _autoScrolling(false)
, _autoScrollDistance(0.0f)
, _autoScrollSpeed(0.0f)
, _autoScrollDirection(0)
, _focusCancelDistance(5.0f)
, _pageViewEventListener(nullptr)
, _pageViewEventSelector(nullptr)
{
}

PageView::~PageView() {}

PageView* PageView::create()
{
    return ccCreateIfInit<PageView>([](PageView* p) { return p->init(); });
}

CCObject* PageView::createInstance() { return create(); }

bool PageView::init()
{
    if (!Layout::init())
        return false;
    _pages.set(this, CCArray::create(), "PageView::init");
    // Neighbouring pages stand just outside the view's bounds, so without clipping they would be
    // drawn beside it.
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::onEnter()
{
    Layout::onEnter();
    // update moves the pages during a snap; without this a snap would be set up but never run.
    scheduleUpdate();
}

// ---- pages

void PageView::addWidgetToPage(Widget* widget, int pageIdx, bool forceCreate)
{
    if (!widget || pageIdx < 0)
        return;
    // Tested before any page is made, so a refused widget leaves no empty page behind.
    if (CCOwnershipWalk::closesRing(this, widget, "PageView::addWidgetToPage"))
        return;
    const int pageCount = static_cast<int>(_pages->count());
    if (pageIdx < pageCount)
    {
        static_cast<Layout*>(_pages->objectAtIndex(pageIdx))->addChild(widget);
        return;
    }
    if (!forceCreate)
        return;
    // Pages cannot have holes between them, so an index past the end appends: with two pages,
    // index 5 creates page 2.
    if (pageIdx > pageCount)
        CCLog("pageIdx is %d, it will be added as page id [%d]", pageIdx, pageCount);
    Layout* page = createPage();
    // Filled before it is added, so the widget enters the scene together with its page.
    page->addChild(widget);
    addPage(page);
}

Layout* PageView::createPage()
{
    Layout* page = Layout::create();
    page->setSize(getSize());
    return page;
}

// A null page, one that is not a container and one already listed are dropped without a log line;
// a page with a parent or one that would close an ownership ring is logged.
bool PageView::acceptsPage(Layout* page, const char* operation)
{
    if (!page || page->getWidgetType() != WidgetTypeContainer || _pages->containsObject(page))
        return false;
    if (page->getParent())
    {
        CCLog("PageView::%s: refused a page that already has a parent", operation);
        return false;
    }
    if (CCOwnershipWalk::closesRing(this, page, ("PageView::" + std::string(operation)).c_str()))
        return false;
    return true;
}

// Returns false also when an enter handler took the page out again during addChild, since its
// parent is then no longer this view.
bool PageView::attachPage(Layout* page, int idx)
{
    // Listed before the tree takes it, so that an enter handler removing it finds it; a page
    // the tree refused leaves the list again.
    _pages->insertObject(page, static_cast<unsigned int>(idx));
    addChild(page);
    if (page->getParent() == this)
        return true;
    _pages->removeObject(page);
    return false;
}

void PageView::addPage(Layout* page)
{
    if (!acceptsPage(page, "addPage"))
        return;
    if (!page->getSize().equals(getSize()))
    {
        CCLogDebug("page size does not match pageview size, it will be force sized!");
        page->setSize(getSize());
    }
    // The count before the insert is the index the page is about to get.
    page->setPosition(CCPoint(getPositionXByIndex(static_cast<int>(_pages->count())), 0));
    attachPage(page, static_cast<int>(_pages->count()));
    updateBoundaryPages();
}

void PageView::insertPage(Layout* page, int idx)
{
    if (idx < 0 || !acceptsPage(page, "insertPage"))
        return;
    const int pageCount = static_cast<int>(_pages->count());
    if (idx >= pageCount)
    {
        addPage(page);
        return;
    }
    page->setPosition(CCPoint(getPositionXByIndex(idx), 0));
    // Without the page in the list there is no gap to open, so the pages behind must stay where
    // they are.
    if (!attachPage(page, idx))
        return;
    if (!page->getSize().equals(getSize()))
    {
        CCLogDebug("page size does not match pageview size, it will be force sized!");
        page->setSize(getSize());
    }
    // Moves every page behind the new one by one width, while _curPageIndex stays. With width 320
    // and current index 1, an insert at 0 puts the new page at -320, old page 0 moves from -320 to
    // 0 and old page 1 from 0 to 320, so old page 0 comes into view as the new page 1.
    const float width = getSize().width;
    for (int i = idx + 1; i < static_cast<int>(_pages->count()); ++i)
    {
        Layout* behind = static_cast<Layout*>(_pages->objectAtIndex(i));
        const CCPoint& pos = behind->getPosition();
        behind->setPosition(CCPoint(pos.x + width, pos.y));
    }
    updateBoundaryPages();
}

// removeChild drops the page but leaves its gap; the position update closes it and corrects the
// current index.
void PageView::removePage(Layout* page)
{
    if (!page)
        return;
    removeChild(page);
    updateChildrenPosition();
    updateBoundaryPages();
}

void PageView::removePageAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(_pages->count()))
        return;
    removePage(static_cast<Layout*>(_pages->objectAtIndex(index)));
}

void PageView::removeAllPages() { removeAllChildren(); }

CCArray* PageView::getPages() { return _pages; }

Layout* PageView::getPage(int index)
{
    if (index < 0 || index >= static_cast<int>(_pages->count()))
        return nullptr;
    return static_cast<Layout*>(_pages->objectAtIndex(index));
}

int PageView::getCurPageIndex() const { return _curPageIndex; }

// With width 320 and current index 1, pages 0, 1 and 2 go to -320, 0 and 320.
float PageView::getPositionXByIndex(int idx) { return getSize().width * static_cast<float>(idx - _curPageIndex); }

// The two pointers are plain caches that scrollPages dereferences, so they have to be renewed
// whenever pages come or go; null marks an empty view.
void PageView::updateBoundaryPages()
{
    if (_pages->count() == 0)
    {
        _firstPage = nullptr;
        _lastPage = nullptr;
        return;
    }
    _firstPage = static_cast<Layout*>(_pages->objectAtIndex(0));
    _lastPage = static_cast<Layout*>(_pages->lastObject());
}

void PageView::updateChildrenSize()
{
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_pages, obj)
    {
        static_cast<Layout*>(obj)->setSize(getSize());
    }
}

// Puts every page at its resting place, which also undoes a half-finished drag. The index is
// clamped first: with three pages and index 2, removing the last page makes it 1, so a page still
// stands at x = 0.
void PageView::updateChildrenPosition()
{
    const int pageCount = static_cast<int>(_pages->count());
    if (pageCount == 0)
    {
        _curPageIndex = 0;
        return;
    }
    if (_curPageIndex >= pageCount)
        _curPageIndex = pageCount - 1;
    const float width = getSize().width;
    for (int i = 0; i < pageCount; ++i)
        static_cast<Layout*>(_pages->objectAtIndex(i))->setPosition(CCPoint((i - _curPageIndex) * width, 0));
}

// ---- children

void PageView::removeChild(CCNode* child) { removeChild(child, true); }

void PageView::removeChild(CCNode* child, bool cleanup)
{
    if (child && _pages->containsObject(child))
    {
        // Exit handlers run by the removal may release this view, whose members are still used
        // afterwards.
        CCObjectHold holdSelf(this);
        // The node tree keeps the page alive until the layout lets it go.
        child->retain();
        const CCScopedRef<CCNode> held(child);
        // Unlisted first, so a nested call for the same page from a handler takes the plain path
        // below.
        _pages->removeObject(child);
        Layout::removeChild(child, cleanup);
        updateBoundaryPages();
        if (_pages->count() == 0)
            _curPageIndex = 0;
        return;
    }
    Layout::removeChild(child, cleanup);
}

void PageView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void PageView::removeAllChildrenWithCleanup(bool cleanup)
{
    _pages->removeAllObjects();
    Layout::removeAllChildrenWithCleanup(cleanup);
    updateBoundaryPages();
    // A page added next belongs where page 0 goes.
    _curPageIndex = 0;
}

// ---- size, layout type, cloning

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    _rightBoundary = getSize().width;
    if (!_pages)
        return;  // a size set while the layout initialises
    // Sizes and positions both derive from the view's width, so both are redone.
    updateChildrenSize();
    updateChildrenPosition();
}

// The view positions its pages itself, so the layout type is fixed to absolute and doLayout just
// clears the dirty flag; a real layout pass could move pages in the middle of a scroll.
void PageView::setLayoutType(LayoutType) {}

LayoutType PageView::getLayoutType() const { return LAYOUT_ABSOLUTE; }

void PageView::doLayout() { _layoutDirty = false; }

std::string PageView::getDescription() const { return "PageView"; }

Widget* PageView::createCloneInstance() { return PageView::create(); }

// addPage lists each clone and gives it a position of its own, whatever it copied from the model.
// The model's current index is not carried over here, so a fresh clone opens on page 0.
void PageView::copyClonedWidgetChildren(Widget* model)
{
    PageView* view = dynamic_cast<PageView*>(model);
    if (!view)
        return;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(view->getPages(), obj)
    {
        addPage(static_cast<Layout*>(static_cast<Layout*>(obj)->clone()));
    }
}

void PageView::copySpecialProperties(Widget* model)
{
    if (dynamic_cast<PageView*>(model))
        Layout::copySpecialProperties(model);
}

// ---- motion

void PageView::movePages(float offset)
{
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_pages, obj)
    {
        Layout* page = static_cast<Layout*>(obj);
        page->setPosition(CCPoint(page->getPosition().x + offset, page->getPosition().y));
    }
}

// Moves the row by the offset but stops it flush with the view's edge, returning false when it had
// to stop. The last drag direction, not the sign of the offset, chooses which end is tested. If
// the first page's left edge is at -30 and the offset is 50, the row moves 30; if the last page's
// right edge is at 350 in a view 320 wide and the offset is -50, it moves -30.
bool PageView::scrollPages(float touchOffset)
{
    if (_pages->count() == 0 || !_firstPage || !_lastPage)
        return false;
    switch (_touchMoveDirection)
    {
    case PAGEVIEW_TOUCHRIGHT:
        if (_firstPage->getLeftInParent() + touchOffset >= _leftBoundary)
        {
            movePages(_leftBoundary - _firstPage->getLeftInParent());
            return false;
        }
        break;
    case PAGEVIEW_TOUCHLEFT:
        if (_lastPage->getRightInParent() + touchOffset <= _rightBoundary)
        {
            movePages(_rightBoundary - _lastPage->getRightInParent());
            return false;
        }
        break;
    }
    movePages(touchOffset);
    return true;
}

// The index changes at once, before the motion has run. A page at x = 320 gives a distance of
// -320, a speed of 320 / 0.2 = 1600 and direction 0, towards the left. A page already at 0 gives
// an empty snap, which the next update ends and still reports.
void PageView::scrollToPage(int idx)
{
    if (idx < 0 || idx >= static_cast<int>(_pages->count()))
        return;
    _curPageIndex = idx;
    Layout* page = static_cast<Layout*>(_pages->objectAtIndex(idx));
    _autoScrollDistance = -page->getPosition().x;
    _autoScrollSpeed = static_cast<float>(std::fabs(_autoScrollDistance) / static_cast<double>(kSnapTime));
    _autoScrollDirection = _autoScrollDistance > 0 ? 1 : 0;
    _autoScrolling = true;
}

// The distance left counts towards zero from either side, and the last step takes just what
// remains, so there is no overshoot. From -320 at speed 1600, a dt of 0.1 moves the row by -160
// and leaves -160; the next such step reaches zero and ends the snap.
void PageView::update(float dt)
{
    if (!_autoScrolling)
        return;
    const float step = _autoScrollSpeed * dt;
    float offset = 0.0f;
    if (_autoScrollDirection == 0)
    {
        if (_autoScrollDistance + step >= 0.0f)
        {
            offset = -_autoScrollDistance;
            _autoScrollDistance = 0.0f;
            _autoScrolling = false;
        }
        else
        {
            _autoScrollDistance += step;
            offset = step;
        }
        scrollPages(-offset);
    }
    else
    {
        if (_autoScrollDistance - step <= 0.0f)
        {
            offset = _autoScrollDistance;
            _autoScrollDistance = 0.0f;
            _autoScrolling = false;
        }
        else
        {
            _autoScrollDistance -= step;
            offset = step;
        }
        scrollPages(offset);
    }
    // Comes last, so a listener that calls scrollToPage starts a new snap that nothing here
    // overwrites.
    if (!_autoScrolling)
        pageTurningEvent();
}

void PageView::pageTurningEvent()
{
    if (_pageViewEventListener && _pageViewEventSelector)
        (_pageViewEventListener->*_pageViewEventSelector)(this, PAGEVIEW_EVENT_TURNING);
}

void PageView::addEventListenerPageView(CCObject* target, SEL_PageViewEvent selector)
{
    _pageViewEventListener = target;
    _pageViewEventSelector = selector;
}

// ---- touches

void PageView::handlePressLogic(const CCPoint& touchPoint) { _lastTouchX = convertToNodeSpace(touchPoint).x; }

void PageView::handleMoveLogic(const CCPoint& touchPoint)
{
    const float x = convertToNodeSpace(touchPoint).x;
    // Measured in the view's own space against the previous touch, so a scaled view still follows
    // the finger. A zero offset keeps the earlier direction.
    const float offset = x - _lastTouchX;
    _lastTouchX = x;
    if (offset < 0)
        _touchMoveDirection = PAGEVIEW_TOUCHLEFT;
    else if (offset > 0)
        _touchMoveDirection = PAGEVIEW_TOUCHRIGHT;
    scrollPages(offset);
}

// Decides by how far the current page has been moved, not by the release point, which is ignored.
// In a view 320 wide, x = -170 passes the half of 160 and goes to the next page, while x = -100
// snaps back. One release turns one page at most.
void PageView::handleReleaseLogic(const CCPoint&)
{
    if (_pages->count() == 0)
        return;
    Layout* current = getPage(_curPageIndex);
    // The index can lie past the end after the last page was taken out through removeChild
    // directly, which does not clamp it.
    if (!current)
        return;
    const float x = current->getPosition().x;
    const float half = getSize().width / 2.0f;
    const int pageCount = static_cast<int>(_pages->count());
    if (x <= -half)
    {
        // There is no page beyond the end, so the row is shifted back at once instead of starting
        // a snap.
        if (_curPageIndex >= pageCount - 1)
            scrollPages(-x);
        else
            scrollToPage(_curPageIndex + 1);
    }
    else if (x >= half)
    {
        if (_curPageIndex <= 0)
            scrollPages(-x);
        else
            scrollToPage(_curPageIndex - 1);
    }
    else
    {
        scrollToPage(_curPageIndex);
    }
}

void PageView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    switch (handleState)
    {
    case 0: handlePressLogic(touchPoint); break;
    case 1:
        // Small movements stay with the pressed child; beyond the limit it loses focus and the row
        // takes over. With a limit of 5 and a touch started at x = 100, 104 does nothing, and 106
        // moves the row by the whole 6 in an unscaled view, since _lastTouchX still holds the
        // press point.
        if (std::fabs(sender->getTouchStartPos().x - touchPoint.x) > _focusCancelDistance)
        {
            sender->setFocused(false);
            handleMoveLogic(touchPoint);
        }
        break;
    case 2:
    // A cancelled touch inside a page must not leave the view between pages.
    case 3: handleReleaseLogic(touchPoint); break;
    default: break;
    }
}

void PageView::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    interceptTouchEvent(handleState, sender, touchPoint);
}

bool PageView::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    const bool pass = Layout::onTouchBegan(touch, event);
    // A touch that missed the view must not replace the x value from which the next move is
    // measured.
    if (_hitByTouch)
        handlePressLogic(touch->getLocation());
    return pass;
}

// Does not call Layout's handler, so it records the position, informs the parent widget and fires
// the move event itself.
void PageView::onTouchMoved(CCTouch* touch, CCEvent*)
{
    _touchMovePos = touch->getLocation();
    handleMoveLogic(_touchMovePos);
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(1, this, _touchMovePos);
    moveEvent();
}

void PageView::onTouchEnded(CCTouch* touch, CCEvent* event)
{
    // The base handler goes first, because _touchEndPos is read below and not set here.
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(_touchEndPos);
}

void PageView::onTouchCancelled(CCTouch* touch, CCEvent* event)
{
    Layout::onTouchCancelled(touch, event);
    // A cancel settles the row just as a normal end does, so no page is left halfway.
    handleReleaseLogic(touch->getLocation());
}

}  // namespace ui
}  // namespace lantern
