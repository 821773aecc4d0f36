/*
 * Implements the basic element of the scene tree: transform, ordered children, life cycle, touch
 * registration and the cascade of colour and opacity. Setters mark the matrix dirty and
 * nodeToParentTransform rebuilds it when next asked; visit multiplies it onto the GL matrix stack
 * and draws the children in z order around the node itself. Enter, exit and cleanup run down the
 * tree over a held copy of the child list, because handlers may change the tree, while Detaching
 * records the removals under way. The child list retains its nodes, but the parent pointer is
 * weak.
 */
#include "base_nodes/CCNode.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cocoa/ccCreateIfInit.h"
#include "CCCamera.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCReleaseQueue.h"
#include "effects/CCGridBase.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "math/gl_matrix.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCGLProgram.h"
#include "support/component/CCComponentContainer.h"
#include "support/data_support/ccStableSort.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

int CCNode::s_globalOrderOfArrival = 1;
// Shared by all nodes and raised by each visit or updateTransform, so a node reached later in a
// pass gets a higher number.
int CCNode::g_drawOrder = 0;

// A new node has the identity transform, is white and fully opaque, and is neither attached nor
// running. The director's scheduler and action manager are retained here and kept until the
// destructor or a setter that swaps them.
CCNode::CCNode()
    : m_fRotationX(0.0f)
    , m_fRotationY(0.0f)
    , m_fScaleX(1.0f)
    , m_fScaleY(1.0f)
    , m_fVertexZ(0.0f)
    , m_obPosition(CCPointZero)
    , m_fSkewX(0.0f)
    , m_fSkewY(0.0f)
    , m_obAnchorPointInPoints(CCPointZero)
    , m_sTransform(CCAffineTransformIdentity)
    , m_nZOrder(0)
    , m_nDrawOrder(0)
    , m_uOrderOfArrival(0)
    , m_pChildren(nullptr)
    , m_pParent(nullptr)
    , m_eGLServerState(0)
    , m_bRunning(false)
    , m_bTransformDirty(true)
    , m_bInverseDirty(true)
    , m_bAdditionalTransformDirty(false)
    , m_bVisible(true)
    , m_bIgnoreAnchorPointForPosition(false)
    , m_bReorderChildDirty(false)
    , m_obAnchorPoint(CCPointZero)
    , m_obContentSize(CCSizeZero)
    , m_nTag(kCCNodeTagInvalid)
    , m_pUserData(nullptr)
    , m_pScheduler(nullptr)
    , m_pActionManager(nullptr)
    , m_uDisplayedOpacity(255)
    , m_uRealOpacity(255)
    , m_bOpacityModifyRGB(false)
    , m_tDisplayedColor(ccWHITE)
    , m_tRealColor(ccWHITE)
    , m_bCascadeColorEnabled(false)
    , m_bCascadeOpacityEnabled(false)
    , m_bTouchCaptureEnabled(true)
    , m_bTouchSwallowEnabled(true)
    , m_bTouchEnabled(false)
    , m_nTouchMode(kCCTouchesOneByOne)
    , m_cascadeBoundingBox(CCRectZero)
    , m_sAdditionalTransform(CCAffineTransformIdentity)
    , m_sInverse(CCAffineTransformIdentity)
{
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    m_pActionManager->retain();
    m_pScheduler = director->getScheduler();
    m_pScheduler->retain();
}

CCNode::~CCNode()
{
    // Components first: removing them unschedules this node's update, which needs the
    // scheduler still held.
    m_components.removeAll();

    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pCamera.reset();
    m_pGrid.reset();
    m_pShaderProgram.reset();
    // A chain of user objects ends without a frame per link.
    m_pUserObject.reset();

    // Children retained elsewhere outlive this node, and their parent pointer is weak, so it is
    // cleared before the list lets them go.
    if (m_pChildren && m_pChildren->count() > 0)
    {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            CCNode* pChild = static_cast<CCNode*>(child);
            if (pChild)
            {
                pChild->m_pParent = nullptr;
            }
        }
    }
    CC_SAFE_RELEASE(m_pChildren);
}

CCNode* CCNode::create()
{
    return ccCreateIfInit<CCNode>([&](CCNode* pRet) { return pRet->init(); });
}

bool CCNode::init()
{
    return true;
}

// The matrix and its inverse are cached apart, so both flags go up together; each is lowered where
// its own matrix is rebuilt.
void CCNode::markTransformDirty()
{
    m_bTransformDirty = m_bInverseDirty = true;
}

// ---- transform properties

void CCNode::setZOrder(int z)
{
    // The value is stored even without a parent, and addChild(child) picks it up later. With a
    // parent, reorderChild also gives the node a new order of arrival, which puts it after
    // siblings of equal z.
    _setZOrder(z);
    if (m_pParent)
    {
        m_pParent->reorderChild(this, z);
    }
}

void CCNode::_setZOrder(int z) { m_nZOrder = z; }
int CCNode::getZOrder() { return m_nZOrder; }
// Needs no dirty flag, because transform writes the value straight into the GL matrix at every
// call.
void CCNode::setVertexZ(float var) { m_fVertexZ = var; }
float CCNode::getVertexZ() { return m_fVertexZ; }

void CCNode::setScaleX(float newScaleX)
{
    m_fScaleX = newScaleX;
    markTransformDirty();
}

float CCNode::getScaleX() { return m_fScaleX; }

void CCNode::setScaleY(float newScaleY)
{
    m_fScaleY = newScaleY;
    markTransformDirty();
}

float CCNode::getScaleY() { return m_fScaleY; }

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

// With different scales on the two axes there is no single answer; past the assert it is the x
// scale that comes back.
float CCNode::getScale()
{
    CCAssert(m_fScaleX == m_fScaleY, "CCNode#scale. ScaleX != ScaleY. Don't know which one to return");
    return m_fScaleX;
}

void CCNode::setScale(float fScaleX, float fScaleY)
{
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void CCNode::setPosition(const CCPoint& newPosition)
{
    m_obPosition = newPosition;
    markTransformDirty();
}

const CCPoint& CCNode::getPosition() { return m_obPosition; }

void CCNode::setPosition(float x, float y) { setPosition(ccp(x, y)); }

void CCNode::getPosition(float* x, float* y)
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(ccp(x, m_obPosition.y)); }
float CCNode::getPositionX() { return m_obPosition.x; }
void CCNode::setPositionY(float y) { setPosition(ccp(m_obPosition.x, y)); }
float CCNode::getPositionY() { return m_obPosition.y; }

void CCNode::setSkewX(float newSkewX)
{
    m_fSkewX = newSkewX;
    markTransformDirty();
}

float CCNode::getSkewX() { return m_fSkewX; }

