/*
 * Gives a node control states and sends its control events to registered listeners. Events are
 * bits, so one call can name several; masks are split and each bit is handled alone. Native
 * listeners are invocations kept in a table with one list per event bit, and script listeners are
 * handler ids in a map with at most one per event. sendActionsForControlEvents visits both, the
 * native list first. Script ids are released through the script engine once no event refers to
 * them.
 */
#include "extensions/GUI/CCControlExtension/CCControl.h"

#include <set>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCObjectHold.h"
#include "script_support/CCScriptSupport.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace extension {

// The control starts disabled; init is what enables it.
CCControl::CCControl()
    : m_eState(CCControlStateNormal)
    , m_bEnabled(false)
    , m_bSelected(false)
    , m_bHighlighted(false)
{
}

CCControl::~CCControl()
{
    // The map holds plain integers, so destroying it would not tell the script engine that the
    // handlers are finished with.
    releaseScriptHandlers();
}

CCControl* CCControl::create()
{
    return ccCreateIfInit<CCControl>([](CCControl* p) { return p->init(); });
}

bool CCControl::init()
{
    if (!CCNode::init())
        return false;
    m_eState = CCControlStateNormal;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // These setters write the same fields as the constructor and also call needsLayout, which
    // therefore runs before the dispatch table exists.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    // A new table closes no ring.
    m_pDispatchTable.adopt(this, new CCDictionary(), "CCControl::init");
    // Clears ids left from earlier use, so a control that is initialised again starts without
    // script handlers.
    releaseScriptHandlers();
    return true;
}

void CCControl::setEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    // Overwrites whatever state was set before: enabling ends in Normal even if the control is
    // selected or highlighted, because those two flags do not feed m_eState here.
    m_eState = bEnabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

void CCControl::setSelected(bool bSelected)
{
    m_bSelected = bSelected;
    needsLayout();
}

void CCControl::setHighlighted(bool bHighlighted)
{
    m_bHighlighted = bHighlighted;
    needsLayout();
}

// Does nothing at this level; the setters above call it after storing the new value.
void CCControl::needsLayout()
{
}

void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents)
{
    // An action may remove invocations, the control's last owner or the control's parent: keep
    // the control alive, walk a retained copy of each list and skip invocations removed meanwhile.
    CCObjectHold holdSelf(this);
    // Goes from the lowest bit up. A mask of 5 handles bit 1 and then bit 4, and bits at or above
    // kControlEventTotalNumber are ignored.
    for (int i = 0; i < kControlEventTotalNumber; ++i)
    {
        const CCControlEvent bit = 1u << i;
        if (!(controlEvents & bit))
            continue;
        // The lookup creates an empty list when the event has none, so sending an event without
        // listeners is harmless but adds an entry to the table.
        CCArray* list = dispatchListforControlEvent(bit);
        if (list->count())
        {
            CCScopedRef<CCArray> owned =
                ccScopedIfInit<CCArray>([&](CCArray* p) { return p->initWithCapacity(list->count()); });
            CCArray* snapshot = owned.get();
            // The array retains its elements, so an invocation removed by an earlier action still
            // exists when the loop reaches it. One added to this list during the walk is not in
            // the copy and waits for the next send.
            snapshot->addObjectsFromArray(list);
            CCObject* pObj = nullptr;
            CCARRAY_FOREACH(snapshot, pObj)
            {
                if (list->containsObject(pObj))
                    static_cast<CCInvocation*>(pObj)->invoke(this);
            }
        }

        // Looked up after the native actions, so a script handler that one of them removed or
        // replaced is not called with its old id.
        const int handler = getHandleOfControlEvent(bit);
        if (handler != -1)
        {
            if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
                engine->executeEvent(handler, "", this, nullptr);
        }
    }
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents)
{
    forEachEventBit(controlEvents, target, action, &CCControl::addTargetWithActionForControlEvent);
}

void CCControl::addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                   CCControlEvent controlEvent)
{
    // No check is made for an equal invocation: adding the same target and action twice makes the
    // action run twice for each event.
    CCInvocation* invocation = CCInvocation::create(target, action, controlEvent);
    dispatchListforControlEvent(controlEvent)->addObject(invocation);
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents)
{
    forEachEventBit(controlEvents, target, action, &CCControl::removeTargetWithActionForControlEvent);
}

// Calls perBit once for each known bit that is set. With controlEvents 6 it is called with 2 and
// then with 4, so the per-event methods always receive a single bit.
void CCControl::forEachEventBit(CCControlEvent controlEvents, CCObject* target, SEL_CCControlHandler action,
                                void (CCControl::*perBit)(CCObject*, SEL_CCControlHandler, CCControlEvent))
{
    for (int i = 0; i < kControlEventTotalNumber; ++i)
    {
        if (controlEvents & (1u << i))
            (this->*perBit)(target, action, 1u << i);
    }
}

