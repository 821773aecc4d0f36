/*
 * Scrolls and zooms a container node inside a clipped rectangle, driven by touches, by timed
 * actions or by direct calls. The touch callbacks collect touches in m_pTouches: one finger moves
 * the container through setContentOffset, two change its scale through setZoomScale. When a
 * dragging finger lifts, a scheduled step carries on with the last movement, slows it down, and
 * finally slides the container back within its edges. The scroll offset is simply the container's
 * position, so it is zero or negative for content larger than the view. Most methods reach the
 * container through container(), which replaces one that was removed, so initialisation must come
 * first.
 */
#include "extensions/GUI/CCScrollView/CCScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CCDirector.h"
#include "actions/CCActionTween.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "effects/CCGridBase.h"
#include "math/gl_matrix.h"
#include "platform/CCDevice.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"
#include "script_support/CCScriptSupport.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

namespace {

const float kSlowdownFactor = 0.95f;
// At 160 dots per inch and a view scale of 1 this is 7 points of finger travel.
const float kMovedThresholdInches = 7.0f / 160.0f;
const float kBounceDuration = 0.15f;
const float kInsetRatio = 0.2f;

CCEGLView* glView()
{
    return CCDirector::sharedDirector()->getOpenGLView();
}

}  // namespace

float convertDistanceFromPointToInch(float points)
{
    CCEGLView* view = glView();
    // Without a GL view the factor is 1. With both scales at 2 and 320 dots per inch, 80 points
    // give 80 * 2 / 320 = 0.5 inch.
    const float factor = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
    return points * factor / CCDevice::getDPI();
}

CCScrollView::CCScrollView()
: m_pDelegate(nullptr)
, m_eDirection(kCCScrollViewDirectionBoth)
, m_bDragging(false)
, m_bTouchMoved(false)
, m_bBounceable(false)
, m_bClippingToBounds(false)
, m_fTouchLength(0.0f)
, m_fMinScale(0.0f)
, m_fMaxScale(0.0f)
, m_bScissorRestored(false)
{
}

CCScrollView::~CCScrollView()
{
    unregisterScriptHandler(kScrollViewScroll);
    unregisterScriptHandler(kScrollViewZoom);
}

CCScrollView* CCScrollView::create(CCSize size, CCNode* container)
{
    return ccCreateIfInit<CCScrollView>([&](CCScrollView* p) { return p->initWithViewSize(size, container); });
}

CCScrollView* CCScrollView::create()
{
    return ccCreateIfInit<CCScrollView>([](CCScrollView* p) { return p->init(); });
}

bool CCScrollView::init()
{
    return initWithViewSize(CCSize(200, 200), nullptr);
}

bool CCScrollView::initWithViewSize(CCSize size, CCNode* container)
{
    if (!CCLayer::init())
    {
        return false;
    }
    // A refused container does not fail the initialisation: an empty layer is used instead.
    if (container && !acceptsContainer(container))
    {
        container = nullptr;
    }
    CCNode* own = container ? container : CCLayer::create();
    own->setPosition(CCPoint(0.0f, 0.0f));
    adoptContainer(own);
    setViewSize(size);
    setTouchEnabled(true);
    setTouchSwallowEnabled(false);
    // A new array closes no ring.
    m_pTouches.adopt(this, new CCArray(), "CCScrollView::initWithViewSize");
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_fTouchLength = 0.0f;
    // Equal limits pin the zoom at 1: setZoomScale clamps to them, so a pinch leaves the scale as
    // it is until they are widened.
    m_fMinScale = m_fMaxScale = 1.0f;
    m_mapScriptHandler.clear();
    return true;
}

void CCScrollView::setViewSize(CCSize size)
{
    m_tViewSize = size;
    // The base method is named on purpose: this class's own setContentSize would resize the
    // container instead of the view.
    CCNode::setContentSize(size);
}

const CCSize& CCScrollView::getContentSize() const
{
    // Reads the weak reference directly because container() is not const and may create a
    // replacement. With no container in place, the view's own size is returned.
    CCNode* node = m_pContainer.get();
    return node && node->getParent() == this ? node->getContentSize() : CCNode::getContentSize();
}

