/*
 * Keeps an ordered array of item widgets in step with the children of the scroll view's inner
 * container, and reports which item a touch fell on. Items enter through insertItem, which puts
 * them in both places, and the removal methods take them out of both. Changes to margin or gravity
 * place nothing at once: they raise _refreshViewDirty, and sortAllChildren later runs refreshView,
 * which renumbers, aligns and measures the items. Touches on nested widgets arrive at
 * interceptTouchEvent, which climbs to the item and then calls the listener. init has to succeed
 * before items are handled, because it creates the array.
 */
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"

#include <string>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "support/data_support/ccCArray.h"

namespace lantern {
namespace ui {

ListView::ListView()
    : _gravity(LISTVIEW_GRAVITY_CENTER_HORIZONTAL)
    , _itemsMargin(0.0f)
    , _listViewEventListener(nullptr)
    , _listViewEventSelector(nullptr)
    , _curSelectedIndex(0)
    , _refreshViewDirty(true)
{
}

// If ScrollView::init failed, init returned before creating the array, hence the test before
// emptying it.
ListView::~ListView()
{
    _listViewEventListener = nullptr;
    _listViewEventSelector = nullptr;
    // The items go before the item model, whoever else holds the list.
    if (_items)
        _items->removeAllObjects();
    _itemModel.reset();
}

ListView* ListView::create()
{
    return ccCreateIfInit<ListView>([](ListView* v) { return v->init(); });
}

CCObject* ListView::createInstance() { return create(); }

bool ListView::init()
{
    if (!ScrollView::init())
        return false;
    _items.set(this, CCArray::create(), "ListView::init");
    setLayoutType(LAYOUT_LINEAR_VERTICAL);
    return true;
}

// ---- items

void ListView::setItemModel(Widget* model)
{
    if (!model)
        return;
    _itemModel.set(this, model, "ListView::setItemModel");
}

// An index equal to the count means append: with 3 items, 0 to 3 pass and 4 is refused.
bool ListView::acceptsItem(Widget* item, int index, const char* operation)
{
    if (!item)
    {
        CCLog("ListView::%s: refused a null item", operation);
        return false;
    }
    if (item->getParent())
    {
        CCLog("ListView::%s: refused an item that already has a parent", operation);
        return false;
    }
    // The root of the tree this list hangs in has no parent either, so the test above lets it
    // through; adding it here would close the tree into a circle.
    if (CCOwnershipWalk::closesRing(this, item, ("ListView::" + std::string(operation)).c_str()))
        return false;
    if (index < 0 || index > static_cast<int>(_items->count()))
    {
        CCLog("ListView::%s: refused index %d of a list of %u items", operation, index, _items->count());
        return false;
    }
    return true;
}

void ListView::insertItem(Widget* item, int index)
{
    // Listed before the tree takes it, so that an enter handler removing it finds it; an item
    // the tree refused leaves the list again.
    _items->insertObject(item, static_cast<unsigned int>(index));
    // Done before addChild, so the item enters the tree with its gravity and margin in place. The
    // items behind it keep their old margins until refreshView: after an insert at 0, the former
    // first item still has no gap.
    remedyLayoutParameter(item, index);
    addChild(item);
    if (item->getParent() != _innerContainer)
        _items->removeObject(item);
    _refreshViewDirty = true;
}

void ListView::pushBackDefaultItem()
{
    if (!_itemModel)
        return;
    insertItem(_itemModel->clone(), static_cast<int>(_items->count()));
}

void ListView::insertDefaultItem(int index)
{
    if (!_itemModel)
        return;
    // Tested before cloning, so a refused index costs no clone.
    if (index < 0 || index > static_cast<int>(_items->count()))
    {
        CCLog("ListView::insertDefaultItem: refused index %d of a list of %u items", index, _items->count());
        return;
    }
    insertItem(_itemModel->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item)
{
    const int index = static_cast<int>(_items->count());
    if (acceptsItem(item, index, "pushBackCustomItem"))
        insertItem(item, index);
}

void ListView::insertCustomItem(Widget* item, int index)
{
    if (acceptsItem(item, index, "insertCustomItem"))
        insertItem(item, index);
}

void ListView::removeItem(int index)
{
    // A negative index survives the trip through unsigned: getItem casts it back, sees -1 and
    // returns null. This is why removeLastItem does nothing on an empty list.
    Widget* item = getItem(static_cast<unsigned int>(index));
    if (!item)
        return;
    removeChild(item, true);
}

void ListView::removeLastItem() { removeItem(static_cast<int>(_items->count()) - 1); }

void ListView::removeAllItems()
{
    _items->removeAllObjects();
    ScrollView::removeAllChildrenWithCleanup(true);
}

Widget* ListView::getItem(unsigned int index)
{
    const int i = static_cast<int>(index);
    if (i < 0 || i >= static_cast<int>(_items->count()))
        return nullptr;
    return static_cast<Widget*>(_items->objectAtIndex(index));
}

CCArray* ListView::getItems() { return _items; }

// Gives -1 for a null item, for a widget that is not an item, and while init has not yet made the
// array.
int ListView::getIndex(Widget* item) const
{
    if (!item || !_items)
        return -1;
    const unsigned int index = _items->indexOfObject(item);
    return index == kCCIndexNotFound ? -1 : static_cast<int>(index);
}

// ---- children: a widget removed in any way leaves the items too

void ListView::removeChild(CCNode* child) { removeChild(child, true); }

void ListView::removeChild(CCNode* child, bool cleanup)
{
    if (child && _items->containsObject(child))
    {
        // The child's exit handlers may drop the last reference to this list; the hold keeps it
        // valid for the flag write below.
        CCObjectHold holdSelf(this);
        child->retain();
        const CCScopedRef<CCNode> held(child);
        // Off the array before it leaves the tree, so an exit handler that removes the same child
        // again takes the plain path at the bottom.
        _items->removeObject(child);
        ScrollView::removeChild(child, cleanup);
        _refreshViewDirty = true;
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_items->count() > 0)
    {
        _items->removeAllObjects();
        _refreshViewDirty = true;
    }
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

// ---- placing

void ListView::setGravity(ListViewGravity gravity)
{
    if (gravity == _gravity)
        return;
    _gravity = gravity;
    _refreshViewDirty = true;
}

void ListView::setItemsMargin(float margin)
{
    if (margin == _itemsMargin)
        return;
    _itemsMargin = margin;
    _refreshViewDirty = true;
}

void ListView::setDirection(SCROLLVIEW_DIR dir)
{
    // The layout type has to follow the direction: the layout stacks items along its type, while
    // margins and the container size are worked out along _direction.
    switch (dir)
    {
    case SCROLLVIEW_DIR_VERTICAL: setLayoutType(LAYOUT_LINEAR_VERTICAL); break;
    case SCROLLVIEW_DIR_HORIZONTAL: setLayoutType(LAYOUT_LINEAR_HORIZONTAL); break;
    default: return;
    }
    ScrollView::setDirection(dir);
}

// An existing linear parameter is edited in place; a missing one is created and attached at the
// end. A gravity of the other axis matches no case and leaves the parameter's own gravity alone,
// so LISTVIEW_GRAVITY_LEFT in a horizontal list changes the margin and nothing else.
void ListView::remedyLayoutParameter(Widget* item, int index)
{
    if (!item)
        return;
    LinearLayoutParameter* parameter =
        dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    const bool fresh = parameter == nullptr;
    if (fresh)
        parameter = LinearLayoutParameter::create();
    switch (_direction)
    {
    case SCROLLVIEW_DIR_VERTICAL:
        switch (_gravity)
        {
        case LISTVIEW_GRAVITY_LEFT: parameter->setGravity(LINEAR_GRAVITY_LEFT); break;
        case LISTVIEW_GRAVITY_RIGHT: parameter->setGravity(LINEAR_GRAVITY_RIGHT); break;
        case LISTVIEW_GRAVITY_CENTER_HORIZONTAL: parameter->setGravity(LINEAR_GRAVITY_CENTER_HORIZONTAL); break;
        default: break;
        }
        // The gap sits above every item but the first, which gives the n - 1 gaps that
        // updateInnerContainerSize counts.
        parameter->setMargin(index == 0 ? MarginZero : Margin(0.0f, _itemsMargin, 0.0f, 0.0f));
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        switch (_gravity)
        {
        case LISTVIEW_GRAVITY_TOP: parameter->setGravity(LINEAR_GRAVITY_TOP); break;
        case LISTVIEW_GRAVITY_BOTTOM: parameter->setGravity(LINEAR_GRAVITY_BOTTOM); break;
        case LISTVIEW_GRAVITY_CENTER_VERTICAL: parameter->setGravity(LINEAR_GRAVITY_CENTER_VERTICAL); break;
        default: break;
        }
        parameter->setMargin(index == 0 ? MarginZero : Margin(_itemsMargin, 0.0f, 0.0f, 0.0f));
        break;
    default: break;
    }
    if (fresh)
        item->setLayoutParameter(parameter);
}

// Adds up the items and gaps along the scroll axis and takes the list's own size across it. Three
// items 40 high with a margin of 10 give 2 * 10 + 3 * 40 = 140.
void ListView::updateInnerContainerSize()
{
    const int n = static_cast<int>(_items->count());
    float length = static_cast<float>(n - 1) * _itemsMargin;
    CCObject* obj = nullptr;
    switch (_direction)
    {
    case SCROLLVIEW_DIR_VERTICAL:
        CCARRAY_FOREACH(_items, obj)
        {
            length += static_cast<Widget*>(obj)->getSize().height;
        }
        setInnerContainerSize(CCSize(_size.width, length));
        break;
    case SCROLLVIEW_DIR_HORIZONTAL:
        CCARRAY_FOREACH(_items, obj)
        {
            length += static_cast<Widget*>(obj)->getSize().width;
        }
        setInnerContainerSize(CCSize(length, _size.height));
        break;
    default: break;
    }
}

void ListView::requestRefreshView() { _refreshViewDirty = true; }

// The z-order becomes the list index: after an insert at 1 into three items, the former items 1
// and 2 get 2 and 3. Parameters are redone for every item, since one that moved to or from index 0
// loses or gains its gap. The dirty flag is neither read nor cleared here.
void ListView::refreshView()
{
    const unsigned int n = _items->count();
    for (unsigned int i = 0; i < n; ++i)
    {
        Widget* item = static_cast<Widget*>(_items->objectAtIndex(i));
        item->setZOrder(static_cast<int>(i));
        remedyLayoutParameter(item, static_cast<int>(i));
    }
    updateInnerContainerSize();
}

void ListView::sortAllChildren()
{
    ScrollView::sortAllChildren();
    if (_refreshViewDirty)
    {
        refreshView();
        // Cleared after the refresh, so a flag raised while refreshView runs does not bring on
        // another refresh in the next pass.
        _refreshViewDirty = false;
    }
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The inner container takes its cross-axis length from _size, so a resize makes it stale.
    _refreshViewDirty = true;
}

// ---- selection

void ListView::addEventListenerListView(CCObject* target, SEL_ListViewEvent selector)
{
    _listViewEventListener = target;
    _listViewEventSelector = selector;
}

int ListView::getCurSelectedIndex() const { return _curSelectedIndex; }

// State 0 is the start and any other value the end, so a listener cannot tell a cancelled touch
// from a finished one.
void ListView::selectedItemEvent(int state)
{
    if (_listViewEventListener && _listViewEventSelector)
        (_listViewEventListener->*_listViewEventSelector)(
            this, state == 0 ? LISTVIEW_ONSELECTEDITEM_START : LISTVIEW_ONSELECTEDITEM_END);
}

void ListView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    ScrollView::interceptTouchEvent(handleState, sender, touchPoint);
    if (handleState == 1)
        return;
    // Climbs to the direct child of the inner container. For a button inside a panel that is the
    // third item, the first step reaches the panel, whose parent is the container, and the index
    // is 2. The climb also stops at a parent that is not a widget, leaving the index as it was.
    for (Widget* current = sender; current;)
    {
        CCNode* parent = current->getParent();
        if (parent == _innerContainer)
        {
            // Stored before the event goes out, so the listener can read it through
            // getCurSelectedIndex.
            _curSelectedIndex = getIndex(current);
            break;
        }
        current = dynamic_cast<Widget*>(parent);
    }
    selectedItemEvent(handleState);
}

// ---- cloning

std::string ListView::getDescription() const { return "ListView"; }

Widget* ListView::createCloneInstance() { return ListView::create(); }

// The item model is passed on as the same widget, not cloned, and a null one is skipped by
// setItemModel. The selection listener is not copied here.
void ListView::copySpecialProperties(Widget* model)
{
    ListView* list = dynamic_cast<ListView*>(model);
    if (!list)
        return;
    ScrollView::copySpecialProperties(model);
    setItemModel(list->_itemModel);
    setItemsMargin(list->_itemsMargin);
    setGravity(list->_gravity);
}

// Clones go through pushBackCustomItem rather than plain addChild, so they land in the item array
// as well, in the model's order.
void ListView::copyClonedWidgetChildren(Widget* model)
{
    ListView* list = dynamic_cast<ListView*>(model);
    if (!list)
        return;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(list->getItems(), obj)
    {
        pushBackCustomItem(static_cast<Widget*>(obj)->clone());
    }
}

}  // namespace ui
}  // namespace lantern
