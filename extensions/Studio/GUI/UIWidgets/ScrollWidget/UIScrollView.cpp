/*
 * Moves one inner container behind a clipped view and keeps its edges within limits. Calls that
 * add, remove or find children go on to that container. Touches on the view, or on widgets inside
 * it, reach the press, move and release handlers: a move goes through scrollChildren, which clamps
 * the step and sends the events, and a release starts a bounce or an inertia scroll. update() then
 * carries scrolls and bounces on frame by frame and times the press. The boundaries come from
 * onSizeChanged, so the view needs its size first.
 */
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollInnerContainer.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace ui {

namespace {

const CCPoint SCROLLDIR_UP(0.0f, 1.0f);
const CCPoint SCROLLDIR_DOWN(0.0f, -1.0f);
const CCPoint SCROLLDIR_LEFT(-1.0f, 0.0f);
const CCPoint SCROLLDIR_RIGHT(1.0f, 0.0f);

// Points per second squared, negative because it slows the scroll. From the speed cap of 1000,
// inertia lasts at most 1 s and covers at most 500 points.
const float kInertiaAcceleration = -1000.0f;
const double kInertiaSpeedCap = 1000.0;
const float kShortestInertiaPress = 0.016f;
const float kBounceTime = 0.2f;

}  // namespace

ScrollView::ScrollView()
: _innerContainer(nullptr)
, _direction(SCROLLVIEW_DIR_VERTICAL)
, _pressPoint(CCPointZero)
, _movePoint(CCPointZero)
, _releasePoint(CCPointZero)
, _previousMovePoint(CCPointZero)
, _autoScrollDirection(CCPointZero)
, _topBoundary(0.0f)
, _bottomBoundary(0.0f)
, _leftBoundary(0.0f)
, _rightBoundary(0.0f)
, _bounceTopBoundary(0.0f)
, _bounceBottomBoundary(0.0f)
, _bounceLeftBoundary(0.0f)
, _bounceRightBoundary(0.0f)
, _autoScrolling(false)
, _autoScrollElapsed(0.0f)
, _autoScrollStartSpeed(0.0f)
, _autoScrollAcceleration(kInertiaAcceleration)
, _autoScrollAttenuated(false)
, _checkAutoScrollDestination(false)
, _autoScrollDestination(CCPointZero)
, _autoScrollTime(0.0f)
, _pressed(false)
, _slidTime(0.0f)
, _containerMovePoint(CCPointZero)
, _childFocusCancelOffset(5.0f)
, _leftBounceNeeded(false)
, _topBounceNeeded(false)
, _rightBounceNeeded(false)
, _bottomBounceNeeded(false)
, _bounceEnabled(false)
, _bouncing(false)
, _bounceDirection(CCPointZero)
, _bounceSpeed(0.0f)
, _inertiaScrollEnabled(true)
, _scrollViewEventListener(nullptr)
, _scrollViewEventSelector(nullptr)
{
}

ScrollView::~ScrollView()
{
    _scrollViewEventListener = nullptr;
    _scrollViewEventSelector = nullptr;
}

ScrollView* ScrollView::create()
{
    return ccCreateIfInit<ScrollView>([](ScrollView* v) { return v->init(); });
}

CCObject* ScrollView::createInstance() { return create(); }

bool ScrollView::init()
{
    // Layout::init must come first: _innerContainer is made in initRenderer and is used without a
    // null check below.
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    _innerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer()
{
    Layout::initRenderer();
    _innerContainer = ScrollInnerContainer::create();
    // The qualified call matters: this class's own addChild would pass the container on to itself
    // as its child.
    Layout::addChild(_innerContainer, 1, 1);
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // Without the scheduled update neither auto scrolls nor bounces would advance, and the press
    // time would stay 0, which rules out inertia.
    scheduleUpdate();
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    const float W = _size.width;
    const float H = _size.height;
    _topBoundary = H;
    _rightBoundary = W;
    // With bounce enabled an edge may be dragged a third of the view inwards. For a height of 300
    // the container's top edge may sink to 200 and its bottom edge may rise to 100.
    const float bounceH = H / 3.0f;
    const float bounceW = W / 3.0f;
    _bounceTopBoundary = H - bounceH;
    _bounceBottomBoundary = bounceH;
    _bounceLeftBoundary = bounceW;
    _bounceRightBoundary = W - bounceW;
    if (!_innerContainer)
        return;
    const CCSize& inner = _innerContainer->getSize();
    // The container grows with the view but is not shrunk here, so it covers the view on both
    // axes.
    _innerContainer->setSize(CCSize(std::max(W, inner.width), std::max(H, inner.height)));
    // Lines up the top edges, for a container anchored at its bottom left: heights of 300 and 900
    // give y = -600. A resize thus drops the former scroll position.
    _innerContainer->setPosition(CCPoint(0.0f, H - _innerContainer->getSize().height));
}

// ---- configuration

void ScrollView::setDirection(SCROLLVIEW_DIR dir) { _direction = dir; }

SCROLLVIEW_DIR ScrollView::getDirection() { return _direction; }

void ScrollView::setInnerContainerSize(const CCSize& size)
{
    const float W = _size.width;
    const float H = _size.height;
    const CCSize old = _innerContainer->getSize();
    float width = size.width;
    float height = size.height;
    // A container smaller than the view would leave a gap along one edge, so the size is raised to
    // the view's.
    if (width < W)
    {
        CCLogDebug("Inner width <= scrollview width, it will be force sized!");
        width = W;
    }
    if (height < H)
    {
        CCLogDebug("Inner height <= scrollview height, it will be force sized!");
        height = H;
    }
    _innerContainer->setSize(CCSize(width, height));
    const CCSize& now = _innerContainer->getSize();
    switch (_direction)
    {
    // Growth pushes the top edge up, so the container moves down by the difference: from height
    // 600 to 900 the step is -300. It goes through scrollChildren, so limits and events apply.
    case SCROLLVIEW_DIR_VERTICAL: scrollChildren(0.0f, old.height - now.height); break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        // Needed when shrinking has pulled the right edge inside the view: from width 900 to 600,
        // a shift of 300 puts that edge back where it was.
        if (_innerContainer->getRightInParent() <= W)
            scrollChildren(old.width - now.width, 0.0f);
        break;
    case SCROLLVIEW_DIR_BOTH:
    {
        const float dx = _innerContainer->getRightInParent() <= W ? old.width - now.width : 0.0f;
        scrollChildren(dx, old.height - now.height);
        break;
    }
    default: break;
    }
    const CCPoint& a = _innerContainer->getAnchorPoint();
    if (_innerContainer->getLeftInParent() > 0.0f)
        _innerContainer->setPosition(CCPoint(a.x * now.width, _innerContainer->getPosition().y));
    if (_innerContainer->getRightInParent() < W)
        _innerContainer->setPosition(CCPoint(W - (1.0f - a.x) * now.width, _innerContainer->getPosition().y));
    if (_innerContainer->getPosition().y > 0.0f)
        _innerContainer->setPosition(CCPoint(_innerContainer->getPosition().x, a.y * now.height));
    if (_innerContainer->getTopInParent() < H)
        _innerContainer->setPosition(CCPoint(_innerContainer->getPosition().x, H - (1.0f - a.y) * now.height));
}

const CCSize& ScrollView::getInnerContainerSize() const { return _innerContainer->getSize(); }

Layout* ScrollView::getInnerContainer() { return _innerContainer; }

void ScrollView::setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }

bool ScrollView::isBounceEnabled() const { return _bounceEnabled; }

void ScrollView::setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }

bool ScrollView::isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }

void ScrollView::addEventListenerScrollView(CCObject* target, SEL_ScrollViewEvent selector)
{
    _scrollViewEventListener = target;
    _scrollViewEventSelector = selector;
}

// Runs the listener at once, inside the caller. Scroll and bounce steps call this before moving
// the container, so a handler sees the old position.
void ScrollView::scrollEvent(ScrollviewEventType type)
{
    if (_scrollViewEventListener && _scrollViewEventSelector)
        (_scrollViewEventListener->*_scrollViewEventSelector)(this, type);
}

void ScrollView::setLayoutType(LayoutType type) { _innerContainer->setLayoutType(type); }

LayoutType ScrollView::getLayoutType() const { return _innerContainer->getLayoutType(); }

void ScrollView::doLayout() { _layoutDirty = false; }

std::string ScrollView::getDescription() const { return "ScrollView"; }

// ---- children and nodes

void ScrollView::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0); }

void ScrollView::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

// The two shorter overloads end here, with 0 for order and tag when the child is null. Children go
// into the container so that moving it moves them.
void ScrollView::addChild(CCNode* child, int zOrder, int tag) { _innerContainer->addChild(child, zOrder, tag); }

void ScrollView::removeChild(CCNode* child) { removeChild(child, true); }