void CCScrollView::setContentSize(const CCSize& size)
{
    // The size goes to the container, and the insets derived from it are refreshed. Before
    // initialisation there is no container and the call does nothing.
    if (CCNode* node = container())
    {
        node->setContentSize(size);
        updateInset();
    }
}

bool CCScrollView::acceptsContainer(CCNode* pContainer)
{
    if (CCOwnershipWalk::closesRing(this, pContainer, "CCScrollView::setContainer"))
    {
        return false;
    }
    if (pContainer->getParent() && pContainer->getParent() != this)
    {
        CCLog("CCScrollView: a node that has another parent cannot be its container; the container stays");
        return false;
    }
    return true;
}

CCNode* CCScrollView::container()
{
    CCNode* node = m_pContainer.get();
    if (node && node->getParent() == this)
    {
        return node;
    }
    // The touch array is created in initWithViewSize, so a null one marks a view that is not
    // initialised yet.
    if (!m_pTouches)
    {
        return nullptr;  // not initialised: no container yet
    }
    // Removed under the view: it goes on with an empty one.
    CCLog("CCScrollView: its container was removed; an empty one takes its place");
    CCNode* own = CCLayer::create();
    adoptContainer(own);
    return own;
}

void CCScrollView::adoptContainer(CCNode* pContainer)
{
    // With the anchor at the lower left corner and in use, the container's position is that
    // corner's place in the view. The offset limits and the scroll arithmetic depend on this.
    pContainer->ignoreAnchorPointForPosition(false);
    pContainer->setAnchorPoint(CCPoint(0.0f, 0.0f));
    m_pContainer = pContainer;
    // The base addChild is needed here, because the override would pass the node on to the
    // container, which is this very node.
    CCLayer::addChild(pContainer, pContainer->getZOrder(), pContainer->getTag());
}

void CCScrollView::setContainer(CCNode* pContainer)
{
    if (!pContainer || !acceptsContainer(pContainer))
    {
        return;
    }
    // The node may be the present container, held by the child list that the next line empties.
    // The hold keeps it alive until it is added again.
    CCObjectHold hold(pContainer);
    removeAllChildrenWithCleanup(true);
    adoptContainer(pContainer);
    setViewSize(m_tViewSize);
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child)
    {
        return;
    }
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0.0f, 0.0f));
    // A container that was taken off the view and is now added back becomes the container again.
    // This is tested before container() is called, since that would put an empty layer in its
    // place.
    if (child == m_pContainer.get() && child->getParent() == nullptr)
    {
        CCLayer::addChild(child, zOrder, tag);
    }
    else
    {
        container()->addChild(child, zOrder, tag);
    }
}

void CCScrollView::addChild(CCNode* child, int zOrder)
{
    addChild(child, zOrder, child->getTag());
}

void CCScrollView::addChild(CCNode* child)
{
    addChild(child, child->getZOrder(), child->getTag());
}

void CCScrollView::updateInset()
{
    if (!container())
    {
        return;
    }
    // The insets lie a fifth of the view beyond the edges. For a view 200 wide and content 500
    // wide at scale 1, x may run from -340 to 40 instead of -300 to 0. They are stored values that
    // deaccelerateScrolling reads later, not worked out on use.
    const CCPoint extra(m_tViewSize.width * kInsetRatio, m_tViewSize.height * kInsetRatio);
    m_fMaxInset = maxContainerOffset() + extra;
    m_fMinInset = minContainerOffset() - extra;
}

CCPoint CCScrollView::minContainerOffset()
{
    CCNode* node = container();
    // This offset brings the content's far edge to the view's far edge: a view 200 wide over
    // content 500 wide at scale 1 gives -300. Content smaller than the view gives a positive
    // value, above the maximum of 0.
    return CCPoint(m_tViewSize.width - node->getContentSize().width * node->getScaleX(),
                   m_tViewSize.height - node->getContentSize().height * node->getScaleY());
}

CCPoint CCScrollView::maxContainerOffset()
{
    return CCPoint(0.0f, 0.0f);
}

