/*
 * Implements the base of the GUI widgets: a node that keeps its widget children and its attached
 * plain nodes in two lists beside the node tree, and leaves drawing to renderers and hooks of the
 * derived kinds. Size and position are each held as an absolute value and as a share of the
 * parent; entering the stage or a size change recomputes them from parent to child. Touches run
 * from began through moved to ended or cancelled, and at each step the focus is updated, the
 * parent chain is told and then the listener. The lists exist only after init, so much of the code
 * checks them for null.
 */
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

#include <algorithm>
#include <unordered_set>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "support/data_support/ccStableSort.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace ui {

namespace {

/** The first node of the list with that tag, or null. */
CCNode* firstWithTag(CCArray* list, int tag)
{
    // The match is the first in list order, which for widget children is drawing order once
    // sortAllChildren has run. The cast relies on the lists taking in nodes only.
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(list, obj)
    {
        CCNode* node = static_cast<CCNode*>(obj);
        if (node->getTag() == tag)
            return node;
    }
    return nullptr;
}

/** a / b, or 0 when b is not above 0. */
float fraction(float a, float b) { return b > 0 ? a / b : 0; }

}  // namespace

// Two starting values matter to init: BRIGHT_NONE differs from BRIGHT_NORMAL, and _ignoreSize is
// false, so that the first calls of the setters there are not dropped as no change.
Widget::Widget()
    : _enabled(true)
    , _bright(true)
    , _touchEnabled(false)
    , _focus(false)
    , _brightStyle(BRIGHT_NONE)
    , _touchStartPos(CCPointZero)
    , _touchMovePos(CCPointZero)
    , _touchEndPos(CCPointZero)
    , _touchEventListener(nullptr)
    , _touchEventSelector(nullptr)
    , _name("default")
    , _widgetType(WidgetTypeWidget)
    , _actionTag(0)
    , _size(CCSizeZero)
    , _customSize(CCSizeZero)
    , _ignoreSize(false)
    , _sizeType(SIZE_ABSOLUTE)
    , _sizePercent(CCPointZero)
    , _positionType(POSITION_ABSOLUTE)
    , _positionPercent(CCPointZero)
    , _widgetChildrenOrderDirty(true)
    , _hitByTouch(false)
    , _color(ccWHITE)
    , _opacity(255)
    , _flipX(false)
    , _flipY(false)
{
}

Widget::~Widget()
{
    // With the listener gone, deliverTouchEvent has nobody to call while the lists below are
    // emptied.
    _touchEventListener = nullptr;
    _touchEventSelector = nullptr;
    // Emptied in this order, before the script's dictionary, whoever else holds the lists.
    if (_widgetChildren)
        _widgetChildren->removeAllObjects();
    if (_layoutParameters)
        _layoutParameters->removeAllObjects();
    if (_nodes)
        _nodes->removeAllObjects();
    _scriptObjectDict.reset();
}

Widget* Widget::create()
{
    return ccCreateIfInit<Widget>([](Widget* w) { return w->init(); });
}

bool Widget::init()
{
    if (!CCNode::init())
        return false;
    // New lists close no ring.
    _widgetChildren.set(this, CCArray::create(), "Widget::init");
    _layoutParameters.set(this, CCDictionary::create(), "Widget::init");
    _nodes.set(this, CCArray::create(), "Widget::init");
    // The renderer comes before setBright, whose hook for the normal look may need it, and before
    // the size mode, which reads getContentSize.
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// ---- life cycle and drawing

void Widget::onEnter()
{
    // Shares set while the widget was off stage had no effect on its size or place yet; they are
    // resolved here, before the children enter.
    updateSizeAndPosition();
    CCNode::onEnter();
}

void Widget::onExit()
{
    // An update scheduled earlier does not resume when the widget enters again; it has to be
    // scheduled anew.
    unscheduleUpdate();
    CCNode::onExit();
}

void Widget::visit()
{
    // A disabled widget is not drawn, and neither is anything below it.
    if (_enabled)
        CCNode::visit();
}

// ---- widget children

void Widget::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0); }

void Widget::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

void Widget::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    // The check keeps the list free of other types, because the loops over _widgetChildren cast
    // each member to Widget without testing it.
    CCAssertOrReturn(dynamic_cast<Widget*>(child) != nullptr, "Widget only supports Widgets as children");
    attach(child, zOrder, tag, _widgetChildren);
}