void ScrollView::removeChild(CCNode* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

CCArray* ScrollView::getChildren() { return _innerContainer->getChildren(); }

unsigned int ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }

CCNode* ScrollView::getChildByTag(int tag) { return _innerContainer->getChildByTag(tag); }

Widget* ScrollView::getChildByName(const char* name) { return _innerContainer->getChildByName(name); }

void ScrollView::addNode(CCNode* node, int zOrder, int tag) { _innerContainer->addNode(node, zOrder, tag); }

CCNode* ScrollView::getNodeByTag(int tag) { return _innerContainer->getNodeByTag(tag); }

CCArray* ScrollView::getNodes() { return _innerContainer->getNodes(); }

void ScrollView::removeNode(CCNode* node) { _innerContainer->removeNode(node); }

void ScrollView::removeNodeByTag(int tag) { _innerContainer->removeNodeByTag(tag); }

void ScrollView::removeAllNodes() { _innerContainer->removeAllNodes(); }

// ---- jumps and scrolls

void ScrollView::jumpToDestination(const CCPoint& des)
{
    // A jump sets the position directly: no scroll events are sent and a running auto scroll is
    // not stopped.
    float x = des.x;
    float y = des.y;
    const bool vertical = _direction == SCROLLVIEW_DIR_VERTICAL || _direction == SCROLLVIEW_DIR_BOTH;
    const bool horizontal = _direction == SCROLLVIEW_DIR_HORIZONTAL || _direction == SCROLLVIEW_DIR_BOTH;
    // On an axis that scrolls, a destination at or below 0 is held at view size minus container
    // size. View 300 and container 900: -800 becomes -600, while -450 stays.
    if (vertical && des.y <= 0.0f)
        y = std::max(des.y, _size.height - _innerContainer->getSize().height);
    if (horizontal && des.x <= 0.0f)
        x = std::max(des.x, _size.width - _innerContainer->getSize().width);
    _innerContainer->setPosition(CCPoint(x, y));
}

bool ScrollView::scrollsBothWays()
{
    if (_direction == SCROLLVIEW_DIR_BOTH)
        return true;
    CCLog("Scroll diretion is not both!");
    return false;
}

namespace {

/** The destinations the jump and scroll families share. */
struct Destinations
{
    // Capitals are the view's size, small letters the container's; x0 and y0 are its current
    // position, kept on the axis a destination leaves alone. destinations() fills the fields in
    // this order, so they must not be reordered.
    float W, H, w, h, x0, y0;
    CCPoint bottom() const { return CCPoint(x0, 0.0f); }
    CCPoint top() const { return CCPoint(x0, H - h); }
    CCPoint left() const { return CCPoint(0.0f, y0); }
    CCPoint right() const { return CCPoint(W - w, y0); }
    CCPoint topLeft() const { return CCPoint(0.0f, H - h); }
    CCPoint topRight() const { return CCPoint(W - w, H - h); }
    CCPoint bottomLeft() const { return CCPoint(0.0f, 0.0f); }
    CCPoint bottomRight() const { return CCPoint(W - w, 0.0f); }
    // 0 is the top and 100 the bottom: H 300, h 900 and p 25 give -600 + 150 = -450.
    CCPoint percentVertical(float p) const { return CCPoint(x0, (H - h) + p * (h - H) / 100.0f); }
    CCPoint percentHorizontal(float p) const { return CCPoint(-(p * (w - W) / 100.0f), y0); }
    CCPoint percentBoth(const CCPoint& p) const
    {
        return CCPoint(-(p.x * (w - W) / 100.0f), (H - h) + p.y * (h - H) / 100.0f);
    }
};

Destinations destinations(const CCSize& view, Layout* inner)
{
    return {view.width, view.height, inner->getSize().width, inner->getSize().height, inner->getPosition().x,
            inner->getPosition().y};
}

}  // namespace

// One destination function serves both methods of a pair, so jump and scroll aim at the same
// point, computed from the sizes and position at the call.
#define LANTERN_SCROLL_PAIR(JUMP, SCROLL, DEST)                                                          \
    void ScrollView::JUMP() { jumpToDestination(destinations(_size, _innerContainer).DEST()); }           \
    void ScrollView::SCROLL(float time, bool attenuated)                                                  \
    {                                                                                                     \
        startAutoScrollChildrenWithDestination(destinations(_size, _innerContainer).DEST(), time, attenuated); \
    }