CCRect CCScrollView::getViewRect()
{
    CCPoint screenPos = convertToWorldSpace(CCPointZero);
    float scaleX, scaleY;
    accumulatedScale(scaleX, scaleY);
    // A negative scale mirrors the view: its world rectangle then starts at the far corner.
    if (scaleX < 0.0f)
    {
        // For example, a corner at x 300 with width 200 and scale -1 moves to x 100, and the width
        // becomes 200 again.
        screenPos.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f)
    {
        screenPos.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return CCRect(screenPos.x, screenPos.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

bool CCScrollView::isNodeVisible(CCNode* node)
{
    const CCPoint offset = getContentOffset();
    const float scale = getZoomScale();
    // The view's rectangle is expressed in the container's space, where the node's bounding box
    // is. An offset of (-100, 0) at scale 2 with a 200 by 200 view gives origin (50, 0) and size
    // 100 by 100. The node is therefore expected to be a direct child of the container.
    const CCRect viewRect(-offset.x / scale, -offset.y / scale, m_tViewSize.width / scale,
                          m_tViewSize.height / scale);
    return viewRect.intersectsRect(node->boundingBox());
}

CCPoint CCScrollView::getContentOffset()
{
    return container()->getPosition();
}

void CCScrollView::notifyScroll()
{
    if (m_pDelegate)
    {
        m_pDelegate->scrollViewDidScroll(this);
    }
}

void CCScrollView::setContentOffset(CCPoint offset, bool animated)
{
    if (animated)
    {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // A bounceable view takes the offset as given, which lets a drag pull the content past its
    // edges; relocateContainer brings it back later. The animated path above returns before this
    // clamp.
    if (!m_bBounceable)
    {
        const CCPoint minOffset = minContainerOffset();
        const CCPoint maxOffset = maxContainerOffset();
        offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
        offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
    }
    container()->setPosition(offset);
    notifyScroll();
}

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float dt)
{
    CCFiniteTimeAction* scroll = CCMoveTo::create(dt, offset);
    // The move action changes the container's position without passing through setContentOffset,
    // so a scheduled step tells the delegate about the movement, and the callback after the move
    // ends that schedule.
    CCFiniteTimeAction* expire = CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll));
    container()->runAction(CCSequence::create(scroll, expire, nullptr));
    schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

void CCScrollView::performedAnimatedScroll(float)
{
    // A finger has taken over, and its moves notify through setContentOffset.
    if (m_bDragging)
    {
        unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
        return;
    }
    notifyScroll();
}

void CCScrollView::stoppedAnimatedScroll(CCNode*)
{
    unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
    // One last notification reports the resting position, after the repeated one has been stopped.
    notifyScroll();
}

float CCScrollView::getZoomScale()
{
    return container()->getScale();
}

void CCScrollView::setZoomScale(float s)
{
    if (container()->getScale() == s)
    {
        return;
    }
    CCPoint center;
    // A length of 0 means no pinch has been measured since the last single touch, so the zoom is
    // centred on the middle of the view.
    if (m_fTouchLength == 0.0f)
    {
        center = convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f));
    }
    else
    {
        center = m_tTouchPoint;
    }
    CCNode* node = container();
    const CCPoint oldCenter = node->convertToNodeSpace(center);
    node->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, s)));
    const CCPoint newCenter = node->convertToWorldSpace(oldCenter);
    // Scaling moves the chosen point, and this difference moves it back. With the centre at x 100,
    // a container at 0 and a scale going from 1 to 2, the point lands at 200, so the container
    // shifts by -100.
    const CCPoint offset = center - newCenter;
    if (m_pDelegate)
    {
        m_pDelegate->scrollViewDidZoom(this);
    }
    setContentOffset(container()->getPosition() + offset);
}

void CCScrollView::setZoomScale(float s, bool animated)
{
    if (animated)
    {
        setZoomScaleInDuration(s, kBounceDuration);
    }
    else
    {
        setZoomScale(s);
    }
}

void CCScrollView::setZoomScaleInDuration(float s, float dt)
{
    if (dt > 0)
    {
        if (container()->getScale() != s)
        {
            // The tween runs on the view, not the container, because its steps arrive through the
            // view's updateTweenAction. The key must match the one compared there.
            runAction(CCActionTween::create(dt, "zoomScale", container()->getScale(), s));
        }
    }
    else
    {
        setZoomScale(s);
    }
}