// Looks among widget children only; an attached node with the same tag is found by getNodeByTag.
CCNode* Widget::getChildByTag(int tag)
{
    CCAssertOrReturn(tag != kCCNodeTagInvalid, "Invalid tag", nullptr);
    return firstWithTag(_widgetChildren, tag);
}

Widget* Widget::getChildByName(const char* name)
{
    if (!name)
        return nullptr;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_widgetChildren, obj)
    {
        // Only direct children are compared. A widget whose name was not set is called "default",
        // so asking for that name gives the first such child.
        Widget* child = static_cast<Widget*>(obj);
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

// Hides CCNode's full child list: attached nodes and renderers are not in the array returned.
CCArray* Widget::getChildren() { return _widgetChildren; }

unsigned int Widget::getChildrenCount() const { return _widgetChildren ? _widgetChildren->count() : 0; }

// Null at the top of the widget tree, also when the parent is a plain node; upward notices and
// clipping checks end there.
Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

void Widget::removeFromParent() { removeFromParentAndCleanup(true); }

void Widget::removeFromParentAndCleanup(bool cleanup) { CCNode::removeFromParentAndCleanup(cleanup); }

void Widget::removeChild(CCNode* child) { removeChild(child, true); }

void Widget::removeChild(CCNode* child, bool cleanup)
{
    if (!child)
        return;
    // The child may hold the last reference to this widget (a script's cycle).
    CCObjectHold holdSelf(this);
    // A node child on neither list is one of the kind's renderers: the kind draws and sizes
    // it until the widget ends, so it stays.
    if (m_pChildren && m_pChildren->containsObject(child) &&
        !(_widgetChildren && _widgetChildren->containsObject(child)) && !(_nodes && _nodes->containsObject(child)))
    {
        CCLog("%s: its renderers stay with it; a renderer is not removed", getDescription().c_str());
        return;
    }
    // The tree lets go first, while the list still holds the child, so the child outlives its own
    // exit handling. It is on at most one of the two lists, and removing it from the other changes
    // nothing.
    CCNode::removeChild(child, cleanup);
    if (_widgetChildren)
        _widgetChildren->removeObject(child);
    if (_nodes)
        _nodes->removeObject(child);
}

void Widget::removeChildByTag(int tag, bool cleanup)
{
    CCAssertOrReturn(tag != kCCNodeTagInvalid, "Invalid tag");
    CCNode* child = getChildByTag(tag);
    if (!child)
        CCLOG("lantern: removeChildByTag(tag = %d): child not found!", tag);
    else
        removeChild(child, cleanup);
}

void Widget::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Widget::removeAllChildrenWithCleanup(bool cleanup)
{
    // Attached nodes and renderers stay; removeAllNodes takes out the former.
    detachAll(_widgetChildren, cleanup);
}

// Common path of addChild and addNode, which differ only in the list they pass. On return the node
// is listed only if this widget is its parent.
void Widget::attach(CCNode* node, int zOrder, int tag, CCArray* list)
{
    // A node with a parent is refused by the node tree (which reports it); it must not join the
    // list, where it would be owned with no way out.
    if (!list || node->getParent())
    {
        CCNode::addChild(node, zOrder, tag);
        return;
    }
    // Listed before the tree takes it: an enter handler that removes it finds it listed. One
    // the tree refuses (it owns this widget, or the tree would be too deep) leaves the list.
    list->addObject(node);
    CCNode::addChild(node, zOrder, tag);
    if (node->getParent() != this)
        list->removeObject(node);
}

void Widget::detachAll(CCArray* list, bool cleanup)
{
    if (!list || list->count() == 0)
        return;
    // An exit handler may change the list: walk a copy.
    CCArray* members = CCArray::createWithCapacity(list->count());
    // The copy keeps its members alive too, so the parent checks and the pointers in the set below
    // remain valid after the tree has released them.
    const CCObjectHold holdMembers(members);
    members->addObjectsFromArray(list);
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(members, obj)
    {
        // Calls the CCNode version on purpose: the list is left alone during the walk and rebuilt
        // once at the end.
        CCNode::removeChild(static_cast<CCNode*>(obj), cleanup);
    }
    // What the walk took out leaves the list; what an exit handler added meanwhile stays
    // listed, as it stays in the node tree.
    std::unordered_set<CCObject*> detached;
    CCARRAY_FOREACH(members, obj)
    {
        if (static_cast<CCNode*>(obj)->getParent() != this)
            detached.insert(obj);
    }
    CCArray* kept = CCArray::createWithCapacity(list->count());
    const CCObjectHold holdKept(kept);
    CCARRAY_FOREACH(list, obj)
    {
        // With A, B and C listed, suppose A's exit handler adds D and B's puts A back. The list is
        // then A, B, C, D, A, the set holds B and C, and kept becomes A, D. The containsObject
        // test drops the second A.
        if (!detached.count(obj) && static_cast<CCNode*>(obj)->getParent() == this && !kept->containsObject(obj))
            kept->addObject(obj);
    }
    list->removeAllObjects();
    list->addObjectsFromArray(kept);
}

void Widget::sortAllChildren()
{
    // Read before CCNode::sortAllChildren, which clears the flag; afterwards there would be no
    // sign that the widget list needs sorting as well.
    _widgetChildrenOrderDirty = m_bReorderChildDirty;
    CCNode::sortAllChildren();
    if (!_widgetChildrenOrderDirty)
        return;
    // For z orders 5, -1, 5 added in that order the result is the second, the first, then the
    // third. Without this, getChildren and the tag and name lookups would follow a different order
    // from the drawing.
    if (_widgetChildren && _widgetChildren->count() > 1)
    {
        // Ascending z order, then order of arrival; equal keys keep their order.
        ccStableSortByKey(_widgetChildren->data->arr, _widgetChildren->data->num, [](CCObject* child) {
            CCNode* node = static_cast<CCNode*>(child);
            return ccZOrderThenArrival(node->getZOrder(), node->getOrderOfArrival());
        });
    }
    _widgetChildrenOrderDirty = false;
}

// ---- attached nodes

void Widget::addNode(CCNode* node) { addNode(node, node ? node->getZOrder() : 0, node ? node->getTag() : 0); }

void Widget::addNode(CCNode* node, int zOrder) { addNode(node, zOrder, node ? node->getTag() : 0); }

void Widget::addNode(CCNode* node, int zOrder, int tag)
{
    CCAssertOrReturn(node != nullptr, "Argument must be non-nil");
    // Keeps the two lists apart: a widget always goes through addChild, where it takes part in
    // layout.
    CCAssertOrReturn(dynamic_cast<Widget*>(node) == nullptr, "Widget only supports Nodes as renderer");
    attach(node, zOrder, tag, _nodes);
}

CCNode* Widget::getNodeByTag(int tag)
{
    CCAssertOrReturn(tag != kCCNodeTagInvalid, "Invalid tag", nullptr);
    return firstWithTag(_nodes, tag);
}

CCArray* Widget::getNodes() { return _nodes; }

void Widget::removeNode(CCNode* node)
{
    // Only an attached node: widget children and renderers are not removed this way.
    if (!node || !_nodes || !_nodes->containsObject(node))
        return;
    // Removal here always cleans up, which stops the node's actions and scheduled calls.
    CCNode::removeChild(node, true);
    _nodes->removeObject(node);
}

void Widget::removeNodeByTag(int tag)
{
    CCAssertOrReturn(tag != kCCNodeTagInvalid, "Invalid tag");
    CCNode* node = getNodeByTag(tag);
    if (!node)
        CCLOG("lantern: removeNodeByTag(tag = %d): child not found!", tag);
    else
        removeNode(node);
}

void Widget::removeAllNodes()
{
    detachAll(_nodes, true);
}

// ---- names and kinds

void Widget::setName(const char* name) { _name = name ? name : ""; }
// The pointer belongs to the widget and is good only until the next setName.
const char* Widget::getName() const { return _name.c_str(); }
void Widget::setActionTag(int tag) { _actionTag = tag; }
int Widget::getActionTag() const { return _actionTag; }
WidgetType Widget::getWidgetType() const { return _widgetType; }
CCNode* Widget::getVirtualRenderer() { return this; }
std::string Widget::getDescription() const { return "Widget"; }

CCDictionary* Widget::getScriptObjectDict() const { return _scriptObjectDict; }

void Widget::setScriptObjectDict(CCDictionary* dict)
{
    _scriptObjectDict.set(this, dict, "Widget::setScriptObjectDict");
}

// ---- size

bool Widget::parentSize(CCSize& size)
{
    CCNode* parent = getParent();
    if (!parent)
        return false;
    // A widget parent is measured by getSize, the size it occupies, since a kind may answer
    // getContentSize with the natural size of its content.
    if (Widget* widget = dynamic_cast<Widget*>(parent))
        size = widget->getSize();
    else
        size = parent->getContentSize();
    return true;
}

void Widget::setSize(const CCSize& size)
{
    // Kept even while the size is ignored, so that ignoreContentAdaptWithSize(false) can bring it
    // back.
    _customSize = size;
    _size = _ignoreSize ? getContentSize() : size;
    CCSize parent;
    // A size of 100 x 50 in a parent of 400 x 200 gives shares of 0.25 and 0.25. Off stage the
    // shares stay as they are until the widget enters.
    if (isRunning() && parentSize(parent))
        _sizePercent = CCPoint(fraction(_customSize.width, parent.width), fraction(_customSize.height, parent.height));
    onSizeChanged();
}

void Widget::setSizePercent(const CCPoint& percent)
{
    _sizePercent = percent;
    // Off stage the previous custom size stands in, and the share is applied on entering if the
    // size type is SIZE_PERCENT. With SIZE_ABSOLUTE that same step replaces the share by one
    // computed from the custom size.
    CCSize candidate = _customSize;
    CCSize parent;
    // Shares of 0.5 and 0.25 in a parent of 400 x 200 give 200 x 50.
    if (isRunning() && parentSize(parent))
        candidate = CCSize(parent.width * percent.x, parent.height * percent.y);
    _size = _ignoreSize ? getContentSize() : candidate;
    _customSize = candidate;
    onSizeChanged();
}

const CCSize& Widget::getSize() const { return _size; }
const CCSize& Widget::getCustomSize() const { return _customSize; }
// The base answers with _size itself, so for a plain Widget the ignore-size mode leaves the
// current size unchanged; a kind with content overrides this.
const CCSize& Widget::getContentSize() const { return _size; }
const CCSize& Widget::getLayoutSize() { return _size; }
// Only stores the type; it takes effect at the next updateSizeAndPosition.
void Widget::setSizeType(SizeType type) { _sizeType = type; }
SizeType Widget::getSizeType() const { return _sizeType; }
const CCPoint& Widget::getSizePercent() const { return _sizePercent; }
bool Widget::isIgnoreContentAdaptWithSize() const { return _ignoreSize; }

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    if (ignore == _ignoreSize)
        return;
    _ignoreSize = ignore;
    // Switching back restores the last custom size, whichever mode was active when it was set.
    _size = ignore ? getContentSize() : _customSize;
    onSizeChanged();
}