#define LANTERN_SCROLL_CORNER_PAIR(JUMP, SCROLL, DEST)                                                   \
    void ScrollView::JUMP()                                                                               \
    {                                                                                                     \
        if (scrollsBothWays())                                                                            \
            jumpToDestination(destinations(_size, _innerContainer).DEST());                               \
    }                                                                                                     \
    void ScrollView::SCROLL(float time, bool attenuated)                                                  \
    {                                                                                                     \
        if (scrollsBothWays())                                                                            \
            startAutoScrollChildrenWithDestination(destinations(_size, _innerContainer).DEST(), time, attenuated); \
    }

LANTERN_SCROLL_PAIR(jumpToBottom, scrollToBottom, bottom)
LANTERN_SCROLL_PAIR(jumpToTop, scrollToTop, top)
LANTERN_SCROLL_PAIR(jumpToLeft, scrollToLeft, left)
LANTERN_SCROLL_PAIR(jumpToRight, scrollToRight, right)
LANTERN_SCROLL_CORNER_PAIR(jumpToTopLeft, scrollToTopLeft, topLeft)
LANTERN_SCROLL_CORNER_PAIR(jumpToTopRight, scrollToTopRight, topRight)
LANTERN_SCROLL_CORNER_PAIR(jumpToBottomLeft, scrollToBottomLeft, bottomLeft)
LANTERN_SCROLL_CORNER_PAIR(jumpToBottomRight, scrollToBottomRight, bottomRight)

#undef LANTERN_SCROLL_PAIR
#undef LANTERN_SCROLL_CORNER_PAIR

void ScrollView::jumpToPercentVertical(float percent)
{
    jumpToDestination(destinations(_size, _innerContainer).percentVertical(percent));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    jumpToDestination(destinations(_size, _innerContainer).percentHorizontal(percent));
}

