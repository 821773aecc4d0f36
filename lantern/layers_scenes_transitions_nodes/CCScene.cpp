/*
 * Routes touches to the nodes registered with the scene. When no targets exist, a new touch is
 * tested against the nodes from the front to the back, and those that take it are recorded as
 * targets; later events go to these records instead of being tested again. Capture calls run along
 * the path from the outermost ancestor down to the node before the node's own handler. Handlers
 * may change the lists or drop the scene, so dispatch walks snapshots while the scene holds
 * itself.
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include <climits>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCSet.h"
#include "support/data_support/ccStableSort.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchTargetNode.h"

NS_CC_BEGIN

namespace {

enum
{
    kPhaseBegan = 0,
    kPhaseMoved,
    kPhaseEnded,
    kPhaseCancelled,
    // Added and Removed tell multi-touch targets that a finger joined or left while the gesture
    // goes on.
    kPhaseAdded,
    kPhaseRemoved,
};

// The copy retains its entries, so nodes and records outlive their removal from the source. The
// caller owns the copy and must release it. The capacity is at least 1, even for an empty source.
CCArray* newSnapshot(CCArray* source)
{
    CCArray* copy =
        ccNewIfInit<CCArray>([&](CCArray* p) { return p->initWithCapacity(source->count() ? source->count() : 1); });
    copy->addObjectsFromArray(source);
    return copy;
}

}  // namespace

CCScene::CCScene()
    : m_touchDispatchingEnabled(false)
    , m_touchRegistered(false)
{
    // Made in the constructor, so the methods below can use the three containers without testing
    // for null.
    m_liveTouches.adopt(this, new CCSet(), "CCScene");
    m_touchableNodes.adopt(this, new CCArray(), "CCScene");
    m_touchTargets.adopt(this, new CCArray(), "CCScene");
    m_touchableNodes->initWithCapacity(100);
    m_touchTargets->initWithCapacity(10);
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene()
{
    m_touchableNodes.reset();
    m_touchTargets.reset();
    m_liveTouches.reset();
}

CCScene* CCScene::create()
{
    return ccCreateIfInit<CCScene>([&](CCScene* pRet) { return pRet->init(); });
}

bool CCScene::init()
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (!pDirector)
    {
        return false;
    }
    setContentSize(pDirector->getWinSize());
    return true;
}

void CCScene::cleanup()
{
    // Cleared together with the removal of the delegate below; left true, it would keep
    // enableTouchDispatching() from registering the scene again.
    m_touchRegistered = false;
    m_touchDispatchingEnabled = false;
    m_touchableSet.clear();
    m_touchableNodes->removeAllObjects();
    m_touchTargets->removeAllObjects();
    m_touchingIds.clear();
    m_liveTouches->removeAllObjects();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCNode::cleanup();
}

void CCScene::visit()
{
    // Restarts the count for this drawing pass, so the draw orders that touch sorting compares
    // belong to one pass.
    g_drawOrder = 0;
    CCNode::visit();
}

void CCScene::onExit()
{
    // Targets still being touched are told that it is over. This must happen before
    // CCLayer::onExit(), because dispatching skips nodes that no longer run.
    if (m_touchTargets->count() > 0 && m_liveTouches->count() > 0)
    {
        CCObjectHold hold(this);
        // A copy, since a handler may change m_liveTouches during the calls. The handlers get a
        // null event here.
        CCScopedRef<CCSet> touches(m_liveTouches->copy());
        dispatchingTouchEvent(touches.get(), nullptr, kPhaseCancelled);
    }
    m_touchTargets->removeAllObjects();
    m_touchingIds.clear();
    m_liveTouches->removeAllObjects();
    CCLayer::onExit();
}

bool CCScene::ccTouchBegan(CCTouch*, CCEvent*)
{
    return true;
}

void CCScene::addTouchableNode(CCNode* node)
{
    // insert() reports false for a node already known, so a node is listed once and offered a
    // touch once. The set answers that question and the array keeps the order.
    if (node && m_touchableSet.insert(node).second)
    {
        m_touchableNodes->addObject(node);
        // Adding a node also turns dispatching back on after it was switched off by hand.
        if (!m_touchDispatchingEnabled)
        {
            enableTouchDispatching();
        }
    }
}

void CCScene::removeTouchableNode(CCNode* node)
{
    if (m_touchableSet.erase(node))
    {
        m_touchableNodes->removeObject(node);
    }
    if (m_touchableNodes->count() == 0 && m_touchDispatchingEnabled)
    {
        disableTouchDispatching();
    }
}

void CCScene::enableTouchDispatching()
{
    // Disabling leaves the scene registered, so this flag stops a second registration when
    // dispatching is turned on again.
    if (!m_touchRegistered)
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(this, 0);
        m_touchRegistered = true;
    }
    m_touchDispatchingEnabled = true;
}

void CCScene::disableTouchDispatching()
{
    // New touches alone are stopped, as ccTouchesBegan() is the one handler that tests the flag.
    // Touches under way still get their moves and their end.
    m_touchDispatchingEnabled = false;
}

void CCScene::setTouchDispatchingEnabled(bool enabled)
{
    if (enabled)
    {
        enableTouchDispatching();
    }
    else
    {
        disableTouchDispatching();
    }
}

void CCScene::sortAllTouchableNodes(CCArray* nodes)
{
    // Greatest draw order first (compared unsigned); equal ones keep their order.
    ccStableSortByKey(nodes->data->arr, nodes->data->num, [](CCObject* node) {
        // Subtracting turns an ascending sort into a descending one: orders 2 and 7 get the keys
        // UINT_MAX-2 and UINT_MAX-7, and the smaller key puts 7 in front.
        return UINT_MAX - static_cast<unsigned int>(static_cast<CCNode*>(node)->getDrawOrder());
    });
}

CCArray* CCScene::ancestorPath(CCNode* node)
{
    // Index 0 is the node itself and the last entry its outermost ancestor below the scene, so
    // callers walk backwards to go from the outside in. The array is autoreleased and must not be
    // released by them.
    CCArray* path = CCArray::createWithCapacity(8);
    for (CCNode* n = node; n && n != this; n = n->getParent())
    {
        path->addObject(n);
    }
    return path;
}

bool CCScene::isEligible(CCNode* node)
{
    // Unlike ancestorPath() this walk includes the scene, so one hidden or stopped ancestor, or
    // one with capture off, rules the node out.
    for (CCNode* n = node; n; n = n->getParent())
    {
        if (!n->isRunning() || !n->isVisible() || !n->isTouchCaptureEnabled())
        {
            return false;
        }
    }
    return true;
}

void CCScene::liveTouchBegan(CCSet* pTouches)
{
    for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it)
    {
        // The ids tell whether a finger is still down; the touch objects are kept for the cancel
        // in onExit().
        m_touchingIds.insert(static_cast<CCTouch*>(*it)->getID());
        m_liveTouches->addObject(*it);
    }
}

void CCScene::liveTouchGone(CCSet* pTouches)
{
    for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it)
    {
        m_touchingIds.erase(static_cast<CCTouch*>(*it)->getID());
        m_liveTouches->removeObject(*it);
    }
}

void CCScene::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent)
{
    if (!m_touchDispatchingEnabled)
    {
        return;
    }
    CCObjectHold hold(this);
    liveTouchBegan(pTouches);

    // While targets exist, a further finger goes to them and no new nodes are searched. One-by-one
    // targets ignore it, as its id is not theirs.
    if (m_touchTargets->count() > 0)
    {
        dispatchingTouchEvent(pTouches, pEvent, kPhaseAdded);
        return;
    }

    sortAllTouchableNodes(m_touchableNodes);
    // Handlers may change the list while it is walked: walk a retained snapshot and skip nodes
    // that have left the stage or the list meanwhile.
    CCArray* candidates = newSnapshot(m_touchableNodes);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(candidates, pObj)
    {
        CCNode* node = static_cast<CCNode*>(pObj);
        // Tested here and not before the loop, because an earlier handler may have moved, hidden
        // or disabled this node.
        if (!node->isTouchEnabled() || node->getScene() != this || !isEligible(node))
        {
            continue;
        }

        const CCRect box = node->getCascadeBoundingBox();
        CCTouchTargetNode* record = nullptr;
        for (CCSetIterator it = pTouches->begin(); it != pTouches->end(); ++it)
        {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            if (box.containsPoint(touch->getLocation()))
            {
                if (!record)
                {
                    record = CCTouchTargetNode::create(node);
                }
                // A one-by-one node takes the first touch inside its box and is tied to that id.
                // In the other mode the record stands for the whole set of touches.
                if (record->getTouchMode() == kCCTouchesOneByOne)
                {
                    record->setTouchId(touch->getID());
                    break;
                }
            }
        }
        if (!record)
        {
            continue;
        }

        CCArray* path = ancestorPath(node);
        bool captured = true;
        if (record->getTouchMode() == kCCTouchesOneByOne)
        {
            CCTouch* touch = record->findTouch(pTouches);
            for (int i = static_cast<int>(path->count()) - 1; i >= 0; --i)
            {
                // An ancestor that returns false keeps the touch from the node and from the
                // ancestors further in. The search then goes on with the next candidate.
                if (!static_cast<CCNode*>(path->objectAtIndex(i))->ccTouchCaptureBegan(touch, node))
                {
                    captured = false;
                    break;
                }
            }
            if (!captured)
            {
                continue;
            }
            // A node that returns false is not recorded, so it hears nothing of this touch's moves
            // or end.
            if (node->ccTouchBegan(touch, pEvent))
            {
                m_touchTargets->addObject(record);
            }
        }
        else
        {
            for (int i = static_cast<int>(path->count()) - 1; i >= 0; --i)
            {
                // There is no veto in this mode, and the node gets the whole set, including
                // touches outside its box.
                static_cast<CCNode*>(path->objectAtIndex(i))->ccTouchesCaptureBegan(pTouches, node);
            }
            node->ccTouchesBegan(pTouches, pEvent);
            m_touchTargets->addObject(record);
        }

        // Nodes behind a swallowing one are not offered the touch.
        if (node->isTouchSwallowEnabled())
        {
            break;
        }
    }
    candidates->release();
}

void CCScene::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent)
{
    CCObjectHold hold(this);
    dispatchingTouchEvent(pTouches, pEvent, kPhaseMoved);
}

void CCScene::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent)
{
    CCObjectHold hold(this);
    // Must come before the test below, which asks whether other fingers remain. With fingers 1 and
    // 2 down, lifting 2 leaves {1} and sends Removed; lifting 1 then leaves nothing and sends
    // Ended.
    liveTouchGone(pTouches);
    if (!m_touchingIds.empty())
    {
        dispatchingTouchEvent(pTouches, pEvent, kPhaseRemoved);
    }
    else
    {
        dispatchingTouchEvent(pTouches, pEvent, kPhaseEnded);
        // With the targets gone, the next touch starts a fresh search.
        m_touchTargets->removeAllObjects();
    }
}

void CCScene::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent)
{
    CCObjectHold hold(this);
    liveTouchGone(pTouches);
    dispatchingTouchEvent(pTouches, pEvent, kPhaseCancelled);
    // The targets are dropped even if another finger is still down, so its later moves reach no
    // node.
    m_touchTargets->removeAllObjects();
}

void CCScene::dispatchingTouchEvent(CCSet* pTouches, CCEvent* pEvent, int event)
{
    // Walk a retained snapshot; a record that left the target list meanwhile is skipped.
    CCArray* records = newSnapshot(m_touchTargets);
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(records, pObj)
    {
        CCTouchTargetNode* record = static_cast<CCTouchTargetNode*>(pObj);
        if (!m_touchTargets->containsObject(record))
        {
            continue;
        }
        CCNode* node = record->getNode();
        // A node that left the stage loses its record and gets no further events from this
        // gesture.
        if (!node->isRunning())
        {
            m_touchTargets->removeObject(record);
            continue;
        }

        CCArray* path = ancestorPath(node);
        const int top = static_cast<int>(path->count()) - 1;
        if (record->getTouchMode() == kCCTouchesOneByOne)
        {
            CCTouch* touch = record->findTouch(pTouches);
            // The event is about other fingers than the one this record follows.
            if (!touch)
            {
                continue;
            }
            for (int i = top; i >= 0; --i)
            {
                CCNode* ancestor = static_cast<CCNode*>(path->objectAtIndex(i));
                switch (event)
                {
                case kPhaseMoved:
                    ancestor->ccTouchCaptureMoved(touch, node);
                    break;
                case kPhaseEnded:
                // For a node that follows one finger, the lifting of that finger is the end, even
                // if others stay down.
                case kPhaseRemoved:
                    ancestor->ccTouchCaptureEnded(touch, node);
                    break;
                case kPhaseCancelled:
                    ancestor->ccTouchCaptureCancelled(touch, node);
                    break;
                default:
                    break;
                }
            }
            switch (event)
            {
            case kPhaseMoved:
                node->ccTouchMoved(touch, pEvent);
                break;
            case kPhaseEnded:
                node->ccTouchEnded(touch, pEvent);
                break;
            case kPhaseCancelled:
                node->ccTouchCancelled(touch, pEvent);
                break;
            case kPhaseRemoved:
                node->ccTouchEnded(touch, pEvent);
                // Taken out here because the gesture goes on for other targets. After Ended the
                // caller empties the whole list instead.
                m_touchTargets->removeObject(record);
                break;
            default:
                break;
            }
        }
        else
        {
            // Multi-touch targets hear each phase without an id check, and the set holds the
            // touches of this event, not those still resting on the screen.
            for (int i = top; i >= 0; --i)
            {
                CCNode* ancestor = static_cast<CCNode*>(path->objectAtIndex(i));
                switch (event)
                {
                case kPhaseMoved:
                    ancestor->ccTouchesCaptureMoved(pTouches, node);
                    break;
                case kPhaseEnded:
                    ancestor->ccTouchesCaptureEnded(pTouches, node);
                    break;
                case kPhaseCancelled:
                    ancestor->ccTouchesCaptureCancelled(pTouches, node);
                    break;
                case kPhaseAdded:
                    ancestor->ccTouchesCaptureAdded(pTouches, node);
                    break;
                case kPhaseRemoved:
                    ancestor->ccTouchesCaptureRemoved(pTouches, node);
                    break;
                default:
                    break;
                }
            }
            switch (event)
            {
            case kPhaseMoved:
                node->ccTouchesMoved(pTouches, pEvent);
                break;
            case kPhaseEnded:
                node->ccTouchesEnded(pTouches, pEvent);
                break;
            case kPhaseCancelled:
                node->ccTouchesCancelled(pTouches, pEvent);
                break;
            case kPhaseAdded:
                node->ccTouchesAdded(pTouches, pEvent);
                break;
            case kPhaseRemoved:
                node->ccTouchesRemoved(pTouches, pEvent);
                break;
            default:
                break;
            }
        }
    }
    // Balances newSnapshot(); records dropped during the walk may be freed here.
    records->release();
}

NS_CC_END