void CCNode::setSkewY(float newSkewY)
{
    m_fSkewY = newSkewY;
    markTransformDirty();
}

float CCNode::getSkewY() { return m_fSkewY; }

// The anchor is a fraction of the content size, and its product in points is cached for the
// matrix. Size 100 by 50 with anchor (0.5, 0.5) gives (50, 25).
void CCNode::setAnchorPoint(const CCPoint& point)
{
    if (!point.equals(m_obAnchorPoint))
    {
        m_obAnchorPoint = point;
        m_obAnchorPointInPoints =
            ccp(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        markTransformDirty();
    }
}

const CCPoint& CCNode::getAnchorPoint() { return m_obAnchorPoint; }
const CCPoint& CCNode::getAnchorPointInPoints() { return m_obAnchorPointInPoints; }

// The anchor in points depends on the size, so it is computed again here. An equal size returns
// early and leaves the cached matrix valid.
void CCNode::setContentSize(const CCSize& size)
{
    if (!size.equals(m_obContentSize))
    {
        m_obContentSize = size;
        m_obAnchorPointInPoints =
            ccp(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        markTransformDirty();
    }
}

const CCSize& CCNode::getContentSize() const { return m_obContentSize; }
void CCNode::setVisible(bool var) { m_bVisible = var; }
bool CCNode::isVisible() { return m_bVisible; }

void CCNode::setRotation(float newRotation)
{
    m_fRotationX = m_fRotationY = newRotation;
    markTransformDirty();
}

float CCNode::getRotation()
{
    CCAssert(m_fRotationX == m_fRotationY, "CCNode#rotation. RotationX != RotationY. Don't know which one to return");
    return m_fRotationX;
}

void CCNode::setRotationX(float fRotationX)
{
    m_fRotationX = fRotationX;
    markTransformDirty();
}

float CCNode::getRotationX() { return m_fRotationX; }

void CCNode::setRotationY(float fRotationY)
{
    m_fRotationY = fRotationY;
    markTransformDirty();
}

float CCNode::getRotationY() { return m_fRotationY; }
void CCNode::setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }
unsigned int CCNode::getOrderOfArrival() { return m_uOrderOfArrival; }
void CCNode::setGLServerState(ccGLServerState glServerState) { m_eGLServerState = glServerState; }
ccGLServerState CCNode::getGLServerState() { return m_eGLServerState; }

void CCNode::ignoreAnchorPointForPosition(bool newValue)
{
    if (newValue != m_bIgnoreAnchorPointForPosition)
    {
        m_bIgnoreAnchorPointForPosition = newValue;
        markTransformDirty();
    }
}

bool CCNode::isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

// Joined onto the node's own matrix at the next rebuild, which also lowers
// m_bAdditionalTransformDirty; a rebuild after that leaves it out unless it is set again.
void CCNode::setAdditionalTransform(const CCAffineTransform& additionalTransform)
{
    m_sAdditionalTransform = additionalTransform;
    m_bTransformDirty = true;
    m_bAdditionalTransformDirty = true;
    m_bInverseDirty = true;
}

// ---- other properties

CCGridBase* CCNode::getGrid() { return m_pGrid; }

void CCNode::setGrid(CCGridBase* pGrid) { m_pGrid.set(this, pGrid, "CCNode::setGrid"); }

int CCNode::getTag() const { return m_nTag; }
void CCNode::setTag(int var) { m_nTag = var; }
void* CCNode::getUserData() { return m_pUserData; }
void CCNode::setUserData(void* var) { m_pUserData = var; }
CCObject* CCNode::getUserObject() { return m_pUserObject; }

void CCNode::setUserObject(CCObject* pUserObject)
{
    // The node owns its user object: one that owns the node would make a ring never freed.
    m_pUserObject.set(this, pUserObject, "CCNode::setUserObject");
}

CCGLProgram* CCNode::getShaderProgram() { return m_pShaderProgram; }

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram)
{
    m_pShaderProgram.set(this, pShaderProgram, "CCNode::setShaderProgram");
}

// Made on first use, so a node that is not asked for a camera has none and transform skips that
// step.
CCCamera* CCNode::getCamera()
{
    if (!m_pCamera)
    {
        m_pCamera.adopt(this, new CCCamera(), "CCNode::getCamera");
    }
    return m_pCamera;
}

bool CCNode::isRunning() { return m_bRunning; }

CCActionManager* CCNode::getActionManager() { return m_pActionManager; }

void CCNode::setActionManager(CCActionManager* actionManager)
{
    if (actionManager != m_pActionManager)
    {
        // Running actions are filed with the old manager under this node, so they are stopped
        // there before the pointer changes; afterwards stopAllActions would ask the new one.
        stopAllActions();
        CC_SAFE_RETAIN(actionManager);
        CC_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = actionManager;
    }
}

CCScheduler* CCNode::getScheduler() { return m_pScheduler; }

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler != m_pScheduler)
    {
        // Timers left with the old scheduler could no longer be reached through this node, so they
        // are removed before the switch.
        unscheduleAllSelectors();
        CC_SAFE_RETAIN(scheduler);
        CC_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = scheduler;
    }
}

// ---- hierarchy

namespace {

/** A removal under way (innermost last): a child's exit or cleanup handler that removes the
 *  child again finds it here. A removal of all children keeps, until it empties the list, the
 *  children it has detached and still lists: removing one of those again does nothing more. */
class Detaching
{
public:
    // Registers itself for the length of a scope, so that calls made from the child's handlers can
    // find this removal.
    Detaching(CCNode* child, bool cleanup) : m_child(child), m_cleanup(cleanup) { s_underWay.push_back(this); }
    /** The removal of all the parent's children. */
    explicit Detaching(CCNode* parent) : m_child(nullptr), m_cleanup(false), m_parent(parent)
    {
        s_underWay.push_back(this);
    }
    ~Detaching() { s_underWay.erase(std::find(s_underWay.begin(), s_underWay.end(), this)); }
    Detaching(const Detaching&) = delete;
    Detaching& operator=(const Detaching&) = delete;

    bool cleanup() const { return m_cleanup; }