// A null target or action acts as a wildcard: with a target alone all its actions go, with an
// action alone it goes for every target, and with neither the list is emptied.
void CCControl::removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                      CCControlEvent controlEvent)
{
    CCArray* list = dispatchListforControlEvent(controlEvent);
    if (!target && !action)
    {
        list->removeAllObjects();
        return;
    }
    // Runs backwards because a removal shifts the later elements down, and those have already been
    // checked. With count 3 it visits 2, 1, 0; with count 0 the test fails before the index is
    // used.
    for (unsigned int i = list->count(); i-- > 0;)
    {
        CCInvocation* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
        const bool targetMatches = !target || invocation->getTarget() == target;
        const bool actionMatches = !action || invocation->getAction() == action;
        if (targetMatches && actionMatches)
            list->removeObjectAtIndex(i);
    }
}

// Returns the list for one event bit and does not return null for an event without listeners. The
// key is the bit's value, not its position, so the event at position 3 is stored under 8.
CCArray* CCControl::dispatchListforControlEvent(CCControlEvent controlEvent)
{
    if (!m_pDispatchTable)
        m_pDispatchTable.adopt(this, new CCDictionary(), "CCControl::dispatchListforControlEvent");
    CCArray* list = static_cast<CCArray*>(m_pDispatchTable->objectForKey(static_cast<intptr_t>(controlEvent)));
    if (!list)
    {
        list = CCArray::createWithCapacity(1);
        // The new list is autoreleased; the dictionary's reference is what keeps it alive after
        // the pool is drained.
        m_pDispatchTable->setObject(list, static_cast<intptr_t>(controlEvent));
    }
    return list;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

bool CCControl::isTouchInside(CCTouch* touch)
{
    CCNode* parent = getParent();
    if (!parent)
        return false;
    // The bounding box is expressed in the parent's space, so the touch is converted there and not
    // with getTouchLocation, which gives the control's own space. Without a parent there is no
    // such space and the answer is false.
    const CCPoint location = parent->convertToNodeSpace(touch->getLocation());
    return boundingBox().containsPoint(location);
}

// Checks the ancestors only. The control's own visibility is not considered, and a control without
// a parent gives true.
bool CCControl::hasVisibleParents()
{
    for (CCNode* parent = getParent(); parent; parent = parent->getParent())
    {
        if (!parent->isVisible())
            return false;
    }
    return true;
}

void CCControl::addHandleOfControlEvent(int nFunID, CCControlEvent controlEvent)
{
    auto found = m_mapHandleOfControlEvent.find(static_cast<int>(controlEvent));
    if (found != m_mapHandleOfControlEvent.end())
    {
        const int replaced = found->second;
        // The new id is stored before the old one is checked. Registering the same id again
        // therefore finds it still in use and does not release it.
        found->second = nFunID;
        releaseUnheldScriptHandler(replaced);
        return;
    }
    m_mapHandleOfControlEvent[static_cast<int>(controlEvent)] = nFunID;
}

void CCControl::removeHandleOfControlEvent(CCControlEvent controlEvent)
{
    auto found = m_mapHandleOfControlEvent.find(static_cast<int>(controlEvent));
    if (found == m_mapHandleOfControlEvent.end())
        return;
    const int handler = found->second;
    // Erased before the check, since otherwise this entry itself would count as a user and the
    // handler would not be released.
    m_mapHandleOfControlEvent.erase(found);
    releaseUnheldScriptHandler(handler);
}

void CCControl::releaseUnheldScriptHandler(int handler)
{
    // One id may serve several events (one handler registered for a mask of them).
    for (const auto& entry : m_mapHandleOfControlEvent)
    {
        if (entry.second == handler)
            return;
    }
    releaseScriptHandler(handler);
}

void CCControl::releaseScriptHandlers()
{
    std::map<int, int> held;
    // The member is emptied before the engine is called, so the control no longer lists an id
    // while it is being released.
    held.swap(m_mapHandleOfControlEvent);
    std::set<int> released;
    for (const auto& entry : held)
    {
        // insert reports false for an id already seen. Entries 1 to 7, 2 to 7 and 4 to 9 release 7
        // once and 9 once.
        if (released.insert(entry.second).second)
            releaseScriptHandler(entry.second);
    }
}

// Returns -1 when no handler is registered, the value sendActionsForControlEvents tests for.
int CCControl::getHandleOfControlEvent(CCControlEvent controlEvent)
{
    auto found = m_mapHandleOfControlEvent.find(static_cast<int>(controlEvent));
    return found == m_mapHandleOfControlEvent.end() ? -1 : found->second;
}

void CCControl::releaseScriptHandler(int handler)
{
    // Ids of zero or below, including the -1 that means none, are not passed to the engine.
    if (handler <= 0)
        return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->removeScriptHandler(handler);
}

}  // namespace extension
}  // namespace lantern