void CCScrollView::updateTweenAction(float value, const char* key)
{
    if (key && std::strcmp(key, "zoomScale") == 0)
    {
        setZoomScale(value);
    }
}

void CCScrollView::relocateContainer(bool animated)
{
    const CCPoint min = minContainerOffset();
    const CCPoint max = maxContainerOffset();
    const CCPoint oldPoint = container()->getPosition();
    float newX = oldPoint.x;
    float newY = oldPoint.y;
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionHorizontal)
    {
        // The clamps run in opposite orders on the two axes, which matters when the content is
        // smaller than the view and min exceeds max. With a 200 by 200 view and 100 by 100
        // content, min is (100, 100) and max (0, 0): newX ends at 0, the left edge, and newY at
        // 100, the top.
        newX = std::max(newX, min.x);
        newX = std::min(newX, max.x);
    }
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionVertical)
    {
        newY = std::min(newY, max.y);
        newY = std::max(newY, min.y);
    }
    // A container already within its edges starts no animation and sends no notification.
    if (newY != oldPoint.y || newX != oldPoint.x)
    {
        setContentOffset(CCPoint(newX, newY), animated);
    }
}

void CCScrollView::deaccelerateScrolling(float)
{
    // A new touch ends the glide; ccTouchBegan has set the flag and zeroed the distance.
    if (m_bDragging)
    {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }
    container()->setPosition(container()->getPosition() + m_tScrollDistance);

    const CCPoint maxInset = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    const CCPoint minInset = m_bBounceable ? m_fMinInset : minContainerOffset();
    const float newX = container()->getPosition().x;
    const float newY = container()->getPosition().y;

    // The slowing is per call and does not use the elapsed time. A step of 20 points becomes 19,
    // then 18.05, and falls below 1 after 59 calls if no edge stops it first.
    m_tScrollDistance = m_tScrollDistance * kSlowdownFactor;
    // The position is set again through this method to clamp it when bouncing is off and to notify
    // the delegate.
    setContentOffset(CCPoint(newX, newY));

    // The glide ends when both axes are down to 1 point per call, or when either axis reaches or
    // passes its limit. With bouncing on, the limits are the wider insets, so the content may
    // overshoot before relocateContainer slides it back.
    if ((std::fabs(m_tScrollDistance.x) <= 1 && std::fabs(m_tScrollDistance.y) <= 1) || newY > maxInset.y ||
        newY < minInset.y || newX > maxInset.x || newX < minInset.x || newX == maxInset.x || newX == minInset.x ||
        newY == maxInset.y || newY == minInset.y)
    {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

void CCScrollView::setTouchEnabled(bool e)
{
    CCLayer::setTouchEnabled(e);
    if (!e)
    {
        // Turning touches off drops a gesture in progress, so no claimed touch or drag flag is
        // left over when they are turned on again. The array is still null before initialisation.
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches)
        {
            m_pTouches->removeAllObjects();
        }
    }
}

void CCScrollView::pause(CCObject*)
{
    CCNode* node = container();
    // The pause covers the container and its direct children, not deeper nodes. Steps scheduled on
    // the view itself, such as the glide, are not paused by it.
    node->pauseSchedulerAndActions();
    CCObject* pObj = nullptr;
    CCArray* children = node->getChildren();
    CCARRAY_FOREACH(children, pObj)
    {
        if (!pObj)
        {
            break;
        }
        static_cast<CCNode*>(pObj)->pauseSchedulerAndActions();
    }
}

void CCScrollView::resume(CCObject*)
{
    CCObject* pObj = nullptr;
    CCArray* children = container()->getChildren();
    CCARRAY_FOREACH(children, pObj)
    {
        if (!pObj)
        {
            break;
        }
        static_cast<CCNode*>(pObj)->resumeSchedulerAndActions();
    }
    container()->resumeSchedulerAndActions();
}

void CCScrollView::registerScriptHandler(int nFunID, int nScriptEventType)
{
    // Registering the id already held keeps it: releasing it first would leave a dead id.
    std::map<int, int>::const_iterator it = m_mapScriptHandler.find(nScriptEventType);
    if (it != m_mapScriptHandler.end() && it->second == nFunID)
    {
        return;
    }
    unregisterScriptHandler(nScriptEventType);
    m_mapScriptHandler[nScriptEventType] = nFunID;
}

void CCScrollView::unregisterScriptHandler(int nScriptEventType)
{
    std::map<int, int>::iterator it = m_mapScriptHandler.find(nScriptEventType);
    if (it == m_mapScriptHandler.end())
    {
        return;
    }
    const int handler = it->second;
    m_mapScriptHandler.erase(it);
    // The entry was erased first so that this search cannot find it. If the scroll and zoom kinds
    // both hold id 12, removing one leaves the id with the engine, and removing the second
    // releases it.
    for (const auto& entry : m_mapScriptHandler)
    {
        if (entry.second == handler)
        {
            return;  // another kind still calls it
        }
    }
    if (handler != 0)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->removeScriptHandler(handler);
        }
    }
}

