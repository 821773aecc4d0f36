/*
 * A layer that owns a root widget and routes touches into the widget tree beneath it. A touch's
 * beginning walks the tree from the deepest, last-listed widgets back to the root and records the
 * widget that was hit in a selection list. Moves go to the listed widgets, and an end or a cancel
 * empties the list while notifying them. Handlers may change the tree or the list during these
 * calls, so the loops check the count again and hold the widget they are calling.
 */
#include "extensions/Studio/GUI/System/UITouchGroup.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UIHelper.h"

namespace lantern {
namespace ui {

TouchGroup::TouchGroup() {}

TouchGroup::~TouchGroup()
{
    // The selected widgets go before the root, whoever else holds the list.
    if (_selectedWidgets)
        _selectedWidgets->removeAllObjects();
    _rootWidget.reset();
}

TouchGroup* TouchGroup::create()
{
    return ccCreateIfInit<TouchGroup>([](TouchGroup* g) { return g->init(); });
}

bool TouchGroup::init()
{
    if (!CCLayer::init())
        return false;
    // A second init replaces what the first made.
    _selectedWidgets.reset();
    if (_rootWidget)
    {
        // The old root must leave the child list while the pointer is still set; the reset then
        // gives up the group's own hold.
        removeChild(_rootWidget, true);
        _rootWidget.reset();
    }
    _selectedWidgets.set(this, CCArray::create(), "TouchGroup::init");
    _rootWidget.set(this, Widget::create(), "TouchGroup::init");
    addChild(_rootWidget);
    return true;
}

void TouchGroup::onEnter()
{
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    CCLayer::onEnter();
}

void TouchGroup::onEnterTransitionDidFinish() { CCLayer::onEnterTransitionDidFinish(); }

void TouchGroup::onExit()
{
    setTouchEnabled(false);
    CCLayer::onExit();
}

void TouchGroup::addWidget(Widget* widget)
{
    if (_rootWidget)
        _rootWidget->addChild(widget);
}

void TouchGroup::removeWidget(Widget* widget)
{
    if (_rootWidget)
        _rootWidget->removeChild(widget);
}

void TouchGroup::clear()
{
    if (_rootWidget)
        _rootWidget->removeAllChildren();
}

// The search starts at the root widget itself, so a match there wins over the added widgets.
Widget* TouchGroup::getWidgetByTag(int tag) { return _rootWidget ? UIHelper::seekWidgetByTag(_rootWidget, tag) : nullptr; }

Widget* TouchGroup::getWidgetByName(const char* name)
{
    return _rootWidget ? UIHelper::seekWidgetByName(_rootWidget, name) : nullptr;
}

Widget* TouchGroup::getRootWidget() { return _rootWidget; }

bool TouchGroup::ccTouchBegan(CCTouch* touch, CCEvent* event) { return checkEventWidget(touch, event); }

bool TouchGroup::checkEventWidget(CCTouch* touch, CCEvent* event)
{
    // A group that was never initialised has neither a tree nor a selection.
    if (!_rootWidget || !_selectedWidgets)
        return false;
    // The result is ignored: the touch is claimed by what the list holds, so a widget that
    // returned true without being hit does not claim it.
    checkTouchEvent(_rootWidget, touch, event);
    return _selectedWidgets->count() > 0;
}

bool TouchGroup::checkTouchEvent(Widget* w, CCTouch* touch, CCEvent* event)
{
    CCArray* children = w->getChildren();
    if (children)
    {
        // Goes from the last child to the first and asks children before their parent; the first
        // one that takes the touch ends the walk, so its earlier siblings and its ancestors are
        // not asked.
        for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i)
        {
            // A handler may have shortened the list. With three children, if the call for index 2
            // removes two, the count is 1: index 1 is skipped and index 0 is still asked.
            if (static_cast<unsigned int>(i) >= children->count())
                continue;
            if (checkTouchEvent(static_cast<Widget*>(children->objectAtIndex(static_cast<unsigned int>(i))), touch, event))
                return true;
        }
    }
    // The widget's began handler may drop it from the tree: hold it until it is listed.
    const CCObjectHold hold(w);
    const bool taken = w->onTouchBegan(touch, event);
    const bool hit = w->_hitByTouch;
    // The list is tested again because the began handler has run since the caller's check.
    if (hit && _selectedWidgets)
        _selectedWidgets->addObject(w);
    return hit || taken;
}

void TouchGroup::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (!_selectedWidgets)
        return;
    // The count is read on each turn, since a move handler may change the list.
    for (unsigned int i = 0; i < _selectedWidgets->count(); ++i)
    {
        Widget* w = static_cast<Widget*>(_selectedWidgets->objectAtIndex(i));
        const CCObjectHold hold(w);
        w->onTouchMoved(touch, event);
    }
}

void TouchGroup::ccTouchEnded(CCTouch* touch, CCEvent* event) { endSelection(touch, event, false); }

void TouchGroup::ccTouchCancelled(CCTouch* touch, CCEvent* event) { endSelection(touch, event, true); }

void TouchGroup::endSelection(CCTouch* touch, CCEvent* event, bool cancelled)
{
    if (!_selectedWidgets)
        return;
    // Fixing the number of turns keeps the loop from running on to widgets that handlers append:
    // with two listed and a third added meanwhile, two turns run and the third stays. The second
    // condition stops early if a handler empties the list.
    const unsigned int n = _selectedWidgets->count();
    for (unsigned int i = 0; i < n && _selectedWidgets->count() > 0; ++i)
    {
        Widget* w = static_cast<Widget*>(_selectedWidgets->objectAtIndex(0));
        // The list may hold the last reference: keep the widget alive through its handler.
        const CCObjectHold hold(w);
        // The entry leaves the list before its handler runs, so a nested call from that handler
        // does not notify the same entry again.
        _selectedWidgets->removeObjectAtIndex(0);
        if (cancelled)
            w->onTouchCancelled(touch, event);
        else
            w->onTouchEnded(touch, event);
    }
}

}  // namespace ui
}  // namespace lantern
