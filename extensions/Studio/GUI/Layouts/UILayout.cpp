/*
 * Implements a container widget that clips its subtree, draws a background colour and image behind
 * its children, and places the children in a column, a row or relative to each other. Changes to
 * the children, the size or the layout type only set _layoutDirty; sortAllChildren then runs
 * doLayout, which positions the widget children from their layout parameters and clears the flag.
 * Drawing goes through visit, which wraps the plain node drawing in a stencil or a scissor box
 * when clipping is on. Background layers, the image renderer and the stencil shape all follow
 * _size, so onSizeChanged refits them together. Background setters store their value first and
 * pass it on only if the matching renderer exists, so settings outlive the renderers they apply
 * to.
 */
#include "extensions/Studio/GUI/Layouts/UILayout.h"

#include <algorithm>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawNode.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "extensions/Studio/GUI/System/UIHelper.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "math/gl_matrix.h"
#include "misc_nodes/CCStencilLevel.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"
#include "shaders/CCShaderCache.h"

namespace lantern {
namespace ui {

namespace {

// Negative orders draw before the node's own content and before children at zero or above. The
// colour lies at -2 and the image at -1, so the image covers the colour.
const int kColorLayerZ = -2;
const int kImageZ = -1;
const int kRendererTag = -1;

// Overlap of two rectangles. The size is clamped at zero for disjoint input: spans 0..10 and
// 20..30 give left 20 and right 10, so the width is max(0, -10) = 0 and not a negative number.
CCRect intersection(const CCRect& a, const CCRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    return CCRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

// Null when the child has no parameter of this kind; the placing code then leaves that child
// alone.
LinearLayoutParameter* linearParameter(Widget* child)
{
    return dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
}

RelativeLayoutParameter* relativeParameter(Widget* child)
{
    return dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
}

}  // namespace

// The layout starts dirty so that the first doLayout really places the children. The default
// gradient vector (0, -1) points down, from the start colour at the top to the end colour at the
// bottom.
Layout::Layout()
: _clippingEnabled(false)
, _clippingType(LAYOUT_CLIPPING_STENCIL)
, _clippingRect(CCRectZero)
, _layoutType(LAYOUT_ABSOLUTE)
, _layoutDirty(true)
, _backGroundColorType(LAYOUT_COLOR_NONE)
, _colorLayer(nullptr)
, _gradientLayer(nullptr)
, _backGroundColor(ccWHITE)
, _backGroundStartColor(ccWHITE)
, _backGroundEndColor(ccWHITE)
, _backGroundColorVector(0.0f, -1.0f)
, _backGroundColorOpacity(255)
, _backGroundImageScale9Enabled(false)
, _backGroundImageRenderer(nullptr)
, _backGroundImageTexType(UI_TEX_TYPE_LOCAL)
, _backGroundImageCapInsets(CCRectZero)
, _backGroundImageTextureSize(CCSizeZero)
, _backGroundImageColor(ccWHITE)
, _backGroundImageOpacity(255)
, _unplacedLogged(false)
{
    // Assigned in the body because a constructor's initializer list cannot name a member of the
    // base class.
    _widgetType = WidgetTypeContainer;
}

Layout::~Layout() {}

Layout* Layout::create()
{
    return ccCreateIfInit<Layout>([](Layout* l) { return l->init(); });
}

CCObject* Layout::createInstance() { return create(); }

bool Layout::init()
{
    if (!Widget::init())
        return false;
    // The size must come from setSize and not from a renderer's content, since a container has no
    // content of its own to measure.
    ignoreContentAdaptWithSize(false);
    setSize(CCSizeZero);
    // With a zero anchor the position names the bottom left corner, which is also where the
    // children's coordinates start.
    setAnchorPoint(CCPointZero);
    return true;
}

// ---- children

void Layout::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0); }

// The shorter forms all end in the three-argument version, so the parameter supply and the dirty
// mark exist in one place. A null child passes through with order and tag 0.
void Layout::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

void Layout::addChild(CCNode* child, int zOrder, int tag)
{
    // The parameter is supplied before the child joins the list, so a later layout pass finds it
    // there. For a node that is no widget the cast gives null, which the helper ignores, and the
    // base class then refuses the node.
    supplyTheLayoutParameterLackToChild(dynamic_cast<Widget*>(child));
    Widget::addChild(child, zOrder, tag);
    _layoutDirty = true;
}

void Layout::removeChild(CCNode* child) { removeChild(child, true); }

void Layout::removeChild(CCNode* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    // The remaining children of a row or column have to close the gap, so they need a new pass.
    _layoutDirty = true;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    _layoutDirty = true;
}

// Sorting comes first because rows and columns are built in the order of _widgetChildren; placing
// before the sort would use the old order.
void Layout::sortAllChildren()
{
    Widget::sortAllChildren();
    doLayout();
}

void Layout::onEnter()
{
    Widget::onEnter();
    // The stencil node is not a child in the node tree, so the tree's enter and exit calls do not
    // reach it and are passed on by hand here and in onExit.
    if (_stencilNode)
        _stencilNode->onEnter();
    _layoutDirty = true;
}

void Layout::onExit()
{
    Widget::onExit();
    if (_stencilNode)
        _stencilNode->onExit();
}

// ---- drawing and clipping

void Layout::visit()
{
    // Returning here skips the whole subtree, background included, not just this node.
    if (!_enabled)
        return;
    if (!_clippingEnabled)
    {
        CCNode::visit();
        return;
    }
    switch (_clippingType)
    {
    case LAYOUT_CLIPPING_STENCIL: stencilClippingVisit(); break;
    case LAYOUT_CLIPPING_SCISSOR: scissorClippingVisit(); break;
    default: break;  // an unknown clipping type draws nothing
    }
}

void Layout::stencilClippingVisit()
{
    // Without a visible shape there is nothing to clip to, so the content is drawn whole.
    if (!_stencilNode || !_stencilNode->isVisible())
    {
        CCNode::visit();
        return;
    }
    // The target drawn into now may be one without a stencil buffer (a render texture made
    // without one): there the stencil steps would paint the screen, so draw unclipped.
    GLint targetBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &targetBits);
    if (targetBits < 1)
    {
        CCNode::visit();
        return;
    }
    CCStencilLevel::stencilBits();
    CCStencilLevel level;
    // A refused level must not be followed by beginContent or exit, so the content is drawn
    // unclipped and the method ends here.
    if (!level.enter(false))
    {
        CCNode::visit();
        return;
    }
    // The shape is given in this layout's local coordinates and is not visited as a child, so the
    // layout's transform is applied by hand. It is popped before the content is drawn because
    // CCNode::visit applies the same transform itself; leaving it in place would apply it twice.
    kmGLPushMatrix();
    transform();
    _stencilNode->visit();
    kmGLPopMatrix();
    // The order matters: the shape is drawn between enter and beginContent, the content between
    // beginContent and exit. A nested stencil layout runs its own enter and exit inside the
    // CCNode::visit call.
    level.beginContent();
    CCNode::visit();
    level.exit();
}