    /** True when the child's removal from the parent is under way; a cleanup asked for joins
     *  it. A detached child that was added again (to any parent) is not under way. */
    static bool markUnderWay(CCNode* parent, CCNode* child, bool cleanup)
    {
        // There are two kinds of match: the child that a single removal is about, or an entry
        // among those a removal of all has detached from this parent. The second also requires the
        // child to have no parent, or one that was added again could not be removed.
        for (Detaching* d : s_underWay)
        {
            if (d->m_child == child)
            {
                d->m_cleanup = d->m_cleanup || cleanup;
                return true;
            }
            if (d->m_parent == parent && !child->getParent())
            {
                for (Detached& entry : d->m_detached)
                {
                    if (entry.child == child)
                    {
                        // Only noted here; joinCleanups makes the call later, and not for an entry
                        // already cleaned up.
                        entry.asked = entry.asked || cleanup;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    /** A child detached by the removal of all (cleaned up, or not). */
    void detached(CCNode* child, bool cleaned) { m_detached.push_back(Detached{child, cleaned, cleaned}); }

    /** Cleans up the detached children whose cleanup a later removal asked for (a cleanup
     *  handler may ask for more). */
    void joinCleanups()
    {
        // Passes repeat until one makes no cleanup, since a handler may ask for an entry the loop
        // has gone past. The done flag goes up before the call, so a request from inside the
        // child's own cleanup does not start a second one.
        for (bool more = true; more;)
        {
            more = false;
            for (size_t i = 0; i < m_detached.size(); ++i)
            {
                if (m_detached[i].asked && !m_detached[i].done)
                {
                    m_detached[i].done = more = true;
                    m_detached[i].child->cleanup();
                }
            }
        }
    }

    /** Takes the detached children out of the list in one pass (a child added again meanwhile
     *  keeps one entry) and gives them up as detachChild does. */
    void unlist(CCArray* children)
    {
        // Works on the raw array and moves pointers without touching reference counts; the list's
        // reference to each removed child is released at the end.
        ccArray* list = children->data;
        std::vector<CCObject*> kept;
        std::vector<CCObject*> unlisted;
        kept.reserve(list->num);
        unlisted.reserve(m_detached.size());
        // Mostly the detached children are listed in the order they were detached.
        size_t next = 0;
        // Matches the detached children in order. With 1, 2, 3, 4 listed and 1, 2, 3 detached,
        // next reaches 3 and 4 is kept. With 2, 1 listed and 1, 2 detached, next stops at 1 and
        // the slower pass below starts over.
        for (unsigned int i = 0; i < list->num; ++i)
        {
            CCObject* entry = list->arr[i];
            if (next < m_detached.size() && entry == m_detached[next].child)
            {
                unlisted.push_back(entry);
                ++next;
            }
            else
            {
                kept.push_back(entry);
            }
        }
        if (next != m_detached.size())
        {
            // A handler moved some (one taken out, added again and removed): one entry each.
            std::unordered_multiset<CCObject*> detached;
            for (const Detached& entry : m_detached)
                detached.insert(entry.child);
            kept.clear();
            unlisted.clear();
            for (unsigned int i = 0; i < list->num; ++i)
            {
                CCObject* entry = list->arr[i];
                // Each match uses up one element of the set, so a child listed more often than it
                // was detached keeps the surplus entry.
                auto it = detached.find(entry);
                if (it != detached.end())
                {
                    detached.erase(it);
                    unlisted.push_back(entry);
                }
                else
                {
                    kept.push_back(entry);
                }
            }
        }
        // The list is complete again before the first release, which may free a child and run its
        // destructor.
        std::copy(kept.begin(), kept.end(), list->arr);
        list->num = static_cast<unsigned int>(kept.size());
        for (CCObject* entry : unlisted)
        {
            CCObjectHold hold(entry);
            entry->release();
        }
    }

private:
    // What a removal of all knows of a child that is out of the tree but still retained by the
    // list.
    struct Detached
    {
        CCNode* child;  // weak: a guard on the stack of the object's own call
        bool asked;  // a cleanup, asked for
        bool done;   // and made
    };
    CCNode* m_child;  // weak: a guard on the stack of the object's own call
    bool m_cleanup;
    CCNode* m_parent = nullptr;  // weak: a guard on the stack of the object's own call
    std::vector<Detached> m_detached;
    // One stack for the removals of all nodes, since a handler may start removals on other nodes.
    static std::vector<Detaching*> s_underWay;
};

std::vector<Detaching*> Detaching::s_underWay;

/** Takes the child out of the parent's tree, not out of its list: exit events when it runs, the
 *  cleanup when asked (or asked meanwhile by a removal that joins this one), the parent cleared.
 *  Returns whether it was cleaned up. */
bool detachFromParent(CCNode* parent, CCNode* child, bool cleanup)
{
    // Registered before the handlers run, so a second removal they ask for joins this one.
    Detaching detaching(child, cleanup);
    // Running, not only under a running parent: a sibling's exit handler may remove it while
    // the parent's exit goes through its children.
    if (child->isRunning())
    {
        // The parent is still set during both calls: onExit unregisters touches through getScene,
        // which walks up from it.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Asks the guard and not the parameter, because an exit handler may have asked for the cleanup
    // since.
    if (detaching.cleanup())
    {
        child->cleanup();
    }
    // A handler may have changed the parent meanwhile; a different one is left alone.
    if (child->getParent() == parent)
    {
        child->setParent(nullptr);
    }
    return detaching.cleanup();
}

/** Calls fn on each child the node had at the start, each held: a child's handler may remove,
 *  add or free children. A child that has left the node meanwhile is skipped (one listed with no
 *  parent, as a bone's child bones are, is looked up). `children` is the node's own list, not
 *  getChildren(): a subclass may list only some of its children there (a widget's renderers are
 *  not listed) or another node's. */
template <typename Fn>
void forEachChild(CCNode* node, CCArray* children, Fn fn)
{
    if (!children || children->count() == 0)
    {
        return;
    }
    // The copy retains the children, so one that the node lets go during a handler stays valid
    // until the loop is over, and additions to the live list do not shift the index.
    CCScopedRef<CCArray> owned = ccScopedIfInit<CCArray>([&](CCArray* p) { return p->initWithArray(children); });
    CCArray* start = owned.get();
    for (unsigned int i = 0; i < start->count(); ++i)
    {
        CCNode* child = static_cast<CCNode*>(start->objectAtIndex(i));
        CCNode* parent = child->getParent();
        // The list is searched just for a child without a parent, which keeps the usual case to
        // one comparison.
        if (parent == node || (!parent && children->containsObject(child)))
        {
            fn(child);
        }
    }
}

}  // namespace

// The refusals come before any change, so a refused child and this node's list stay as they were.
// After them the child is listed, given its z, tag, parent and arrival number and, when this node
// is running, entered at once.
void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    CCAssertOrReturn(child->m_pParent == nullptr, "child already added. It can't be added again");
    // No tree is deeper than the bound, so the walk up costs at most that: the child, which
    // has no parent, closes a ring through the tree only as the root above this node.
    bool childAbove = false;
    const int above = CCOwnershipWalk::nodesAbove(this, kMaxTreeDepth, child, &childAbove);
    if (childAbove)
    {
        CCOwnershipWalk::refuseRing("CCNode::addChild");
        return;
    }
    // One walk of the child: its tree within the room left below this node, and no ring.
    if (CCOwnershipWalk::refusesChild(this, child, kMaxTreeDepth - above, "CCNode::addChild"))
    {
        return;
    }
    // A transition draws and exits the running scene it was made from: under a node of that
    // scene it would do so without end.
    if (dynamic_cast<CCTransitionScene*>(child))
    {
        CCLOG("CCNode: a transition scene runs as the director's scene only; it is not added as a child");
        return;
    }

    if (!m_pChildren)
    {
        m_pChildren = CCArray::createWithCapacity(4);
        // createWithCapacity returns an autoreleased array, so it is retained here; the destructor
        // releases it.
        m_pChildren->retain();
    }
    m_pChildren->addObject(child);
    // Sorting waits until the children are next visited, so adding many of them in a row costs one
    // sort.
    m_bReorderChildDirty = true;
    child->_setZOrder(zOrder);

    child->m_nTag = tag;
    // setParent's own walk up was made above.
    child->m_pParent = this;
    // The counter keeps rising, so among children of equal z the one added last sorts last.
    child->setOrderOfArrival((unsigned int)s_globalOrderOfArrival++);

    if (m_bRunning)
    {
        // Its enter handler may remove the child, or free it.
        CCObjectHold hold(child);
        child->onEnter();
        // The enter handler may have removed the child or taken it off the stage, and then the
        // second event is not sent.
        if (child->m_pParent == this && child->isRunning())
        {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The shorter forms take what is left out from the child itself, so a z order or tag set before
// adding is kept.
void CCNode::addChild(CCNode* child, int zOrder)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    addChild(child, child->m_nZOrder, child->m_nTag);
}

// Looks at direct children and returns the first match in list order. Equal tags are not refused
// by addChild, and a sort can change which of them comes first.
CCNode* CCNode::getChildByTag(int aTag)
{
    CCAssertOrReturn(aTag != kCCNodeTagInvalid, "Invalid tag", nullptr);
    if (m_pChildren && m_pChildren->count() > 0)
    {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            CCNode* pNode = static_cast<CCNode*>(child);
            if (pNode && pNode->m_nTag == aTag)
            {
                return pNode;
            }
        }
    }
    return nullptr;
}

CCArray* CCNode::getChildren() { return m_pChildren; }
unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

// A parent that is this node or sits below it would close a ring. The walk up from the new parent
// therefore looks for this node, and a hit leaves the old parent in place.
void CCNode::setParent(CCNode* parent)
{
    bool above = false;
    if (parent)
    {
        CCOwnershipWalk::nodesAbove(parent, kMaxTreeDepth, this, &above);
    }
    if (above)
    {
        CCOwnershipWalk::refuseRing("CCNode::setParent");
        return;
    }
    // getScene needs the parent, so this comes before the pointer is cleared. The touch flag falls
    // as well: a node taken out and added again has to have touch enabled again.
    if (parent == nullptr && m_bTouchEnabled)
    {
        if (CCScene* scene = getScene())
        {
            scene->removeTouchableNode(this);
        }
        m_bTouchEnabled = false;
    }
    m_pParent = parent;
}

CCNode* CCNode::getParent() { return m_pParent; }
void CCNode::removeSelf() { removeFromParentAndCleanup(true); }
void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent != nullptr)
    {
        // The parent may hold the last reference.
        CCObjectHold hold(this);
        m_pParent->removeChild(this, cleanup);
    }
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (m_pChildren == nullptr)
    {
        return;
    }
    // A node that is not listed here is ignored. One already detached but still listed passes this
    // test, and detachChild then finds its removal under way and returns.
    if (m_pChildren->containsObject(child))
    {
        detachChild(child, cleanup);
    }
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    CCAssertOrReturn(tag != kCCNodeTagInvalid, "Invalid tag");
    CCNode* child = getChildByTag(tag);
    if (child == nullptr)
    {
        CCLOG("lantern: removeChildByTag(tag = %d): child not found!", tag);
    }
    else
    {
        removeChild(child, cleanup);
    }
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0)
    {
        return;
    }
    // The children of the start, one by one, exit, are cleaned up and lose their parent: a
    // child's exit or cleanup handler may remove, add or free children. The list then loses
    // them in one pass; children added meanwhile stay.
    CCObjectHold holdSelf(this);
    Detaching all(this);
    // A child whose own removal began further out is left to that removal. The others are detached
    // here and noted, together with whether the cleanup was made.
    forEachChild(this, m_pChildren, [this, cleanup, &all](CCNode* child) {
        if (!Detaching::markUnderWay(this, child, cleanup))
        {
            all.detached(child, detachFromParent(this, child, cleanup));
        }
    });
    // The late cleanups run while the list still retains the children; unlist then releases them.
    all.joinCleanups();
    all.unlist(m_pChildren);
}

void CCNode::detachChild(CCNode* child, bool doCleanup)
{
    // The child's exit and cleanup handlers may remove it again: the removal under way does
    // the work (with the cleanup, if the nested one asks for it), the nested one returns.
    if (Detaching::markUnderWay(this, child, doCleanup))
    {
        return;
    }
    CCObjectHold holdSelf(this);
    CCObjectHold holdChild(child);
    detachFromParent(this, child, doCleanup);
    // Comes last, so the child stays listed while its handlers run and a nested removal can still
    // find it through removeChild.
    m_pChildren->removeObject(child);
}

// Nothing moves here: the flag makes the next sortAllChildren do it. The new arrival number puts
// the child behind siblings of equal z, even when its z order does not change.
void CCNode::reorderChild(CCNode* child, int zOrder)
{
    CCAssertOrReturn(child != nullptr, "Child must be non-nil");
    m_bReorderChildDirty = true;
    child->setOrderOfArrival((unsigned int)s_globalOrderOfArrival++);
    // The plain setter is needed, since setZOrder calls the parent's reorderChild and the two
    // would call each other without end.
    child->_setZOrder(zOrder);
}

// Returns at once when no child was added or reordered since the last sort. Keys of z and arrival
// (1, 5), (0, 9), (0, 0) come out as (0, 0), (0, 9), (1, 5).
void CCNode::sortAllChildren()
{
    if (!m_bReorderChildDirty || !m_pChildren)
    {
        return;
    }
    // Ascending z order, then order of arrival; equal keys keep their order.
    ccStableSortByKey(m_pChildren->data->arr, m_pChildren->data->num, [](CCObject* child) {
        const CCNode* node = static_cast<CCNode*>(child);
        return ccZOrderThenArrival(node->m_nZOrder, node->m_uOrderOfArrival);
    });
    m_bReorderChildDirty = false;
}

// ---- traversal and boxes

void CCNode::draw()
{
}

void CCNode::visit()
{
    visitWithDraw(false);
}

// The flag is for a node whose draw goes through the children itself: they are sorted for it but
// not visited from here. With false, the children are visited before and after the node's own
// draw.
void CCNode::visitWithDraw(bool drawVisitsChildren)
{
    m_nDrawOrder = ++g_drawOrder;
    // A hidden node hides its whole subtree. It returns before the push, so the matrix stack stays
    // balanced, but after taking a draw number.
    if (!m_bVisible)
    {
        return;
    }
    kmGLPushMatrix();

    bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive)
    {
        // The grid starts before transform is applied and ends before the pop, so its two calls
        // enclose the drawing of the node and its children.
        m_pGrid->beforeDraw();
    }

    transform();
    if (drawVisitsChildren)
    {
        sortAllChildren();
        draw();
    }
    else
    {
        visitChildrenAroundDraw();
    }

    // Nodes already visited stand at 0 and keep their places through the stable sort. One added or
    // reordered later gets a number from the counter, which starts at 1, and so lands after them
    // at equal z.
    m_uOrderOfArrival = 0;

    // Tested again, because what ran during the drawing may have removed the grid or changed its
    // state.
    if (m_pGrid && m_pGrid->isActive())
    {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
}

void CCNode::visitChildrenAroundDraw()
{
    // Children with z -1, 0 and 2 give this order: visit -1, draw this node, visit 0, visit 2. The
    // first loop relies on the sort to stop at the first z of 0 or more, and the second goes on
    // from the same index.
    if (m_pChildren && m_pChildren->count() > 0)
    {
        sortAllChildren();
        ccArray* arrayData = m_pChildren->data;
        unsigned int i = 0;
        for (; i < arrayData->num; i++)
        {
            CCNode* pNode = (CCNode*)arrayData->arr[i];
            if (pNode && pNode->m_nZOrder < 0)
            {
                pNode->visit();
            }
            else
            {
                break;
            }
        }
        draw();
        // The count is read again: a child's visit may add children. A listener called from a
        // child's drawing may remove the tree above it: detachChild keeps what it removes until
        // the frame's pool drains, so nothing here is freed while it draws.
        for (; i < arrayData->num; i++)
        {
            CCNode* pNode = (CCNode*)arrayData->arr[i];
            if (pNode)
            {
                pNode->visit();
            }
        }
    }
    else
    {
        draw();
    }
}

// Multiplies the scales up to the root: 2 here under a parent at 0.5 gives 1. Rotation and skew
// are not taken into account.
void CCNode::accumulatedScale(float& scaleX, float& scaleY)
{
    scaleX = getScaleX();
    scaleY = getScaleY();
    for (CCNode* p = getParent(); p; p = p->getParent())
    {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
}

// The recursion goes up first, so the root's matrix is multiplied first and the direct parent's
// last. This node's own matrix is left to the caller.
void CCNode::transformAncestors()
{
    if (m_pParent != nullptr)
    {
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

void CCNode::transform()
{
    kmMat4 transfrom4x4;
    CCAffineTransform tmpAffine = nodeToParentTransform();
    CGAffineToGL(tmpAffine, transfrom4x4.mat);
    // Element 14 of the column-major matrix is the z translation, for which the 2D transform has
    // no place.
    transfrom4x4.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&transfrom4x4);

    // The camera works about the anchor point, hence the shift there and back. While a grid is
    // active the camera is not applied here.
    if (m_pCamera != nullptr && !(m_pGrid != nullptr && m_pGrid->isActive()))
    {
        bool translate = (m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f);
        if (translate)
        {
            kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0);
        }
        m_pCamera->locate();
        if (translate)
        {
            kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0);
        }
    }
}

// The result is in the parent's space. A rotated node gets the upright box around its turned
// rectangle, and children do not add to it.
CCRect CCNode::boundingBox()
{
    CCRect rect = CCRectMake(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

CCRect CCNode::getCascadeBoundingBox()
{
    // A box given to setCascadeBoundingBox wins until resetCascadeBoundingBox clears it; one
    // without area counts as not set, and the box is then worked out at each call.
    if (m_cascadeBoundingBox.size.width > 0 && m_cascadeBoundingBox.size.height > 0)
    {
        return m_cascadeBoundingBox;
    }

    CCRect cbb;
    bool merge = false;
    if (m_pChildren && m_pChildren->count() > 0)
    {
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_pChildren, object)
        {
            CCNode* child = static_cast<CCNode*>(object);
            if (!child->isVisible())
            {
                continue;
            }
            const CCRect box = child->getCascadeBoundingBox();
            // Empty boxes are left out, as merging one would stretch the result to wherever that
            // box lies.
            if (box.size.width <= 0 || box.size.height <= 0)
            {
                continue;
            }
            if (!merge)
            {
                cbb = box;
                merge = true;
            }
            else
            {
                cbb.merge(box);
            }
        }
    }

    // The node's own rectangle is taken to world space, because the children's boxes from this
    // same method are in world space too. A node with no size adds nothing of its own.
    if (m_obContentSize.width > 0 && m_obContentSize.height > 0)
    {
        const CCRect box = CCRectApplyAffineTransform(
            CCRectMake(0, 0, m_obContentSize.width, m_obContentSize.height), nodeToWorldTransform());
        if (!merge)
        {
            cbb = box;
        }
        else
        {
            cbb.merge(box);
        }
    }
    return cbb;
}

void CCNode::setCascadeBoundingBox(const CCRect& boundingBox) { m_cascadeBoundingBox = boundingBox; }
void CCNode::resetCascadeBoundingBox() { m_cascadeBoundingBox = CCRectZero; }

// The base version changes no matrix: it hands out draw numbers down the tree, parents before
// children, in list order.
void CCNode::updateTransform()
{
    m_nDrawOrder = ++g_drawOrder;
    if (m_pChildren && m_pChildren->count() > 0)
    {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
        {
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->updateTransform();
        }
    }
}

// Returns the cached matrix unless a setter has marked it dirty, so reading it often between
// changes is cheap.
CCAffineTransform CCNode::nodeToParentTransform()
{
    if (m_bTransformDirty)
    {
        return buildNodeToParentTransform(nullptr);
    }
    return m_sTransform;
}

// Folds scale, rotation, anchor and position into one matrix, stores it and lowers the dirty flag.
// Position (200, 100), anchor in points (50, 25) and scale 2 without rotation give x = 200 - 50 *
// 2 = 100 and y = 100 - 25 * 2 = 50, so the anchor lands on the position.
CCAffineTransform CCNode::buildNodeToParentTransform(const CCPoint* offset)
{
    // Degrees to radians, pi / 180.
    const float k = 0.01745329238f;
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;

    // Adds what the anchor takes off further down, so at scale 1 without rotation or skew the
    // position is that of the node's origin.
    if (m_bIgnoreAnchorPointForPosition)
    {
        x += ax;
        y += ay;
    }

    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_fRotationX || m_fRotationY)
    {
        // The minus sign makes positive angles turn clockwise with y pointing up: 90 degrees sends
        // (1, 0) to (0, -1). The x rotation feeds the y axis column of the matrix and the y
        // rotation the x axis column, so unequal values slant the node.
        float radiansX = -(m_fRotationX * k);
        float radiansY = -(m_fRotationY * k);
        cx = cosf(radiansX);
        sx = sinf(radiansX);
        cy = cosf(radiansY);
        sy = sinf(radiansY);
    }

    // The offset is in the node's own units, so it is rotated and scaled like a point inside the
    // node: (10, 0) at scale 2 without rotation moves the result by 20.
    if (offset)
    {
        x += cy * offset->x * m_fScaleX + -sx * offset->y * m_fScaleY;
        y += sy * offset->x * m_fScaleX + cx * offset->y * m_fScaleY;
    }

    bool needsSkewMatrix = (m_fSkewX || m_fSkewY);
    bool anchorNonZero = !m_obAnchorPointInPoints.equals(CCPointZero);

    // Without skew the anchor can be folded into x and y right here. Skew changes where the anchor
    // falls, so in that case it is subtracted after the matrices are joined.
    if (!needsSkewMatrix && anchorNonZero)
    {
        x += cy * -ax * m_fScaleX + -sx * -ay * m_fScaleY;
        y += sy * -ax * m_fScaleX + cx * -ay * m_fScaleY;
    }

    // Built in a local and stored once: the frame's batched sprites all pass here, and
    // reading back a transform just written field by field stalls the load.
    CCAffineTransform t = {cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y};

    if (needsSkewMatrix)
    {
        CCAffineTransform skewMatrix =
            CCAffineTransformMake(1.0f, tanf(m_fSkewY * k), tanf(m_fSkewX * k), 1.0f, 0.0f, 0.0f);
        // The first argument of the concat is applied first: skew acts in the node's own space,
        // then come scale, rotation and position.
        t = CCAffineTransformConcat(skewMatrix, t);
        if (anchorNonZero)
        {
            // Translate acts before the rest of the matrix, so the anchor is taken off in the
            // node's own units and goes through skew, rotation and scale.
            t = CCAffineTransformTranslate(t, -ax, -ay);
        }
    }

    // Applied after the node's own matrix, that is in the parent's space, and used up by this
    // build.
    if (m_bAdditionalTransformDirty)
    {
        t = CCAffineTransformConcat(t, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }
    m_sTransform = t;
    m_bTransformDirty = false;
    return t;
}

// The inverse has its own flag, since nodeToParentTransform may already have lowered the other one
// while the stored inverse is still out of date.
CCAffineTransform CCNode::parentToNodeTransform()
{
    if (m_bInverseDirty)
    {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

// Joins each parent's matrix after the one below it, so a point passes from this node outwards to
// the root. These are the 2D matrices: vertex z, cameras and grids play no part.
CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p != nullptr; p = p->getParent())
    {
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

// Inverted anew at each call, because a parent that moves raises no flag on its children.
CCAffineTransform CCNode::worldToNodeTransform()
{
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return __CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return __CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// Measures from the anchor point instead of the node's origin: a point at (60, 30) in node space
// with the anchor at (50, 25) gives (10, 5).
CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint)
{
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

// The anchor is added while the point is still in node space, as it has to go through the rotation
// and scale like the point itself.
CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch)
{
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---- components

CCComponent* CCNode::getComponent(const char* pName) const { return m_components.get(pName); }
bool CCNode::addComponent(CCComponent* pComponent) { return m_components.add(pComponent); }
bool CCNode::removeComponent(const char* pName) { return m_components.remove(pName); }
bool CCNode::removeComponent(CCComponent* pComponent) { return m_components.remove(pComponent); }
void CCNode::removeAllComponents() { m_components.removeAll(); }

// ---- actions and scheduling

CCAction* CCNode::runAction(CCAction* action)
{
    CCAssertOrReturn(action != nullptr, "Argument must be non-nil", nullptr);
    // Off stage the action is added paused, and onEnter resumes it, so an action may be given to a
    // node before it is shown.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

// Actions are found by target, so those run on children are not touched.
void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }
void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

void CCNode::stopActionByTag(int tag)
{
    CCAssertOrReturn(tag != kCCActionTagInvalid, "Invalid tag");
    m_pActionManager->removeActionByTag((unsigned int)tag, this);
}

CCAction* CCNode::getActionByTag(int tag)
{
    CCAssertOrReturn(tag != kCCActionTagInvalid, "Invalid tag", nullptr);
    return m_pActionManager->getActionByTag((unsigned int)tag, this);
}

unsigned int CCNode::numberOfRunningActions() { return m_pActionManager->numberOfRunningActionsInTarget(this); }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority)
{
    // As with runAction, the last argument has the update start paused while the node is not
    // running.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() { m_pScheduler->unscheduleUpdateForTarget(this); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    CCAssertOrReturn(selector, "Argument must be non-nil");
    CCAssertOrReturn(interval >= 0, "Argument must be positive");
    // The timer too starts paused off stage and waits for onEnter. A negative interval has been
    // refused above, while 0 is let through.
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::unschedule(SEL_SCHEDULE selector)
{
    if (selector == nullptr)
    {
        return;
    }
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() { m_pScheduler->unscheduleAllForTarget(this); }

// Pausing keeps timers and actions registered, so a node that leaves the stage and returns goes on
// from where it stopped. It is cleanup that drops them.
void CCNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

// ---- life cycle and script events

// Node events handed to the script engine.
enum
{
    // These values reach executeNodeEvent as plain ints, so they have to agree with what the
    // script side expects.
    kNodeEventEnter = 0,
    kNodeEventExit = 1,
    kNodeEventEnterTransitionDidFinish = 2,
    kNodeEventExitTransitionDidStart = 3,
    kNodeEventCleanup = 4
};

// The node has listeners once its list exists, whatever is left in it.
static void sendNodeEvent(CCNode* node, int event)
{
    if (node->getAllScriptEventListeners())
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeNodeEvent(node, event);
        }
    }
}

// Calls fn on each child by index (no handler runs there).
template <typename Fn>
static void forEachChildIn(CCArray* children, Fn fn)
{
    // Reads the live list with no copy and no hold, unlike forEachChild, so fn must not add or
    // remove children.
    if (!children)
    {
        return;
    }
    for (unsigned int i = 0; i < children->count(); ++i)
    {
        fn(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
}

// The running flag goes up first, because registering for touches needs getScene, which returns
// null for a node that is not running. The node's own event is sent before its children enter, and
// timers and actions resume last.
void CCNode::onEnter()
{
    m_bRunning = true;
    if (m_bTouchEnabled)
    {
        registerWithTouchDispatcher();
    }
    sendNodeEvent(this, kNodeEventEnter);
    // A handler may take this node off the stage again: what is left then is not entered. A
    // child added meanwhile was entered by addChild.
    forEachChild(this, m_pChildren, [this](CCNode* child) {
        if (m_bRunning && !child->isRunning())
        {
            child->onEnter();
        }
    });
    // When a handler has already taken the node off the stage, resuming here would undo the pause
    // made by onExit.
    if (m_bRunning)
    {
        resumeSchedulerAndActions();
    }
}

// The children get this event before the node's own listeners do, the opposite of onEnter.
void CCNode::onEnterTransitionDidFinish()
{
    // The children of the start: one added meanwhile has had the event from addChild.
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onEnterTransitionDidFinish(); });
    sendNodeEvent(this, kNodeEventEnterTransitionDidFinish);
}

// The node's own listeners hear of it first, then the children.
void CCNode::onExitTransitionDidStart()
{
    sendNodeEvent(this, kNodeEventExitTransitionDidStart);
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onExitTransitionDidStart(); });
}

// Touches are unregistered while m_bRunning is still true, since getScene returns null once it is
// false. The children exit before this node's event is sent, so its listeners find them already
// stopped.
void CCNode::onExit()
{
    pauseSchedulerAndActions();
    if (m_bTouchEnabled)
    {
        unregisterWithTouchDispatcher();
    }
    m_bRunning = false;
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onExit(); });
    sendNodeEvent(this, kNodeEventExit);
}

// Drops the actions and timers of the whole subtree, where onExit merely pauses them. A removal
// without cleanup leaves them in place, so the node can be added elsewhere and carry on.
void CCNode::cleanup()
{
    // The action manager or the scheduler may hold the last reference.
    CCObjectHold hold(this);
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(this, m_pChildren, [](CCNode* child) { child->cleanup(); });
    sendNodeEvent(this, kNodeEventCleanup);
}

// Passes the frame time to the script listeners first and then to the components; with neither
// present it does nothing.
void CCNode::update(float fDelta)
{
    if (m_scriptEventListeners)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeNodeEnterFrameEvent(this, fDelta);
        }
    }
    if (!m_components.isEmpty())
    {
        m_components.visit(fDelta);
    }
}

