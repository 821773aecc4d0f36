#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_BASECLASSES_UIWIDGET_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_BASECLASSES_UIWIDGET_H

#include <string>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "extensions/Studio/GUI/Layouts/UILayoutParameter.h"

namespace lantern {

class CCArray;
class CCDictionary;
class CCEvent;
class CCTouch;

namespace ui {

class TouchGroup;

/** Where a widget kind loads a texture from. */
enum TextureResType
{
    UI_TEX_TYPE_LOCAL = 0,  // an image file
    UI_TEX_TYPE_PLIST = 1   // a frame name of the sprite-frame cache
};

enum SizeType
{
    SIZE_ABSOLUTE = 0,
    SIZE_PERCENT = 1
};

enum PositionType
{
    POSITION_ABSOLUTE = 0,
    POSITION_PERCENT = 1
};

enum WidgetType
{
    WidgetTypeWidget = 0,
    WidgetTypeContainer = 1
};

/** The press look a widget shows. */
enum BrightStyle
{
    BRIGHT_NONE = -1,
    BRIGHT_NORMAL = 0,
    BRIGHT_HIGHLIGHT = 1
};

enum TouchEventType
{
    TOUCH_EVENT_BEGAN = 0,
    TOUCH_EVENT_MOVED = 1,
    TOUCH_EVENT_ENDED = 2,
    TOUCH_EVENT_CANCELED = 3
};

typedef void (CCObject::*SEL_TouchEvent)(CCObject*, TouchEventType);
#define toucheventselector(_SELECTOR) (::lantern::ui::SEL_TouchEvent)(&_SELECTOR)

/**
 * The base of every UI widget: a node with a name and an action tag, an absolute or percent
 * size and position, widget children kept apart from the nodes it draws with, layout
 * parameters by kind, a colour, opacity and flips that it pushes into its own renderers, touch
 * handling with focus and a press look, and cloning.
 *
 * Three kinds of nodes hang below a widget: widget children (addChild; listed by getChildren),
 * renderers (plain nodes a kind adds through the node's own addChild at negative z order) and
 * attached nodes (addNode; listed by getNodes). The node content size stays (0, 0) so that the
 * local origin lies at the position; getContentSize answers the widget size instead.
 *
 * Touches come from a touch group that hosts the tree, never from the scene directly.
 */
class Widget : public CCNode
{
public:
    Widget();
    virtual ~Widget();

    static Widget* create();
    virtual bool init() override;

    // Enabled state; a disabled widget draws nothing of its subtree and takes no new touch.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const;

    /** The first direct widget child of that name, or null. */
    virtual Widget* getChildByName(const char* name);

    // Attached nodes: plain nodes, never widgets.
    virtual void addNode(CCNode* node);
    virtual void addNode(CCNode* node, int zOrder);
    virtual void addNode(CCNode* node, int zOrder, int tag);
    virtual CCNode* getNodeByTag(int tag);
    virtual CCArray* getNodes();
    virtual void removeNode(CCNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();

    virtual void setFlipX(bool flipX);
    virtual bool isFlipX();
    virtual void setFlipY(bool flipY);
    virtual bool isFlipY();

    /** Notice of a touch phase on a widget below (0 began, 1 moved, 2 ended, 3 cancelled);
     *  passed on to the widget parent. */
    virtual void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint);

    virtual void setSize(const CCSize& size);
    virtual void setSizePercent(const CCPoint& percent);
    /** The size the widget children measure themselves against. */
    virtual const CCSize& getLayoutSize();

    /** Whether the world point lies on the widget's rectangle, edges included. */
    virtual bool hitTest(const CCPoint& pt);
    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event);
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event);
    virtual void onTouchCancelled(CCTouch* touch, CCEvent* event);

    /** With true the size follows the renderer's content size instead of the custom size. */
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const;

    /** The node that shows the widget's content: the widget itself here. */
    virtual CCNode* getVirtualRenderer();
    virtual std::string getDescription() const;

    /** Where script bindings keep the listener objects they make for this widget. */
    virtual CCDictionary* getScriptObjectDict() const;
    virtual void setScriptObjectDict(CCDictionary* dict);