int CCScrollView::getScriptHandler(int nScriptEventType)
{
    std::map<int, int>::const_iterator it = m_mapScriptHandler.find(nScriptEventType);
    // Zero stands for no handler, which is why unregisterScriptHandler never passes it to the
    // engine.
    return it != m_mapScriptHandler.end() ? it->second : 0;
}

CCPoint CCScrollView::touchInContainer(unsigned int index)
{
    return container()->convertTouchToNodeSpace(static_cast<CCTouch*>(m_pTouches->objectAtIndex(index)));
}

CCPoint CCScrollView::touchInView(unsigned int index)
{
    return convertTouchToNodeSpace(static_cast<CCTouch*>(m_pTouches->objectAtIndex(index)));
}

bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // Once a drag has passed the movement threshold, further fingers are refused, so a pinch has
    // to begin before that.
    if (!isVisible() || m_pTouches->count() > 2 || m_bTouchMoved)
    {
        return false;
    }
    const CCRect frame = getViewRect();
    // Converting into the container's space and back again yields the touch's world position, the
    // space that the view rectangle is in.
    if (!frame.containsPoint(container()->convertToWorldSpace(container()->convertTouchToNodeSpace(touch))))
    {
        return false;
    }
    if (!m_pTouches->containsObject(touch))
    {
        m_pTouches->addObject(touch);
    }
    if (m_pTouches->count() == 1)
    {
        m_tTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        // The dragging flag makes a glide that is still running stop at its next step. The zero
        // length tells setZoomScale that no pinch is in progress.
        m_bDragging = true;
        m_tScrollDistance = CCPoint(0.0f, 0.0f);
        m_fTouchLength = 0.0f;
    }
    else if (m_pTouches->count() == 2)
    {
        m_tTouchPoint = (touchInView(0) + touchInView(1)) * 0.5f;
        // The starting distance is measured in the container's space, so it already takes the
        // current scale into account. Clearing the drag flag switches ccTouchMoved from scrolling
        // to zooming; if one finger then lifts, the other does not resume the drag.
        m_fTouchLength = touchInContainer(0).getDistance(touchInContainer(1));
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    if (!isVisible() || !m_pTouches->containsObject(touch))
    {
        return;
    }
    if (m_pTouches->count() == 1 && m_bDragging)
    {
        const CCRect frame = getViewRect();
        const CCPoint newPoint = touchInView(0);
        CCPoint moveDistance = newPoint - m_tTouchPoint;

        float dis = 0.0f;
        if (m_eDirection == kCCScrollViewDirectionVertical)
        {
            dis = moveDistance.y;
        }
        else if (m_eDirection == kCCScrollViewDirectionHorizontal)
        {
            dis = moveDistance.x;
        }
        else
        {
            dis = std::sqrt(moveDistance.x * moveDistance.x + moveDistance.y * moveDistance.y);
        }

        // Below the threshold nothing is stored, so small moves add up against the original touch
        // point until together they count as a drag.
        if (!m_bTouchMoved &&
            std::fabs(static_cast<double>(convertDistanceFromPointToInch(dis))) <
                static_cast<double>(kMovedThresholdInches))
        {
            return;
        }
        // The move that crosses the threshold starts the drag but adds no distance; otherwise the
        // content would jump by the whole threshold.
        if (!m_bTouchMoved)
        {
            moveDistance = CCPoint(0.0f, 0.0f);
        }
        // The reference point is updated even when the finger is outside the view, so the content
        // does not jump when it comes back in.
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;

        if (frame.containsPoint(convertToWorldSpace(newPoint)))
        {
            switch (m_eDirection)
            {
            case kCCScrollViewDirectionVertical: moveDistance = CCPoint(0.0f, moveDistance.y); break;
            case kCCScrollViewDirectionHorizontal: moveDistance = CCPoint(moveDistance.x, 0.0f); break;
            default: break;
            }
            const CCPoint offset = container()->getPosition() + moveDistance;
            // The latest step is kept as the starting speed of the glide after release.
            m_tScrollDistance = moveDistance;
            setContentOffset(offset);
        }
    }
    else if (m_pTouches->count() == 2 && !m_bDragging)
    {
        const float len = touchInContainer(0).getDistance(touchInContainer(1));
        // The stored length needs no update during the pinch, since the distance shrinks in
        // container space as the scale grows. Starting 100 apart at scale 1, fingers 150 apart
        // give 1.5; at 180 they measure 120, and 1.5 * 120 / 100 = 1.8, if the limits allow it.
        setZoomScale(getZoomScale() * len / m_fTouchLength);
    }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent*)
{
    if (!isVisible())
    {
        return;
    }
    if (m_pTouches->containsObject(touch))
    {
        // Only the last finger of a real drag starts a glide; a tap or the end of a pinch does
        // not. The drag flag is cleared below, before the first scheduled step, which would
        // otherwise stop at once.
        if (m_pTouches->count() == 1 && m_bTouchMoved)
        {
            schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        }
        m_pTouches->removeObject(touch);
    }
    if (m_pTouches->count() == 0)
    {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent*)
{
    if (!isVisible())
    {
        return;
    }
    // Unlike a normal end, a cancelled touch starts no glide.
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0)
    {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::beforeDraw()
{
    if (!m_bClippingToBounds)
    {
        return;
    }
    CCEGLView* view = glView();
    if (!view)
    {
        return;
    }
    m_bScissorRestored = false;
    const CCRect frame = getViewRect();
    if (view->isScissorEnabled())
    {
        // An enclosing clip is already active. It is remembered here so that afterDraw can put it
        // back instead of switching the scissor off.
        m_bScissorRestored = true;
        m_tParentScissorRect = view->getScissorRect();
        if (frame.intersectsRect(m_tParentScissorRect))
        {
            // The new clip is the overlap of both rectangles, so a nested view cannot draw outside
            // its parent's. A parent spanning x 0 to 100 and a frame spanning 50 to 200 give x 50
            // and width 50.
            const float x = std::max(frame.getMinX(), m_tParentScissorRect.getMinX());
            const float y = std::max(frame.getMinY(), m_tParentScissorRect.getMinY());
            const float xx = std::min(frame.getMaxX(), m_tParentScissorRect.getMaxX());
            const float yy = std::min(frame.getMaxY(), m_tParentScissorRect.getMaxY());
            view->setScissorInPoints(x, y, xx - x, yy - y);
        }
    }
    else
    {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    }
}

void CCScrollView::afterDraw()
{
    if (!m_bClippingToBounds)
    {
        return;
    }
    CCEGLView* view = glView();
    if (!view)
    {
        return;
    }
    // This relies on the flag and rectangle that beforeDraw stored in the same visit, so the two
    // calls must stay paired.
    if (m_bScissorRestored)
    {
        view->setScissorInPoints(m_tParentScissorRect.origin.x, m_tParentScissorRect.origin.y,
                                 m_tParentScissorRect.size.width, m_tParentScissorRect.size.height);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
}

void CCScrollView::visit()
{
    // A hidden view takes a draw order number too, but it returns before the matrix push, which
    // keeps push and pop balanced.
    m_nDrawOrder = ++g_drawOrder;
    if (!isVisible())
    {
        return;
    }
    kmGLPushMatrix();
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive)
    {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    beforeDraw();
    visitChildrenAroundDraw();
    m_uOrderOfArrival = 0;
    // The clip surrounds just the children and this node's own drawing. It is lifted before the
    // grid finishes, so that the grid's output is not cut to the view.
    afterDraw();
    if (gridActive)
    {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
}

NS_CC_EXT_END