// ---- colour and opacity

uint8_t CCNode::getOpacity() { return m_uRealOpacity; }
uint8_t CCNode::getDisplayedOpacity() { return m_uDisplayedOpacity; }

void CCNode::setOpacity(uint8_t opacity)
{
    // The real value is what was asked for, the displayed one is what is drawn. Without the
    // cascade flag the two are equal here and the parent's opacity is not looked at.
    m_uDisplayedOpacity = m_uRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled)
    {
        // A missing parent, or one that does not cascade, counts as 255, which leaves the product
        // unchanged.
        uint8_t parentOpacity = 255;
        if (m_pParent && m_pParent->isCascadeOpacityEnabled())
        {
            parentOpacity = m_pParent->getDisplayedOpacity();
        }
        updateDisplayedOpacity(parentOpacity);
    }
}

void CCNode::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Rounded down: real 200 under a parent at 128 gives 200 * 128 / 255 = 100.4, stored as 100.
    // The real value is not touched, so repeated updates do not darken the node step by step.
    m_uDisplayedOpacity = (uint8_t)(m_uRealOpacity * parentOpacity / 255.0);
    // Children are given this node's displayed value, so opacities multiply down the tree until a
    // node without the flag ends the chain.
    if (m_bCascadeOpacityEnabled)
    {
        uint8_t displayed = m_uDisplayedOpacity;
        forEachChildIn(m_pChildren, [displayed](CCNode* child) { child->updateDisplayedOpacity(displayed); });
    }
}