void Layout::scissorClippingVisit()
{
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    if (!view)
    {
        CCNode::visit();
        return;
    }
    // The scissor state works as a stack: clip to what an enclosing clipper left, and give
    // its box and its enabled flag back afterwards.
    const bool wasOn = view->isScissorEnabled();
    // The box is read from GL and put back with glScissor, so it stays in GL's own units and skips
    // the point conversion of setScissorInPoints.
    GLint savedBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, savedBox);
    CCRect clip = getClippingRect();
    // The view's rectangle counts only while scissoring is on; otherwise it may be left over from
    // an earlier clip.
    if (wasOn)
        clip = intersection(clip, view->getScissorRect());
    glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);

    CCNode::visit();

    glScissor(savedBox[0], savedBox[1], savedBox[2], savedBox[3]);
    // Scissoring is switched off only if this visit switched it on, so an enclosing clipper keeps
    // clipping the siblings drawn after this layout.
    if (!wasOn)
        glDisable(GL_SCISSOR_TEST);
}

// Computes the layout's rectangle in world space, cut by the clipping layouts around it. The
// result lives in _clippingRect and the reference shows the new value after the next call, so a
// caller that needs to keep it should copy it.
const CCRect& Layout::getClippingRect()
{
    CCPoint origin = getPosition();
    if (CCNode* parent = getParent())
        origin = parent->convertToWorldSpace(origin);
    // The a and d entries scale the size to world units. With a = 2, width 100, anchor x 0.5 and a
    // world position x of 300, the width is 200 and the left edge 300 - 100 = 200, so the
    // rectangle spans 200 to 400.
    const CCAffineTransform t = nodeToWorldTransform();
    const float width = _size.width * t.a;
    const float height = _size.height * t.d;
    if (!isIgnoreAnchorPointForPosition())
    {
        origin.x -= width * getAnchorPoint().x;
        origin.y -= height * getAnchorPoint().y;
    }
    CCRect own(origin.x, origin.y, width, height);

    Layout* clippingParent = nullptr;
    // Only the nearest clipping layout is looked up, because its own getClippingRect already
    // includes the ones above it. The search ends at the first ancestor that is not a Layout.
    for (CCNode* parent = getParent(); parent; parent = parent->getParent())
    {
        Layout* layout = dynamic_cast<Layout*>(parent);
        if (!layout)
            break;
        if (layout->isClippingEnabled())
        {
            clippingParent = layout;
            break;
        }
    }
    _clippingRect = clippingParent ? intersection(own, clippingParent->getClippingRect()) : own;
    return _clippingRect;
}