    // Hooks of the widget kinds.
    /** Refits the widget children; an override calls this first, then resizes its renderers. */
    virtual void onSizeChanged();
    /** Creates and adds the renderers; called once, from init. */
    virtual void initRenderer();
    virtual void onPressStateChangedToNormal();
    virtual void onPressStateChangedToPressed();
    virtual void onPressStateChangedToDisabled();
    virtual void updateTextureColor();
    virtual void updateTextureOpacity();
    virtual void updateTextureRGBA();
    virtual void updateFlippedX();
    virtual void updateFlippedY();
    /** A new autoreleased widget of the same kind. */
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model);
    virtual void copyClonedWidgetChildren(Widget* model);

    // Node operations, kept in step with the widget children.
    virtual void setPosition(const CCPoint& pos) override;
    using CCNode::setPosition;
    virtual const CCSize& getContentSize() const override;
    virtual void addChild(CCNode* child) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    /** Widgets only; anything else is refused with an assertion report. */
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    virtual CCNode* getChildByTag(int tag) override;
    /** The widget children; renderers and attached nodes are not among them. */
    virtual CCArray* getChildren() override;
    virtual unsigned int getChildrenCount() const override;
    virtual void removeFromParent() override;
    virtual void removeFromParentAndCleanup(bool cleanup) override;
    virtual void removeChild(CCNode* child) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeChildByTag(int tag, bool cleanup) override;
    using CCNode::removeChildByTag;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    /** Sorts the node children, then the widget children in the same order. */
    virtual void sortAllChildren() override;
    virtual void onEnter() override;
    virtual void onExit() override;
    virtual void visit() override;
    /** The colour and opacity reach only this widget's renderers, never its widget children. */
    virtual void setColor(const ccColor3B& color) override;
    virtual const ccColor3B& getColor() override;
    virtual uint8_t getOpacity() override;
    virtual void setOpacity(uint8_t opacity) override;
    /** Stores the flag only: widgets never register with the scene's touch dispatch. */
    virtual void setTouchEnabled(bool enabled) override;
    virtual bool isTouchEnabled() override;

    /** The node parent when it is a widget, else null. */
    Widget* getWidgetParent();

    void setName(const char* name);
    const char* getName() const;
    void setActionTag(int tag);
    int getActionTag() const;
    WidgetType getWidgetType() const;

    const CCSize& getSize() const;
    const CCSize& getCustomSize() const;
    void setSizeType(SizeType type);
    SizeType getSizeType() const;
    const CCPoint& getSizePercent() const;

    /** Refits size and position to the parent (widget parent's layout size, else the node
     *  parent's content size); without any parent nothing changes. */
    void updateSizeAndPosition();
    void updateSizeAndPosition(const CCSize& parentSize);

    void setPositionPercent(const CCPoint& percent);
    const CCPoint& getPositionPercent() const;
    void setPositionType(PositionType type);
    PositionType getPositionType() const;
    /** The local origin in world space. */
    CCPoint getWorldPosition();
    float getLeftInParent();
    float getBottomInParent();
    float getRightInParent();
    float getTopInParent();
    /** Sets the current anchor point again, for renderers made after it was set. */
    void updateAnchorPoint();

    void updateColorToRenderer(CCNode* renderer);
    void updateOpacityToRenderer(CCNode* renderer);
    void updateRGBAToRenderer(CCNode* renderer);

    /** Stored under the parameter's kind, replacing one of the same kind; null is ignored. */
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(LayoutParameterType type);

    /** A new autoreleased widget of the same kind with this one's properties and cloned
     *  widget children; no listener, focus, touch positions, attached nodes or script dict. */
    Widget* clone();
    void copyProperties(Widget* model);

    // Touch state.
    void setBright(bool bright);
    bool isBright() const;
    void setBrightStyle(BrightStyle style);
    void setFocused(bool focus);
    bool isFocused() const;
    bool clippingParentAreaContainPoint(const CCPoint& pt);
    void addTouchEventListener(CCObject* target, SEL_TouchEvent selector);
    const CCPoint& getTouchStartPos() const;
    const CCPoint& getTouchMovePos() const;
    const CCPoint& getTouchEndPos() const;
    void didNotSelectSelf();

protected:
    // Event delivery, for the kinds that override the touch handlers.
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();

    bool _enabled;
    bool _bright;
    bool _touchEnabled;
    bool _focus;
    BrightStyle _brightStyle;
    CCPoint _touchStartPos;
    CCPoint _touchMovePos;
    CCPoint _touchEndPos;
    CCObject* _touchEventListener;  // weak: a selector target, kept by whoever set it
    SEL_TouchEvent _touchEventSelector;
    std::string _name;
    WidgetType _widgetType;
    int _actionTag;
    CCSize _size;
    CCSize _customSize;
    bool _ignoreSize;
    SizeType _sizeType;
    CCPoint _sizePercent;
    PositionType _positionType;
    CCPoint _positionPercent;
    bool _widgetChildrenOrderDirty;
    /** The last touch began inside the widget; read by the touch group. */
    bool _hitByTouch;
    CCOwned<CCArray> _widgetChildren{this};
    CCOwned<CCDictionary> _layoutParameters{this};
    CCOwned<CCArray> _nodes{this};
    ccColor3B _color;
    uint8_t _opacity;
    bool _flipX;
    bool _flipY;
    CCOwned<CCDictionary> _scriptObjectDict{this};

private:
    void deliverTouchEvent(TouchEventType type);
    /** Adds the node to the node tree and, when the tree takes it, to the list. */
    void attach(CCNode* node, int zOrder, int tag, CCArray* list);
    /** Takes every member of the list out of the node tree, then empties the list. */
    void detachAll(CCArray* list, bool cleanup);
    /** The parent size of the sizing steps: the widget parent's size, else the node parent's
     *  content size; false without a parent. */
    bool parentSize(CCSize& size);

    friend class TouchGroup;
};

}  // namespace ui
}  // namespace lantern

#endif