bool CCNode::isCascadeOpacityEnabled() { return m_bCascadeOpacityEnabled; }
// Changes the flag alone; the displayed values follow at the next setOpacity or update from the
// parent.
void CCNode::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) { m_bCascadeOpacityEnabled = cascadeOpacityEnabled; }
const ccColor3B& CCNode::getColor() { return m_tRealColor; }
const ccColor3B& CCNode::getDisplayedColor() { return m_tDisplayedColor; }

// Follows the same path as setOpacity, with white as the neutral parent colour.
void CCNode::setColor(const ccColor3B& color)
{
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled)
    {
        ccColor3B parentColor = ccWHITE;
        if (m_pParent && m_pParent->isCascadeColorEnabled())
        {
            parentColor = m_pParent->getDisplayedColor();
        }
        updateDisplayedColor(parentColor);
    }
}

void CCNode::updateDisplayedColor(const ccColor3B& parentColor)
{
    // Each channel is scaled by itself and rounded down: red 200 under a parent's red of 128 is
    // shown as 100.
    m_tDisplayedColor.r = (uint8_t)(m_tRealColor.r * parentColor.r / 255.0f);
    m_tDisplayedColor.g = (uint8_t)(m_tRealColor.g * parentColor.g / 255.0f);
    m_tDisplayedColor.b = (uint8_t)(m_tRealColor.b * parentColor.b / 255.0f);
    if (m_bCascadeColorEnabled)
    {
        ccColor3B displayed = m_tDisplayedColor;
        forEachChildIn(m_pChildren, [displayed](CCNode* child) { child->updateDisplayedColor(displayed); });
    }
}