void Layout::setClippingEnabled(bool enabled)
{
    if (enabled == _clippingEnabled)
        return;
    // The flag has to be set before setStencilClippingSize runs below, since that method returns
    // at once while clipping is off.
    _clippingEnabled = enabled;
    if (_clippingType != LAYOUT_CLIPPING_STENCIL)
        return;
    if (enabled)
    {
        // The stencil bits are read on the first stencil visit, when a GL context is sure to
        // be current.
        _stencilNode.set(this, CCDrawNode::create(), "Layout::setClippingEnabled");
        // Only the shape's coverage reaches the stencil (every fragment fails the test): it is
        // drawn with the program of textured nodes, the usual content, so that clipping a
        // layout of sprites and labels switches no program in a frame.
        if (CCGLProgram* textured = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor))
            _stencilNode->setShaderProgram(textured);
        // A layout that is already running has had its onEnter, so the new stencil node must be
        // entered here; the exit branch mirrors this before the node is dropped.
        if (isRunning())
            _stencilNode->onEnter();
        setStencilClippingSize(_size);
    }
    else
    {
        if (isRunning())
            _stencilNode->onExit();
        _stencilNode.reset();
    }
}

bool Layout::isClippingEnabled() { return _clippingEnabled; }

void Layout::setClippingType(LayoutClippingType type)
{
    if (type == _clippingType)
        return;
    // Clipping is switched off under the old type and on again under the new one. That way a
    // stencil node is released when leaving the stencil type and created when entering it;
    // changing only the field would leave the node out of step with the type.
    const bool enabled = isClippingEnabled();
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(enabled);
}

LayoutClippingType Layout::getClippingType() const { return _clippingType; }

void Layout::setStencilClippingSize(const CCSize& size)
{
    if (!_clippingEnabled || _clippingType != LAYOUT_CLIPPING_STENCIL || !_stencilNode)
        return;
    const CCPoint corners[4] = {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(size.width, size.height),
                                CCPoint(0, size.height)};
    const ccColor4F green = {0, 1, 0, 1};
    // A draw node adds each polygon to those it already holds, so without the clear a shrunken
    // layout would still clip to its former, larger shape.
    _stencilNode->clear();
    _stencilNode->drawPolygon(corners, 4, green, 0, green);
}

// Works in local space, where the rectangle runs from (0, 0) to _size whatever the anchor is.
// Edges count as inside: for a size of 100 by 50 the local point (100, 50) is a hit.
bool Layout::hitTest(const CCPoint& pt)
{
    const CCPoint local = convertToNodeSpace(pt);
    return local.x >= 0 && local.x <= _size.width && local.y >= 0 && local.y <= _size.height;
}

std::string Layout::getDescription() const { return "Layout"; }

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    // Unlike the base widget, a layout gives its node the real content size, so the local origin
    // lies at the bottom left corner instead of at the anchor. hitTest, the stencil shape, the
    // background and the child positions all count on this.
    CCNode::setContentSize(_size);
    setStencilClippingSize(_size);
    _layoutDirty = true;
    if (_backGroundImageRenderer)
    {
        // The image is placed at the middle of the layout, while the colour layers below only need
        // a new size. A plain image keeps its own size; only the scale-9 kind is stretched to the
        // layout.
        _backGroundImageRenderer->setPosition(CCPoint(_size.width / 2.0f, _size.height / 2.0f));
        if (_backGroundImageScale9Enabled)
            imagerenderer::setPreferredSize(_backGroundImageRenderer, _size);
    }
    if (_colorLayer)
        _colorLayer->setContentSize(_size);
    if (_gradientLayer)
        _gradientLayer->setContentSize(_size);
}

// ---- cloning

Widget* Layout::createCloneInstance() { return Layout::create(); }