void Widget::updateSizeAndPosition()
{
    CCNode* parent = getParent();
    if (!parent)
        return;
    Widget* widget = dynamic_cast<Widget*>(parent);
    // Uses getLayoutSize, which lets a kind offer its children an area other than its own size;
    // the base returns the same value.
    updateSizeAndPosition(widget ? widget->getLayoutSize() : parent->getContentSize());
}

// Treats one of each pair as given and derives the other: percent types compute the absolute value
// from the share, absolute types compute the share. The size is settled first, as the children are
// refitted from it.
void Widget::updateSizeAndPosition(const CCSize& parentSize)
{
    switch (_sizeType)
    {
    case SIZE_PERCENT:
    {
        const CCSize candidate(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        _size = _ignoreSize ? getContentSize() : candidate;
        // Stored in both modes, so the share also decides the size that returns when ignoring
        // ends.
        _customSize = candidate;
        break;
    }
    case SIZE_ABSOLUTE:
        _size = _ignoreSize ? getContentSize() : _customSize;
        // Each axis is guarded on its own: in a parent 0 wide and 200 high, a 100 x 50 widget gets
        // shares of 0 and 0.25.
        _sizePercent = CCPoint(fraction(_customSize.width, parentSize.width),
                               fraction(_customSize.height, parentSize.height));
        break;
    default:
        break;
    }
    onSizeChanged();

    CCPoint p = getPosition();
    switch (_positionType)
    {
    case POSITION_PERCENT:
        // Shares of 0.5 and 0.1 in a parent of 400 x 200 place the widget at 200, 20.
        p = CCPoint(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
        break;
    case POSITION_ABSOLUTE:
        // Avoids dividing by zero; here one empty axis clears both shares.
        if (parentSize.width <= 0 || parentSize.height <= 0)
            _positionPercent = CCPointZero;
        else
            _positionPercent = CCPoint(p.x / parentSize.width, p.y / parentSize.height);
        break;
    default:
        break;
    }
    setPosition(p);
}

// Carries a size change down the tree: each child reads its parent's new size, refits and calls
// this for its own children. Absolute children keep their size but get new shares.
void Widget::onSizeChanged()
{
    // By index: a child's refit may reach this list.
    for (unsigned int i = 0; _widgetChildren && i < _widgetChildren->count(); ++i)
        static_cast<Widget*>(_widgetChildren->objectAtIndex(i))->updateSizeAndPosition();
}

// ---- position

void Widget::setPosition(const CCPoint& pos)
{
    // Keeps the share in step with a move on stage: 100, 50 in a 400 x 200 parent gives 0.25 and
    // 0.25. Off stage the share is left alone, so copyProperties can set it first and the position
    // after.
    if (isRunning())
    {
        if (Widget* parent = getWidgetParent())
        {
            const CCSize& size = parent->getSize();
            if (size.width <= 0 || size.height <= 0)
                _positionPercent = CCPointZero;
            else
                _positionPercent = CCPoint(pos.x / size.width, pos.y / size.height);
        }
    }
    CCNode::setPosition(pos);
}

void Widget::setPositionPercent(const CCPoint& percent)
{
    _positionPercent = percent;
    // On stage the widget moves at once, whatever its position type. Off stage only the share is
    // stored, and a POSITION_PERCENT widget applies it on entering.
    if (isRunning())
    {
        if (Widget* parent = getWidgetParent())
        {
            const CCSize& size = parent->getSize();
            setPosition(CCPoint(size.width * percent.x, size.height * percent.y));
        }
    }
}

const CCPoint& Widget::getPositionPercent() const { return _positionPercent; }
void Widget::setPositionType(PositionType type) { _positionType = type; }
PositionType Widget::getPositionType() const { return _positionType; }
// The local origin lies at the anchor point, as hitTest also takes it, so this is the anchor's
// place in the world.
CCPoint Widget::getWorldPosition() { return convertToWorldSpace(CCPointZero); }
// At x 100 with anchor 0.5 and width 40 the left edge is 80 and the right edge 120. The four edges
// leave out scale and rotation.
float Widget::getLeftInParent() { return getPosition().x - getAnchorPoint().x * _size.width; }
float Widget::getBottomInParent() { return getPosition().y - getAnchorPoint().y * _size.height; }
float Widget::getRightInParent() { return getLeftInParent() + _size.width; }
float Widget::getTopInParent() { return getBottomInParent() + _size.height; }

void Widget::updateAnchorPoint()
{
    // Sets the anchor to its present value so that a kind's override can apply it to its renderers
    // again. The copy keeps the argument independent of the field being written.
    const CCPoint anchor = getAnchorPoint();
    setAnchorPoint(anchor);
}

// ---- colour, opacity and flips

void Widget::setColor(const ccColor3B& color)
{
    // The colour is kept here and not passed to children; the hook lets a kind hand it to its
    // renderers through updateColorToRenderer.
    _color = color;
    updateTextureColor();
}

const ccColor3B& Widget::getColor() { return _color; }

void Widget::setOpacity(uint8_t opacity)
{
    // Works like the colour: stored on the widget, then handed on by the kind's hook.
    _opacity = opacity;
    updateTextureOpacity();
}

uint8_t Widget::getOpacity() { return _opacity; }

// A widget made without init has no renderer to update.
void Widget::updateColorToRenderer(CCNode* renderer)
{
    if (renderer)
        renderer->setColor(_color);
}

void Widget::updateOpacityToRenderer(CCNode* renderer)
{
    if (renderer)
        renderer->setOpacity(_opacity);
}

void Widget::updateRGBAToRenderer(CCNode* renderer)
{
    if (!renderer)
        return;
    renderer->setColor(_color);
    renderer->setOpacity(_opacity);
}

void Widget::setFlipX(bool flipX)
{
    // Stored before the hook runs, so that the kind can read the new state from isFlipX.
    _flipX = flipX;
    updateFlippedX();
}

bool Widget::isFlipX() { return _flipX; }

void Widget::setFlipY(bool flipY)
{
    _flipY = flipY;
    updateFlippedY();
}

bool Widget::isFlipY() { return _flipY; }

// Hooks the kinds fill in.
void Widget::initRenderer() {}
void Widget::onPressStateChangedToNormal() {}
void Widget::onPressStateChangedToPressed() {}
void Widget::onPressStateChangedToDisabled() {}
void Widget::updateTextureColor() {}
void Widget::updateTextureOpacity() {}
void Widget::updateTextureRGBA() {}
void Widget::updateFlippedX() {}
void Widget::updateFlippedY() {}
void Widget::copySpecialProperties(Widget* model) {}

// ---- layout parameters

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    if (!parameter || !_layoutParameters)
        return;
    // Filed under its type, so a second parameter of the same type replaces the first, while
    // different types exist side by side.
    _layoutParameters->setObject(parameter, static_cast<intptr_t>(parameter->getLayoutType()));
}

LayoutParameter* Widget::getLayoutParameter(LayoutParameterType type)
{
    if (!_layoutParameters)
        return nullptr;
    return static_cast<LayoutParameter*>(_layoutParameters->objectForKey(static_cast<intptr_t>(type)));
}

// ---- cloning

Widget* Widget::clone()
{
    // The instance comes from the kind, the properties follow and the children last. This order
    // matters because setEnabled reaches down to existing children and would overwrite the states
    // they copied. The base copies no attached nodes, touch listener or script dictionary.
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

// A derived kind overrides this to return its own type; otherwise its clone would be a plain
// Widget.
Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyClonedWidgetChildren(Widget* model)
{
    CCArray* children = model ? model->getChildren() : nullptr;
    // Each child clones its own subtree. addChild without further arguments uses the z order and
    // tag that the clone has already copied.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        addChild(static_cast<Widget*>(children->objectAtIndex(i))->clone());
}

void Widget::copyProperties(Widget* model)
{
    if (!model)
        return;
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Assigned directly, since the setters would recompute sizes and refit children with the
    // values only half copied. They precede copySpecialProperties so that the kind finds the
    // model's sizes in place.
    _ignoreSize = model->_ignoreSize;
    _size = model->_size;
    _customSize = model->_customSize;
    copySpecialProperties(model);
    _sizeType = model->_sizeType;
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    // setRotation sets both axes, so the separate X and Y values have to come after it or they
    // would be lost.
    setRotation(model->getRotation());
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(model->_layoutParameters, element)
    {
        // Cloned rather than shared, so that a later change to one widget's parameter does not
        // affect the other.
        setLayoutParameter(static_cast<LayoutParameter*>(element->getObject())->clone());
    }
    // One refit at the end, for the size fields that were assigned without their setters.
    onSizeChanged();
}

// ---- touch state

void Widget::setEnabled(bool enabled)
{
    // Passed to the whole subtree, replacing each descendant's own setting: enabling a parent also
    // enables a child that had been disabled separately.
    _enabled = enabled;
    for (unsigned int i = 0; _widgetChildren && i < _widgetChildren->count(); ++i)
        static_cast<Widget*>(_widgetChildren->objectAtIndex(i))->setEnabled(enabled);
}

bool Widget::isEnabled() const { return _enabled; }

void Widget::setBright(bool bright)
{
    _bright = bright;
    if (bright)
    {
        // The disabled look leaves _brightStyle as it was, often BRIGHT_NORMAL. Without this reset
        // setBrightStyle would see no change and the disabled look would stay.
        _brightStyle = BRIGHT_NONE;
        setBrightStyle(BRIGHT_NORMAL);
    }
    else
    {
        onPressStateChangedToDisabled();
    }
}

bool Widget::isBright() const { return _bright; }

void Widget::setBrightStyle(BrightStyle style)
{
    // The hooks run only on a change of style, so repeated move events do not redo the same look.
    if (_brightStyle == style)
        return;
    _brightStyle = style;
    switch (style)
    {
    case BRIGHT_NORMAL:
        onPressStateChangedToNormal();
        break;
    case BRIGHT_HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    default:
        break;
    }
}

void Widget::setFocused(bool focus)
{
    if (focus == _focus)
        return;
    _focus = focus;
    // A widget that is not bright keeps its disabled look when pressed; only the focus flag
    // changes.
    if (_bright)
        setBrightStyle(focus ? BRIGHT_HIGHLIGHT : BRIGHT_NORMAL);
    else
        onPressStateChangedToDisabled();
}

bool Widget::isFocused() const { return _focus; }

void Widget::setTouchEnabled(bool enabled) { _touchEnabled = enabled; }

bool Widget::isTouchEnabled() { return _touchEnabled; }

bool Widget::hitTest(const CCPoint& pt)
{
    // In node space the widget's own scale and rotation are already undone, so a plain rectangle
    // test is enough. Size 100 x 40 with anchor 0.5, 0.5 accepts x from -50 to 50 and y from -20
    // to 20, edges included.
    const CCPoint local = convertToNodeSpace(pt);
    const CCPoint& anchor = getAnchorPoint();
    const float left = -_size.width * anchor.x;
    const float bottom = -_size.height * anchor.y;
    return local.x >= left && local.x <= left + _size.width && local.y >= bottom && local.y <= bottom + _size.height;
}

bool Widget::clippingParentAreaContainPoint(const CCPoint& pt)
{
    Layout* clipping = nullptr;
    // Finds the nearest clipping ancestor; layouts in between that do not clip put no limit on the
    // touch.
    for (Widget* parent = getWidgetParent(); parent; parent = parent->getWidgetParent())
    {
        Layout* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled())
        {
            clipping = layout;
            break;
        }
    }
    if (!clipping)
        return true;
    if (!clipping->hitTest(pt))
        return false;
    // The clipping layout may itself be clipped further up, so it is asked in turn. The point has
    // to lie inside every clipping ancestor.
    return clipping->clippingParentAreaContainPoint(pt);
}

// Passes the notice up to the topmost widget, with the touched widget still as sender. The states
// are 0 for began, 1 for moved, 2 for ended and 3 for cancelled. An override sees the touches of
// everything below it.
void Widget::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint)
{
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(handleState, sender, touchPoint);
}