bool CCNode::isCascadeColorEnabled() { return m_bCascadeColorEnabled; }
void CCNode::setCascadeColorEnabled(bool cascadeColorEnabled) { m_bCascadeColorEnabled = cascadeColorEnabled; }

// Goes to all children whatever the cascade flags say.
void CCNode::setOpacityModifyRGB(bool bValue)
{
    m_bOpacityModifyRGB = bValue;
    forEachChildIn(m_pChildren, [bValue](CCNode* child) { child->setOpacityModifyRGB(bValue); });
}

bool CCNode::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

// ---- scene and touch

CCScene* CCNode::getScene()
{
    // A node off stage has no scene, nor has one without a parent, so a root scene that is asked
    // for its own scene answers null.
    if (!m_bRunning || !m_pParent)
    {
        return nullptr;
    }
    CCNode* root = m_pParent;
    while (root->getParent())
    {
        root = root->getParent();
    }
    // Null when the root of the tree is some other kind of node, in which case touch registration
    // does nothing.
    return dynamic_cast<CCScene*>(root);
}

void CCNode::registerWithTouchDispatcher()
{
    if (CCScene* scene = getScene())
    {
        scene->addTouchableNode(this);
    }
}

void CCNode::unregisterWithTouchDispatcher()
{
    if (CCScene* scene = getScene())
    {
        scene->removeTouchableNode(this);
    }
}