// Does nothing when the model is not a Layout. The scale-9 flag is copied before the image so that
// the right kind of renderer exists when the file is loaded.
void Layout::copySpecialProperties(Widget* model)
{
    Layout* layout = dynamic_cast<Layout*>(model);
    if (!layout)
        return;
    setBackGroundImageScale9Enabled(layout->_backGroundImageScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFile.c_str(), layout->_backGroundImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    setBackGroundColorType(layout->_backGroundColorType);
    setBackGroundColor(layout->_backGroundColor);
    setBackGroundColor(layout->_backGroundStartColor, layout->_backGroundEndColor);
    setBackGroundColorOpacity(layout->_backGroundColorOpacity);
    setBackGroundColorVector(layout->_backGroundColorVector);
    setLayoutType(layout->getLayoutType());
    // The flag is applied under the type this layout has now; setClippingType then switches
    // clipping off and on again if the model's type differs, so flag, type and stencil node end up
    // matching.
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
}

// ---- placing

void Layout::setLayoutType(LayoutType type)
{
    _layoutType = type;
    CCObject* obj = nullptr;
    // Children added under another layout type may lack the parameter this type needs. Parameters
    // are stored by kind, so those of the former type stay and are found again when the type is
    // switched back.
    CCARRAY_FOREACH(_widgetChildren, obj)
    {
        supplyTheLayoutParameterLackToChild(static_cast<Widget*>(obj));
    }
    _layoutDirty = true;
}

LayoutType Layout::getLayoutType() const { return _layoutType; }

// Only marks the layout; the children move when sortAllChildren next calls doLayout.
void Layout::requestDoLayout() { _layoutDirty = true; }

void Layout::supplyTheLayoutParameterLackToChild(Widget* child)
{
    if (!child)
        return;
    // An existing parameter of the needed kind is kept, so margins and gravity set before the
    // child was added survive. The absolute type needs none.
    switch (_layoutType)
    {
    case LAYOUT_LINEAR_VERTICAL:
    case LAYOUT_LINEAR_HORIZONTAL:
        if (!linearParameter(child))
            child->setLayoutParameter(LinearLayoutParameter::create());
        break;
    case LAYOUT_RELATIVE:
        if (!relativeParameter(child))
            child->setLayoutParameter(RelativeLayoutParameter::create());
        break;
    default: break;
    }
}

void Layout::doLayout()
{
    // sortAllChildren calls this without checking for changes, so the flag is what keeps unchanged
    // layouts from being placed again.
    if (!_layoutDirty)
        return;
    switch (_layoutType)
    {
    case LAYOUT_LINEAR_VERTICAL: doLinearVertical(); break;
    case LAYOUT_LINEAR_HORIZONTAL: doLinearHorizontal(); break;
    case LAYOUT_RELATIVE: doRelative(); break;
    // Under the absolute type the children keep the positions they were given, and the flag is
    // still cleared.
    default: break;
    }
    _layoutDirty = false;
}

// Stacks the children downwards from the top edge, with top as the highest free y. In a height of
// 100, a child 20 high with anchor y 0.5 and a top margin of 5 gets y = 100 - 10 - 5 = 85; its
// bottom edge is 75, and with a bottom margin of 5 the next child starts at 70. Children without a
// linear parameter are skipped and take no room.
void Layout::doLinearVertical()
{
    const CCSize& layoutSize = _size;
    float top = layoutSize.height;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_widgetChildren, obj)
    {
        Widget* child = static_cast<Widget*>(obj);
        LinearLayoutParameter* parameter = linearParameter(child);
        if (!parameter)
            continue;
        const CCPoint& ap = child->getAnchorPoint();
        const CCSize& cs = child->getSize();
        float x = ap.x * cs.width;
        float y = top - (1.0f - ap.y) * cs.height;
        switch (parameter->getGravity())
        {
        // The anchor term centres the child's box and not its anchor point. In a width of 200, a
        // child 40 wide with anchor x 0 gets x = 100 - 20 = 80 and covers 80 to 120.
        case LINEAR_GRAVITY_CENTER_HORIZONTAL: x = layoutSize.width / 2.0f - cs.width * (0.5f - ap.x); break;
        case LINEAR_GRAVITY_RIGHT: x = layoutSize.width - (1.0f - ap.x) * cs.width; break;
        default: break;
        }
        const Margin& m = parameter->getMargin();
        x += m.left;
        y -= m.top;
        child->setPosition(CCPoint(x, y));
        // Read after setPosition, so the edge already includes the top margin just applied.
        top = child->getBottomInParent() - m.bottom;
    }
}