bool Widget::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    // Cleared first, so that a hit from an earlier touch does not count for this one.
    _hitByTouch = false;
    if (_enabled && _touchEnabled)
    {
        _touchStartPos = touch->getLocation();
        // The second test refuses a touch on a part of the widget that a clipping ancestor cuts
        // off.
        if (hitTest(_touchStartPos) && clippingParentAreaContainPoint(_touchStartPos))
            _hitByTouch = true;
    }
    if (!_hitByTouch)
        return false;
    setFocused(true);
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(0, this, _touchStartPos);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(CCTouch* touch, CCEvent* event)
{
    _touchMovePos = touch->getLocation();
    // The focus follows the finger: sliding off the widget drops the pressed look and sliding back
    // restores it.
    setFocused(hitTest(_touchMovePos));
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(1, this, _touchMovePos);
    moveEvent();
}

void Widget::onTouchEnded(CCTouch* touch, CCEvent* event)
{
    _touchEndPos = touch->getLocation();
    // Saved before setFocused(false) clears it, as it decides the outcome: a finger that was on
    // the widget at the last began or move gives ENDED, one that had slid off gives CANCELED. The
    // release point itself is not tested.
    const bool focus = _focus;
    setFocused(false);
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(2, this, _touchEndPos);
    if (focus)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(CCTouch* touch, CCEvent* event)
{
    setFocused(false);
    // Scrolling containers watch their content's touches: let them release this one too.
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(3, this, touch->getLocation());
    cancelUpEvent();
}

void Widget::addTouchEventListener(CCObject* target, SEL_TouchEvent selector)
{
    // There is one listener at a time: a new call replaces the old pair, and a null target or
    // selector stops delivery.
    _touchEventListener = target;
    _touchEventSelector = selector;
}

const CCPoint& Widget::getTouchStartPos() const { return _touchStartPos; }
const CCPoint& Widget::getTouchMovePos() const { return _touchMovePos; }
const CCPoint& Widget::getTouchEndPos() const { return _touchEndPos; }
void Widget::didNotSelectSelf() {}

void Widget::deliverTouchEvent(TouchEventType type)
{
    if (_touchEventListener && _touchEventSelector)
        (_touchEventListener->*_touchEventSelector)(this, type);
}

void Widget::pushDownEvent() { deliverTouchEvent(TOUCH_EVENT_BEGAN); }
void Widget::moveEvent() { deliverTouchEvent(TOUCH_EVENT_MOVED); }
void Widget::releaseUpEvent() { deliverTouchEvent(TOUCH_EVENT_ENDED); }
void Widget::cancelUpEvent() { deliverTouchEvent(TOUCH_EVENT_CANCELED); }

}  // namespace ui
}  // namespace lantern