bool CCNode::isTouchCaptureEnabled() { return m_bTouchCaptureEnabled; }
void CCNode::setTouchCaptureEnabled(bool value) { m_bTouchCaptureEnabled = value; }
bool CCNode::isTouchSwallowEnabled() { return m_bTouchSwallowEnabled; }
void CCNode::setTouchSwallowEnabled(bool value) { m_bTouchSwallowEnabled = value; }
bool CCNode::isTouchEnabled() { return m_bTouchEnabled; }

void CCNode::setTouchEnabled(bool enabled)
{
    if (m_bTouchEnabled != enabled)
    {
        m_bTouchEnabled = enabled;
        // Off stage the flag alone is stored, and onEnter registers the node later. On stage the
        // scene has to hear of the change at once.
        if (m_bRunning)
        {
            if (enabled)
            {
                registerWithTouchDispatcher();
            }
            else
            {
                unregisterWithTouchDispatcher();
            }
        }
    }
}

void CCNode::setTouchMode(int mode)
{
    if (m_nTouchMode != mode)
    {
        m_nTouchMode = mode;
        if (m_bTouchEnabled)
        {
            // Switched off and on again so that a running node is registered anew after the mode
            // has changed. The flag ends as it began.
            setTouchEnabled(false);
            setTouchEnabled(true);
        }
    }
}