// Lines the children up from the left edge, with left as the first free x. A child 40 wide with
// anchor x 0.5 and a left margin of 10 gets x = 0 + 20 + 10 = 30; its right edge is 50, and with a
// right margin of 5 the next child starts at 55. Without a matching gravity it hangs from the top
// edge.
void Layout::doLinearHorizontal()
{
    const CCSize& layoutSize = _size;
    float left = 0.0f;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_widgetChildren, obj)
    {
        Widget* child = static_cast<Widget*>(obj);
        LinearLayoutParameter* parameter = linearParameter(child);
        if (!parameter)
            continue;
        const CCPoint& ap = child->getAnchorPoint();
        const CCSize& cs = child->getSize();
        float x = left + ap.x * cs.width;
        float y = layoutSize.height - (1.0f - ap.y) * cs.height;
        switch (parameter->getGravity())
        {
        case LINEAR_GRAVITY_BOTTOM: y = ap.y * cs.height; break;
        case LINEAR_GRAVITY_CENTER_VERTICAL: y = layoutSize.height / 2.0f - cs.height * (0.5f - ap.y); break;
        default: break;
        }
        const Margin& m = parameter->getMargin();
        x += m.left;
        y -= m.top;
        child->setPosition(CCPoint(x, y));
        left = child->getRightInParent() + m.right;
    }
}