void ScrollView::jumpToPercentBothDirection(const CCPoint& percent)
{
    if (_direction == SCROLLVIEW_DIR_BOTH)
        jumpToDestination(destinations(_size, _innerContainer).percentBoth(percent));
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated)
{
    startAutoScrollChildrenWithDestination(destinations(_size, _innerContainer).percentVertical(percent), time,
                                           attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated)
{
    startAutoScrollChildrenWithDestination(destinations(_size, _innerContainer).percentHorizontal(percent), time,
                                           attenuated);
}

void ScrollView::scrollToPercentBothDirection(const CCPoint& percent, float time, bool attenuated)
{
    if (_direction == SCROLLVIEW_DIR_BOTH)
        startAutoScrollChildrenWithDestination(destinations(_size, _innerContainer).percentBoth(percent), time,
                                               attenuated);
}

// ---- motion

void ScrollView::moveChildren(float offsetX, float offsetY)
{
    _containerMovePoint = _innerContainer->getPosition() + CCPoint(offsetX, offsetY);
    _innerContainer->setPosition(_containerMovePoint);
}

// Tests whether a step takes an edge to its limit or past it; rising means towards larger
// coordinates. On a hit, applied becomes the distance to the limit: edge -20, step 30, limit 0
// gives 20. Landing exactly on the limit counts as a hit, and an edge already past it is sent
// back: edge 10 gives -10. Without a hit applied is left as it was, so callers preset it to the
// full step.
bool ScrollView::clampStep(float edge, float step, float limit, bool rising, float& applied, ScrollviewEventType event)
{
    if (rising ? edge + step < limit : edge + step > limit)
        return false;
    applied = limit - edge;
    scrollEvent(event);
    return true;
}

// Returns false when a limit cut the step, which autoScrollChildren takes as the end of the
// scroll. The SCROLLING event goes out before the edges are read, so a move made by the listener
// is counted in.
bool ScrollView::scrollChildren(float dx, float dy)
{
    scrollEvent(SCROLLVIEW_EVENT_SCROLLING);
    // The bounce limits let edges come inside the view; checkBounceBoundary later measures against
    // the plain boundaries to bring them back.
    const float T = _bounceEnabled ? _bounceTopBoundary : _topBoundary;
    const float B = _bounceEnabled ? _bounceBottomBoundary : _bottomBoundary;
    const float L = _bounceEnabled ? _bounceLeftBoundary : _leftBoundary;
    const float R = _bounceEnabled ? _bounceRightBoundary : _rightBoundary;
    const float left = _innerContainer->getLeftInParent();
    const float right = _innerContainer->getRightInParent();
    const float bottom = _innerContainer->getBottomInParent();
    const float top = _innerContainer->getTopInParent();
    bool unclamped = true;
    float ox = dx;
    float oy = dy;
    auto testBottom = [&] { unclamped &= !clampStep(bottom, dy, B, true, oy, SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM); };
    auto testTop = [&] { unclamped &= !clampStep(top, dy, T, false, oy, SCROLLVIEW_EVENT_SCROLL_TO_TOP); };
    auto testRight = [&] { unclamped &= !clampStep(right, dx, R, false, ox, SCROLLVIEW_EVENT_SCROLL_TO_RIGHT); };
    auto testLeft = [&] { unclamped &= !clampStep(left, dx, L, true, ox, SCROLLVIEW_EVENT_SCROLL_TO_LEFT); };
    switch (_direction)
    {
    // Both ends are tested whatever the sign of dy, so even a step of 0 with an edge on its limit
    // counts as clamped and sends that edge's event.
    case SCROLLVIEW_DIR_VERTICAL:
        testBottom();
        testTop();
        moveChildren(0.0f, oy);
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        testRight();
        testLeft();
        moveChildren(ox, 0.0f);
        break;
    case SCROLLVIEW_DIR_BOTH:
        // Here the sign picks the edge to test, and an axis with no movement is not tested.
        // Otherwise a sideways scroll would end at once while the container rests at its top.
        if (dx > 0.0f)
            testLeft();
        else if (dx < 0.0f)
            testRight();
        if (dy > 0.0f)
            testBottom();
        else if (dy < 0.0f)
            testTop();
        moveChildren(ox, oy);
        break;
    default: break;
    }
    return unclamped;
}

void ScrollView::checkBounceBoundary()
{
    _bottomBounceNeeded = _innerContainer->getBottomInParent() > _bottomBoundary;
    if (_bottomBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
    _topBounceNeeded = _innerContainer->getTopInParent() < _topBoundary;
    if (_topBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
    _rightBounceNeeded = _innerContainer->getRightInParent() < _rightBoundary;
    if (_rightBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
    _leftBounceNeeded = _innerContainer->getLeftInParent() > _leftBoundary;
    if (_leftBounceNeeded)
        scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
}

bool ScrollView::checkNeedBounce()
{
    if (!_bounceEnabled)
        return false;
    checkBounceBoundary();
    if (!_topBounceNeeded && !_bottomBounceNeeded && !_leftBounceNeeded && !_rightBounceNeeded)
        return false;
    const float W = _size.width;
    const float H = _size.height;
    const float left = _innerContainer->getLeftInParent();
    const float right = _innerContainer->getRightInParent();
    const float bottom = _innerContainer->getBottomInParent();
    const float top = _innerContainer->getTopInParent();
    // The way from the displaced edge or corner to its place in the view. Pairs are tested first,
    // as a single edge would correct just one axis.
    CCPoint v;
    if (_topBounceNeeded && _leftBounceNeeded)
        v = CCPoint(0.0f, H) - CCPoint(left, top);
    else if (_topBounceNeeded && _rightBounceNeeded)
        v = CCPoint(W, H) - CCPoint(right, top);
    else if (_bottomBounceNeeded && _leftBounceNeeded)
        v = CCPoint(0.0f, 0.0f) - CCPoint(left, bottom);
    else if (_bottomBounceNeeded && _rightBounceNeeded)
        v = CCPoint(W, 0.0f) - CCPoint(right, bottom);
    else if (_topBounceNeeded)
        v = CCPoint(0.0f, H - top);
    else if (_bottomBounceNeeded)
        v = CCPoint(0.0f, -bottom);
    else if (_leftBounceNeeded)
        v = CCPoint(-left, 0.0f);
    else
        v = CCPoint(W - right, 0.0f);
    // normalize() returns a new vector, so v keeps its length for the speed. A top edge at 240 in
    // a view 300 high gives v = (0, 60), covered in 0.2 s at 300 points per second.
    _bounceDirection = v.normalize();
    startBounceChildren(v.getLength() / kBounceTime);
    return true;
}

void ScrollView::startBounceChildren(float v)
{
    _bounceSpeed = v;
    _bouncing = true;
}

void ScrollView::stopBounceChildren()
{
    _bouncing = false;
    _bounceSpeed = 0.0f;
    _leftBounceNeeded = false;
    _rightBounceNeeded = false;
    _topBounceNeeded = false;
    _bottomBounceNeeded = false;
}

void ScrollView::bounceChildren(float dt)
{
    if (_bounceSpeed <= 0.0f)
        stopBounceChildren();
    const CCPoint step = _bounceDirection * (dt * _bounceSpeed);
    if (!bounceScrollChildren(step.x, step.y))
        stopBounceChildren();
}

bool ScrollView::bounceScrollChildren(float dx, float dy)
{
    const float left = _innerContainer->getLeftInParent();
    const float right = _innerContainer->getRightInParent();
    const float bottom = _innerContainer->getBottomInParent();
    const float top = _innerContainer->getTopInParent();
    bool unclamped = true;
    float ox = dx;
    float oy = dy;
    // The edges are the reverse of those in scrollChildren: moving right brings back a right edge
    // lying inside the view. The clamp lands the last step on the boundary: right edge 290, dx 15
    // and width 300 give 10.
    if (dx > 0.0f)
        unclamped &= !clampStep(right, dx, _rightBoundary, true, ox, SCROLLVIEW_EVENT_BOUNCE_RIGHT);
    else if (dx < 0.0f)
        unclamped &= !clampStep(left, dx, _leftBoundary, false, ox, SCROLLVIEW_EVENT_BOUNCE_LEFT);
    if (dy > 0.0f)
        unclamped &= !clampStep(top, dy, _topBoundary, true, oy, SCROLLVIEW_EVENT_BOUNCE_TOP);
    else if (dy < 0.0f)
        unclamped &= !clampStep(bottom, dy, _bottomBoundary, false, oy, SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
    if (dx != 0.0f || dy != 0.0f)
        moveChildren(ox, oy);
    return unclamped;
}

void ScrollView::startAutoScrollChildrenWithDestination(const CCPoint& des, float time, bool attenuated)
{
    // This form catches a NaN time as well as zero and negative ones; the divisions below need a
    // positive time.
    if (!(time > 0.0f))
    {
        // No time to spread the move over: go there in one step, clamps and events included.
        stopAutoScrollChildren();
        const CCPoint dis = des - _innerContainer->getPosition();
        scrollChildren(dis.x, dis.y);
        return;
    }
    _checkAutoScrollDestination = false;
    _autoScrollDestination = des;
    const CCPoint dis = des - _innerContainer->getPosition();
    const CCPoint dir = dis.normalize();
    const float distance = dis.getLength();
    float speed = 0.0f;
    float acceleration = kInertiaAcceleration;
    // Slowing evenly to 0 covers half of start speed times time, hence the factor 2. For 300
    // points in 2 s: speed 300, acceleration -150, and 300 * 2 - 150 * 4 / 2 = 300.
    if (attenuated)
    {
        acceleration = -(2.0f * distance) / (time * time);
        speed = 2.0f * distance / time;
    }
    else
    {
        // At constant speed nothing slows the scroll to a stop, so the destination must be
        // watched: 300 points in 2 s run at 150 per second until it is reached.
        _checkAutoScrollDestination = true;
        speed = distance / time;
    }
    startAutoScrollChildrenWithOriginalSpeed(dir, speed, attenuated, acceleration);
    // Set after the call, because that call resets the time to 0 through stopAutoScrollChildren.
    _autoScrollTime = time;
}

void ScrollView::startAutoScrollChildrenWithOriginalSpeed(const CCPoint& dir, float v, bool attenuated,
                                                          float acceleration)
{
    // Must run before the new values are stored, since it resets the speed and the running flag
    // along with the elapsed time of a former scroll.
    stopAutoScrollChildren();
    _autoScrollDirection = dir;
    _autoScrollAttenuated = attenuated;
    _autoScrollStartSpeed = v;
    _autoScrolling = true;
    _autoScrollAcceleration = acceleration;
}

void ScrollView::stopAutoScrollChildren()
{
    _autoScrolling = false;
    _autoScrollStartSpeed = 0.0f;
    _autoScrollElapsed = 0.0f;
    _autoScrollTime = 0.0f;
}

void ScrollView::endAutoScroll()
{
    stopAutoScrollChildren();
    checkNeedBounce();
}

// Shortens the offsets so that the container's left or bottom edge lands on the destination, and
// then returns false. Bottom -10, offset 15 and destination 0 give an offset of 10.
bool ScrollView::checkCustomScrollDestination(float* touchOffsetX, float* touchOffsetY)
{
    const CCPoint& d = _autoScrollDestination;
    const float left = _innerContainer->getLeftInParent();
    const float bottom = _innerContainer->getBottomInParent();
    bool reached = false;
    auto clampY = [&](bool up) {
        if (up ? bottom + *touchOffsetY >= d.y : bottom + *touchOffsetY <= d.y)
        {
            *touchOffsetY = d.y - bottom;
            reached = true;
        }
    };
    auto clampX = [&](bool right) {
        if (right ? left + *touchOffsetX >= d.x : left + *touchOffsetX <= d.x)
        {
            *touchOffsetX = d.x - left;
            reached = true;
        }
    };
    switch (_direction)
    {
    case SCROLLVIEW_DIR_VERTICAL: clampY(_autoScrollDirection.y > 0.0f); break;
    case SCROLLVIEW_DIR_HORIZONTAL: clampX(_autoScrollDirection.x > 0.0f); break;
    case SCROLLVIEW_DIR_BOTH:
        // An axis without movement is skipped: already at its destination, it would count as
        // reached and end the scroll along the other axis.
        if (*touchOffsetX != 0.0f)
            clampX(*touchOffsetX > 0.0f);
        if (*touchOffsetY != 0.0f)
            clampY(*touchOffsetY > 0.0f);
        break;
    default: break;
    }
    return !reached;
}

void ScrollView::autoScrollChildren(float dt)
{
    const float t0 = _autoScrollElapsed;
    _autoScrollElapsed = t0 + dt;
    const CCPoint& dir = _autoScrollDirection;
    const float speed = _autoScrollStartSpeed;
    if (_autoScrollAttenuated)
    {
        // The speed at the end of this frame decides: once it would be zero or less, the scroll
        // ends without a further step, as later steps would run backwards.
        if (speed + _autoScrollAcceleration * (t0 + dt) <= 0.0f)
        {
            endAutoScroll();
            return;
        }
        // Mean of the speeds at the frame's start and end, times dt, which is exact for even
        // deceleration. Speed 1000, acceleration -1000, t0 0.5 and dt 0.1: speeds 500 and 400,
        // step 45.
        const float s = (speed + _autoScrollAcceleration * (2.0f * t0 + dt) * 0.5f) * dt;
        if (!scrollChildren(s * dir.x, s * dir.y))
            endAutoScroll();
        return;
    }
    float ox = dir.x * dt * speed;
    float oy = dir.y * dt * speed;
    if (_checkAutoScrollDestination)
    {
        // Must run before scrollChildren: it measures from the container's position before the
        // move and shortens the step passed on.
        const bool r1 = checkCustomScrollDestination(&ox, &oy);
        const bool r2 = scrollChildren(ox, oy);
        // Nothing clamps a view that does not scroll: its requested time ends it.
        const bool timeUp = _direction == SCROLLVIEW_DIR_NONE && _autoScrollTime > 0.0f &&
                            _autoScrollElapsed >= _autoScrollTime;
        if (!r1 || !r2 || timeUp)
            endAutoScroll();
        return;
    }
    if (!scrollChildren(ox, oy))
        endAutoScroll();
}

void ScrollView::startRecordSlidAction()
{
    // The finger takes over, so the scroll is stopped without the check in endAutoScroll, which
    // could start a bounce under the finger.
    if (_autoScrolling)
        stopAutoScrollChildren();
    if (_bouncing)
        stopBounceChildren();
    _slidTime = 0.0f;
}

void ScrollView::endRecordSlidAction()
{
    if (checkNeedBounce())
        return;
    // The press time grows in update(), so a press and release between two frames has 0 here; the
    // test also keeps the division below from a zero divisor.
    if (!_inertiaScrollEnabled || !(_slidTime > kShortestInertiaPress))
        return;
    double distance = 0.0;
    CCPoint direction = CCPointZero;
    switch (_direction)
    {
    case SCROLLVIEW_DIR_VERTICAL:
        distance = _releasePoint.y - _pressPoint.y;
        direction = distance < 0 ? SCROLLDIR_DOWN : SCROLLDIR_UP;
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        distance = _releasePoint.x - _pressPoint.x;
        direction = distance < 0 ? SCROLLDIR_LEFT : SCROLLDIR_RIGHT;
        break;
    case SCROLLVIEW_DIR_BOTH:
    {
        const CCPoint drag = _releasePoint - _pressPoint;
        distance = drag.getLength();
        direction = drag.normalize();
        break;
    }
    default: break;
    }
    // Average speed over the whole press, not the speed at its end. 150 points in 0.25 s give 600
    // per second, which runs on for 0.6 s and 180 points; 500 points would give 2000, capped at
    // 1000.
    const float speed = static_cast<float>(std::min(std::fabs(distance) / _slidTime, kInertiaSpeedCap));
    startAutoScrollChildrenWithOriginalSpeed(direction, speed, true, kInertiaAcceleration);
    _slidTime = 0.0f;
}

void ScrollView::recordSlidTime(float dt)
{
    if (_pressed)
        _slidTime += dt;
}

void ScrollView::update(float dt)
{
    // Auto scroll goes first: when it ends past a boundary it sets _bouncing, and the bounce then
    // takes its first step in the same frame.
    if (_autoScrolling)
        autoScrollChildren(dt);
    if (_bouncing)
        bounceChildren(dt);
    recordSlidTime(dt);
}

// ---- touches

void ScrollView::handlePressLogic(const CCPoint& touchPoint)
{
    _pressPoint = convertToNodeSpace(touchPoint);
    _previousMovePoint = _pressPoint;
    startRecordSlidAction();
    _pressed = true;
}

void ScrollView::handleMoveLogic(const CCPoint& touchPoint)
{
    _movePoint = convertToNodeSpace(touchPoint);
    // The step since the last handled move, not since the press, as scrollChildren adds to the
    // current position.
    const CCPoint delta = _movePoint - _previousMovePoint;
    _previousMovePoint = _movePoint;
    switch (_direction)
    {
    case SCROLLVIEW_DIR_VERTICAL: scrollChildren(0.0f, delta.y); break;
    case SCROLLVIEW_DIR_HORIZONTAL: scrollChildren(delta.x, 0.0f); break;
    case SCROLLVIEW_DIR_BOTH: scrollChildren(delta.x, delta.y); break;
    default: break;
    }
}

void ScrollView::handleReleaseLogic(const CCPoint& touchPoint)
{
    _releasePoint = convertToNodeSpace(touchPoint);
    endRecordSlidAction();
    _pressed = false;
}

void ScrollView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    switch (handleState)
    {
    case 0: handlePressLogic(touchPoint); break;
    case 1:
        // Small movements stay with the child. They do not update _previousMovePoint, so the first
        // step taken includes them: moves to 3 and then 7 points along the scroll direction scroll
        // by 7.
        if (sender->getTouchStartPos().getDistance(touchPoint) > _childFocusCancelOffset)
        {
            sender->setFocused(false);
            handleMoveLogic(touchPoint);
        }
        break;
    case 2:
    case 3: handleReleaseLogic(touchPoint); break;
    default: break;
    }
}

void ScrollView::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    interceptTouchEvent(handleState, sender, touchPoint);
}

bool ScrollView::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    // The base call comes first, as the hit flag and start position are read after it. A touch
    // that misses the view leaves a running scroll or bounce alone.
    const bool pass = Layout::onTouchBegan(touch, event);
    if (_hitByTouch)
        handlePressLogic(_touchStartPos);
    return pass;
}

void ScrollView::onTouchMoved(CCTouch* touch, CCEvent* event)
{
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(_touchMovePos);
}

void ScrollView::onTouchEnded(CCTouch* touch, CCEvent* event)
{
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(_touchEndPos);
}

void ScrollView::onTouchCancelled(CCTouch* touch, CCEvent* event)
{
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch->getLocation());
}

// ---- cloning

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copySpecialProperties(Widget* model)
{
    // A model of another type copies nothing here, not even the Layout properties.
    ScrollView* view = dynamic_cast<ScrollView*>(model);
    if (!view)
        return;
    Layout::copySpecialProperties(model);
    // Not a plain copy: the size is raised to at least this view's own, and the container may
    // shift under the direction this view had before the next line.
    setInnerContainerSize(view->getInnerContainerSize());
    setDirection(view->_direction);
    setBounceEnabled(view->_bounceEnabled);
    setInertiaScrollEnabled(view->_inertiaScrollEnabled);
}

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

}  // namespace ui
}  // namespace lantern