int CCNode::getTouchMode() { return m_nTouchMode; }

// Without a script engine the answer is 0, which the capture handlers that return a bool pass on
// as false.
int CCNode::executeScriptTouchHandler(int nEventType, CCTouch* pTouch, int phase)
{
    CCScriptEngineProtocol* engine = ccScriptEngine();
    return engine ? engine->executeNodeTouchEvent(this, nEventType, pTouch, phase) : 0;
}

int CCNode::executeScriptTouchHandler(int nEventType, CCSet* pTouches, int phase)
{
    CCScriptEngineProtocol* engine = ccScriptEngine();
    return engine ? engine->executeNodeTouchesEvent(this, nEventType, pTouches, phase) : 0;
}

// Touch events and phases.
enum
{
    // The numbers go to the script engine as event types, and the handlers for one touch and for
    // several share them.
    kTouchBegan = 0,
    kTouchMoved,
    kTouchEnded,
    kTouchCancelled,
    kTouchAdded,
    kTouchRemoved
};
enum
{
    // Tells the script side which group of handlers an event came through, as both groups use the
    // same event numbers.
    kPhaseCapture = 0,
    kPhaseTarget = 1
};

// Each handler calls the script side only when the node has listeners.
#define LANTERN_NODE_TOUCH(event, arg, phase) \
    if (m_scriptEventListeners) executeScriptTouchHandler(event, arg, phase)

// True when no script listens; with listeners the script's answer decides, and 0 means false.
bool CCNode::ccTouchCaptureBegan(CCTouch* pTouch, CCNode* pTarget)
{
    CC_UNUSED_PARAM(pTarget);
    return m_scriptEventListeners ? executeScriptTouchHandler(kTouchBegan, pTouch, kPhaseCapture) != 0 : true;
}

bool CCNode::ccTouchCaptureMoved(CCTouch* pTouch, CCNode* pTarget)
{
    CC_UNUSED_PARAM(pTarget);
    return m_scriptEventListeners ? executeScriptTouchHandler(kTouchMoved, pTouch, kPhaseCapture) != 0 : true;
}

// These capture handlers return nothing, so the script's answer is dropped.
void CCNode::ccTouchCaptureEnded(CCTouch* pTouch, CCNode*) { LANTERN_NODE_TOUCH(kTouchEnded, pTouch, kPhaseCapture); }
void CCNode::ccTouchCaptureCancelled(CCTouch* pTouch, CCNode*) { LANTERN_NODE_TOUCH(kTouchCancelled, pTouch, kPhaseCapture); }
void CCNode::ccTouchesCaptureBegan(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchBegan, pTouches, kPhaseCapture); }
void CCNode::ccTouchesCaptureMoved(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchMoved, pTouches, kPhaseCapture); }
void CCNode::ccTouchesCaptureEnded(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchEnded, pTouches, kPhaseCapture); }
void CCNode::ccTouchesCaptureCancelled(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchCancelled, pTouches, kPhaseCapture); }
void CCNode::ccTouchesCaptureAdded(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchAdded, pTouches, kPhaseCapture); }
void CCNode::ccTouchesCaptureRemoved(CCSet* pTouches, CCNode*) { LANTERN_NODE_TOUCH(kTouchRemoved, pTouches, kPhaseCapture); }

bool CCNode::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    // The target phase always claims the touch; the script's answer is not used.
    LANTERN_NODE_TOUCH(kTouchBegan, pTouch, kPhaseTarget);
    return true;
}

// The type of the first argument picks the executeScriptTouchHandler overload: CCTouch for a
// single touch, CCSet for several.
void CCNode::ccTouchMoved(CCTouch* pTouch, CCEvent*) { LANTERN_NODE_TOUCH(kTouchMoved, pTouch, kPhaseTarget); }
void CCNode::ccTouchEnded(CCTouch* pTouch, CCEvent*) { LANTERN_NODE_TOUCH(kTouchEnded, pTouch, kPhaseTarget); }
void CCNode::ccTouchCancelled(CCTouch* pTouch, CCEvent*) { LANTERN_NODE_TOUCH(kTouchCancelled, pTouch, kPhaseTarget); }
void CCNode::ccTouchesBegan(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchBegan, pTouches, kPhaseTarget); }
void CCNode::ccTouchesMoved(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchMoved, pTouches, kPhaseTarget); }
void CCNode::ccTouchesEnded(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchEnded, pTouches, kPhaseTarget); }
void CCNode::ccTouchesCancelled(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchCancelled, pTouches, kPhaseTarget); }
void CCNode::ccTouchesAdded(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchAdded, pTouches, kPhaseTarget); }
void CCNode::ccTouchesRemoved(CCSet* pTouches, CCEvent*) { LANTERN_NODE_TOUCH(kTouchRemoved, pTouches, kPhaseTarget); }

#undef LANTERN_NODE_TOUCH

NS_CC_END