// Places children against the parent or a sibling in repeated passes, since a child can use a
// sibling's edges only once that sibling is placed. For children listed as A below B, B below C,
// and C at the top left, the first pass places C, the second B and the third A. Each pass places
// at least one child or ends the loop, so there are never more passes than children, plus one that
// finds nothing to place.
void Layout::doRelative()
{
    const float W = _size.width;
    const float H = _size.height;
    int unplaced = 0;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(_widgetChildren, obj)
    {
        if (RelativeLayoutParameter* parameter = relativeParameter(static_cast<Widget*>(obj)))
        {
            // The placed flags are still set from the previous layout and must be cleared before
            // the first pass. Only children with a relative parameter are counted, matching those
            // the passes handle, so the count can reach zero.
            parameter->setPlaced(false);
            ++unplaced;
        }
    }
    while (unplaced > 0)
    {
        int placedThisPass = 0;
        CCARRAY_FOREACH(_widgetChildren, obj)
        {
            Widget* child = static_cast<Widget*>(obj);
            RelativeLayoutParameter* parameter = relativeParameter(child);
            if (!parameter || parameter->isPlaced())
                continue;
            const int align = parameter->getAlign();
            const char* relativeName = parameter->getRelativeToWidgetName();
            Widget* relative = nullptr;
            RelativeLayoutParameter* relativeParam = nullptr;
            if (relativeName && *relativeName)
            {
                relative = UIHelper::seekWidgetByRelativeName(this, relativeName);
                if (relative)
                    relativeParam = relativeParameter(relative);
            }
            // This range test depends on the enum keeping all the sibling alignments between these
            // two values.
            const bool nextToSibling = align >= RELATIVE_LOCATION_ABOVE_LEFTALIGN && align <= RELATIVE_LOCATION_BELOW_RIGHTALIGN;
            // Wait for a later pass. A sibling without a relative parameter is not placed by this
            // method, so its present position is used at once.
            if (nextToSibling && relativeParam && !relativeParam->isPlaced())
                continue;

            const CCPoint& ap = child->getAnchorPoint();
            const float w = child->getSize().width;
            const float h = child->getSize().height;
            float x = 0.0f;
            float y = 0.0f;
            // The candidates are anchor positions, not corners: each adds the anchor's share of
            // the child's size to the edge wanted. With W = 200, w = 40 and anchor x 0.5, they are
            // 20, 100 and 180 for left, centre and right.
            const float leftX = ap.x * w;
            const float centreX = W / 2.0f - w * (0.5f - ap.x);
            const float rightX = W - (1.0f - ap.x) * w;
            const float topY = H - (1.0f - ap.y) * h;
            const float centreY = H / 2.0f - h * (0.5f - ap.y);
            const float bottomY = ap.y * h;
            switch (align)
            {
            case RELATIVE_ALIGN_NONE:
            case RELATIVE_ALIGN_PARENT_TOP_LEFT: x = leftX; y = topY; break;
            case RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL: x = centreX; y = topY; break;
            case RELATIVE_ALIGN_PARENT_TOP_RIGHT: x = rightX; y = topY; break;
            case RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL: x = leftX; y = centreY; break;
            case RELATIVE_CENTER_IN_PARENT: x = centreX; y = centreY; break;
            case RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL: x = rightX; y = centreY; break;
            case RELATIVE_ALIGN_PARENT_LEFT_BOTTOM: x = leftX; y = bottomY; break;
            case RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL: x = centreX; y = bottomY; break;
            case RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM: x = rightX; y = bottomY; break;
            default:
                // When no sibling of that name was found, x and y stay 0 and only the margins move
                // the child from there.
                if (nextToSibling && relative)
                {
                    const float L = relative->getLeftInParent();
                    const float Rt = relative->getRightInParent();
                    const float T = relative->getTopInParent();
                    const float B = relative->getBottomInParent();
                    const float rw = relative->getSize().width;
                    const float rh = relative->getSize().height;
                    const float alignLeft = L + ap.x * w;
                    // Lines up the two middles. For a sibling from 50 to 150 and a child 40 wide
                    // with anchor x 0, this is 50 + 50 + 0 - 20 = 80, so the child covers 80 to
                    // 120.
                    const float alignCentreX = L + rw * 0.5f + ap.x * w - w * 0.5f;
                    const float alignRight = Rt - (1.0f - ap.x) * w;
                    const float leftOf = L - (1.0f - ap.x) * w;
                    const float rightOf = Rt + ap.x * w;
                    // Puts the child's bottom edge on the sibling's top edge: with T = 80, h = 20
                    // and anchor y 0.5, y is 90 and the child covers 80 to 100. The line below
                    // does the reverse with the sibling's bottom edge.
                    const float above = T + ap.y * h;
                    const float below = B - (1.0f - ap.y) * h;
                    const float alignTop = T - (1.0f - ap.y) * h;
                    const float alignCentreY = B + rh * 0.5f + ap.y * h - h * 0.5f;
                    const float alignBottom = B + ap.y * h;
                    switch (align)
                    {
                    case RELATIVE_LOCATION_ABOVE_LEFTALIGN: x = alignLeft; y = above; break;
                    case RELATIVE_LOCATION_ABOVE_CENTER: x = alignCentreX; y = above; break;
                    case RELATIVE_LOCATION_ABOVE_RIGHTALIGN: x = alignRight; y = above; break;
                    case RELATIVE_LOCATION_LEFT_OF_TOPALIGN: x = leftOf; y = alignTop; break;
                    case RELATIVE_LOCATION_LEFT_OF_CENTER: x = leftOf; y = alignCentreY; break;
                    case RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN: x = leftOf; y = alignBottom; break;
                    case RELATIVE_LOCATION_RIGHT_OF_TOPALIGN: x = rightOf; y = alignTop; break;
                    case RELATIVE_LOCATION_RIGHT_OF_CENTER: x = rightOf; y = alignCentreY; break;
                    case RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN: x = rightOf; y = alignBottom; break;
                    case RELATIVE_LOCATION_BELOW_LEFTALIGN: x = alignLeft; y = below; break;
                    case RELATIVE_LOCATION_BELOW_CENTER: x = alignCentreX; y = below; break;
                    case RELATIVE_LOCATION_BELOW_RIGHTALIGN: x = alignRight; y = below; break;
                    default: break;
                    }
                }
                break;
            }

            // The margin on the side facing the parent edge or the sibling.
            const Margin& m = parameter->getMargin();
            // Right and top margins are subtracted and left and bottom ones added, so each moves
            // the child away from its edge. An axis on which the child is centred gets no margin,
            // and the sibling's own margins are not added.
            switch (align)
            {
            case RELATIVE_ALIGN_NONE:
            case RELATIVE_ALIGN_PARENT_TOP_LEFT:
            case RELATIVE_LOCATION_RIGHT_OF_TOPALIGN:
            case RELATIVE_LOCATION_BELOW_LEFTALIGN: x += m.left; y -= m.top; break;
            case RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL:
            case RELATIVE_LOCATION_BELOW_CENTER: y -= m.top; break;
            case RELATIVE_ALIGN_PARENT_TOP_RIGHT:
            case RELATIVE_LOCATION_LEFT_OF_TOPALIGN:
            case RELATIVE_LOCATION_BELOW_RIGHTALIGN: x -= m.right; y -= m.top; break;
            case RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL:
            case RELATIVE_LOCATION_RIGHT_OF_CENTER: x += m.left; break;
            case RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL:
            case RELATIVE_LOCATION_LEFT_OF_CENTER: x -= m.right; break;
            case RELATIVE_ALIGN_PARENT_LEFT_BOTTOM:
            case RELATIVE_LOCATION_ABOVE_LEFTALIGN:
            case RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN: x += m.left; y += m.bottom; break;
            case RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL:
            case RELATIVE_LOCATION_ABOVE_CENTER: y += m.bottom; break;
            case RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM:
            case RELATIVE_LOCATION_ABOVE_RIGHTALIGN:
            case RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN: x -= m.right; y += m.bottom; break;
            default: break;
            }
            child->setPosition(CCPoint(x, y));
            // Set only after the position, since it tells waiting siblings that this child's edges
            // can be read. Children later in the list can use it in the same pass.
            parameter->setPlaced(true);
            --unplaced;
            ++placedThisPass;
        }
        // Nothing was placed, so another pass would meet the same state and the loop would never
        // end. The message appears once per layout, not at every new placing.
        if (placedThisPass == 0)
        {
            // Self-references and reference cycles can never be resolved: leave those
            // children where they are.
            if (!_unplacedLogged)
            {
                CCLog("Layout \"%s\": %d children wait on siblings that can never be placed; they keep their positions.",
                      getName(), unplaced);
                _unplacedLogged = true;
            }
            break;
        }
    }
}

// ---- background colour

void Layout::setBackGroundColorType(LayoutBackGroundColorType type)
{
    if (type == _backGroundColorType)
        return;
    // Only the layer of the current type exists. It is taken out through CCNode because it is a
    // plain node that is not in the widget child list, and the pointer is cleared since the
    // removal may destroy the layer.
    if (_colorLayer && _backGroundColorType != LAYOUT_COLOR_GRADIENT)
    {
        CCNode::removeChild(_colorLayer, true);
        _colorLayer = nullptr;
    }
    if (_gradientLayer && _backGroundColorType != LAYOUT_COLOR_SOLID)
    {
        CCNode::removeChild(_gradientLayer, true);
        _gradientLayer = nullptr;
    }
    _backGroundColorType = type;
    switch (type)
    {
    case LAYOUT_COLOR_SOLID:
        // A new layer starts with its own defaults, so all stored settings are handed to it; they
        // may have been set while no layer existed. CCNode::addChild is called directly because
        // the widget version accepts widgets only.
        _colorLayer = CCLayerColor::create();
        _colorLayer->setContentSize(_size);
        _colorLayer->setOpacity(_backGroundColorOpacity);
        _colorLayer->setColor(_backGroundColor);
        CCNode::addChild(_colorLayer, kColorLayerZ, kRendererTag);
        break;
    case LAYOUT_COLOR_GRADIENT:
        _gradientLayer = CCLayerGradient::create();
        _gradientLayer->setContentSize(_size);
        _gradientLayer->setOpacity(_backGroundColorOpacity);
        _gradientLayer->setStartColor(_backGroundStartColor);
        _gradientLayer->setEndColor(_backGroundEndColor);
        _gradientLayer->setVector(_backGroundColorVector);
        CCNode::addChild(_gradientLayer, kColorLayerZ, kRendererTag);
        break;
    default: break;
    }
}

LayoutBackGroundColorType Layout::getBackGroundColorType() const { return _backGroundColorType; }

// This colour belongs to the solid type; the version with two colours serves the gradient. Each is
// remembered while the other type is shown.
void Layout::setBackGroundColor(const ccColor3B& color)
{
    _backGroundColor = color;
    if (_colorLayer)
        _colorLayer->setColor(color);
}

const ccColor3B& Layout::getBackGroundColor() const { return _backGroundColor; }

void Layout::setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor)
{
    _backGroundStartColor = startColor;
    if (_gradientLayer)
        _gradientLayer->setStartColor(startColor);
    _backGroundEndColor = endColor;
    if (_gradientLayer)
        _gradientLayer->setEndColor(endColor);
}

const ccColor3B& Layout::getBackGroundStartColor() const { return _backGroundStartColor; }

const ccColor3B& Layout::getBackGroundEndColor() const { return _backGroundEndColor; }

void Layout::setBackGroundColorOpacity(uint8_t opacity)
{
    _backGroundColorOpacity = opacity;
    switch (_backGroundColorType)
    {
    // No null test is needed: setBackGroundColorType creates the layer in the same call that
    // stores its type, so the type tells which pointer is set.
    case LAYOUT_COLOR_SOLID: _colorLayer->setOpacity(opacity); break;
    case LAYOUT_COLOR_GRADIENT: _gradientLayer->setOpacity(opacity); break;
    default: break;
    }
}

uint8_t Layout::getBackGroundColorOpacity() const { return _backGroundColorOpacity; }

void Layout::setBackGroundColorVector(const CCPoint& vector)
{
    _backGroundColorVector = vector;
    if (_gradientLayer)
        _gradientLayer->setVector(vector);
}

const CCPoint& Layout::getBackGroundColorVector() const { return _backGroundColorVector; }

// ---- background image

void Layout::addBackGroundImage()
{
    // The scale-9 flag decides the kind of renderer at creation, which is why a change of the flag
    // later needs a new renderer.
    _backGroundImageRenderer = imagerenderer::create(_backGroundImageScale9Enabled);
    CCNode::addChild(_backGroundImageRenderer, kImageZ, kRendererTag);
    if (_backGroundImageScale9Enabled)
        imagerenderer::setPreferredSize(_backGroundImageRenderer, _size);
    _backGroundImageRenderer->setPosition(CCPoint(_size.width / 2.0f, _size.height / 2.0f));
}

void Layout::setBackGroundImage(const char* fileName, TextureResType texType)
{
    // An empty or null name leaves the present image as it is; removeBackGroundImage is the way to
    // take it away.
    if (!fileName || !*fileName)
        return;
    if (!_backGroundImageRenderer)
        addBackGroundImage();
    // The file and type members are handed over along with the new values; cloning and the scale-9
    // switch read them later to load the same image again.
    imagerenderer::load(_backGroundImageRenderer, fileName, texType, _backGroundImageFile, _backGroundImageTexType);
    if (_backGroundImageScale9Enabled)
        imagerenderer::setPreferredSize(_backGroundImageRenderer, _size);
    _backGroundImageTextureSize = _backGroundImageRenderer->getContentSize();
    _backGroundImageRenderer->setPosition(CCPoint(_size.width / 2.0f, _size.height / 2.0f));
    // The renderer may have been created just above, so the stored colour and opacity are applied
    // to it here.
    updateBackGroundImageRGBA();
}

void Layout::removeBackGroundImage()
{
    if (!_backGroundImageRenderer)
        return;
    CCNode::removeChild(_backGroundImageRenderer, true);
    _backGroundImageRenderer = nullptr;
    // With the name cleared, a later scale-9 switch or a clone does not bring the image back. The
    // scale-9 flag, cap insets, colour and opacity stay for the next image.
    _backGroundImageFile.clear();
    _backGroundImageTextureSize = CCSizeZero;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled)
{
    if (enabled == _backGroundImageScale9Enabled)
        return;
    // The two kinds of renderer cannot be turned into each other, so the old one is dropped and a
    // new one is built for the same file.
    if (_backGroundImageRenderer)
        CCNode::removeChild(_backGroundImageRenderer, true);
    _backGroundImageScale9Enabled = enabled;
    _backGroundImageRenderer = imagerenderer::create(enabled);
    CCNode::addChild(_backGroundImageRenderer, kImageZ, kRendererTag);
    // A copy is passed because setBackGroundImage hands the member itself to the loader; a pointer
    // into that member could change or go stale while the name is still being read.
    const std::string name = _backGroundImageFile;
    setBackGroundImage(name.c_str(), _backGroundImageTexType);
    // The new renderer knows nothing of the insets set earlier, so they are applied again after
    // loading. When the flag was switched off, this call only stores them.
    setBackGroundImageCapInsets(_backGroundImageCapInsets);
}

bool Layout::isBackGroundImageScale9Enabled() const { return _backGroundImageScale9Enabled; }

void Layout::setBackGroundImageCapInsets(const CCRect& capInsets)
{
    // Stored even while the image is plain, so that they take effect once scale-9 is switched on.
    _backGroundImageCapInsets = capInsets;
    if (_backGroundImageScale9Enabled && _backGroundImageRenderer)
        imagerenderer::setCapInsets(_backGroundImageRenderer, capInsets);
}

const CCRect& Layout::getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }

const CCSize& Layout::getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }

void Layout::setBackGroundImageColor(const ccColor3B& color)
{
    _backGroundImageColor = color;
    updateBackGroundImageColor();
}

const ccColor3B& Layout::getBackGroundImageColor() const { return _backGroundImageColor; }

void Layout::setBackGroundImageOpacity(uint8_t opacity)
{
    _backGroundImageOpacity = opacity;
    updateBackGroundImageOpacity();
}

uint8_t Layout::getBackGroundImageOpacity() const { return _backGroundImageOpacity; }

// Colour and opacity of the image are kept apart from those of the background colour and of the
// widget. Without a renderer both steps do nothing, and setBackGroundImage calls this again once
// one exists.
void Layout::updateBackGroundImageRGBA()
{
    updateBackGroundImageColor();
    updateBackGroundImageOpacity();
}

void Layout::updateBackGroundImageColor()
{
    if (_backGroundImageRenderer)
        _backGroundImageRenderer->setColor(_backGroundImageColor);
}

void Layout::updateBackGroundImageOpacity()
{
    if (_backGroundImageRenderer)
        _backGroundImageRenderer->setOpacity(_backGroundImageOpacity);
}

}  // namespace ui
}  // namespace lantern
