#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLVIEW_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLVIEW_H

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollInterface.h"

namespace lantern {
namespace ui {

enum SCROLLVIEW_DIR
{
    SCROLLVIEW_DIR_NONE = 0,
    SCROLLVIEW_DIR_VERTICAL = 1,
    SCROLLVIEW_DIR_HORIZONTAL = 2,
    SCROLLVIEW_DIR_BOTH = 3
};

enum ScrollviewEventType
{
    SCROLLVIEW_EVENT_SCROLL_TO_TOP = 0,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM = 1,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT = 2,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT = 3,
    SCROLLVIEW_EVENT_SCROLLING = 4,
    SCROLLVIEW_EVENT_BOUNCE_TOP = 5,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM = 6,
    SCROLLVIEW_EVENT_BOUNCE_LEFT = 7,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT = 8
};

typedef void (CCObject::*SEL_ScrollViewEvent)(CCObject*, ScrollviewEventType);
#define scrollvieweventselector(_SELECTOR) (::lantern::ui::SEL_ScrollViewEvent)(&_SELECTOR)

/**
 * Shows part of a larger inner container through its own rectangle. Widgets and nodes added
 * to the view go into the inner container, which is moved by drags, by the jump and scroll
 * calls, by inertia after a release and by a bounce back from past an edge. A drag of more
 * than 5 points that starts on a widget inside takes the touch from that widget.
 */
class ScrollView : public Layout, public UIScrollInterface
{
public:
    ScrollView();
    virtual ~ScrollView();

    static ScrollView* create();
    /** The object-factory creation function. */
    static CCObject* createInstance();
    virtual bool init() override;
    virtual void initRenderer() override;
    virtual void onEnter() override;
    /** One frame: auto-scroll, then bounce, then the press timer. */
    virtual void update(float dt) override;

    virtual void setDirection(SCROLLVIEW_DIR dir);
    SCROLLVIEW_DIR getDirection();
    /** Resizes the inner container, at least to the view's size, keeping it inside the view. */
    void setInnerContainerSize(const CCSize& size);
    const CCSize& getInnerContainerSize() const;
    Layout* getInnerContainer();
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const;
    void setInertiaScrollEnabled(bool enabled);
    bool isInertiaScrollEnabled() const;
    void addEventListenerScrollView(CCObject* target, SEL_ScrollViewEvent selector);

    // Jumps: the inner container goes straight to the place, no event.
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const CCPoint& percent);

    // Animated scrolls over about the time; a time of 0 or less moves in one step.
    void scrollToBottom(float time, bool attenuated);
    void scrollToTop(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const CCPoint& percent, float time, bool attenuated);

    // Children and nodes live in the inner container.
    virtual void addChild(CCNode* child) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    virtual void removeChild(CCNode* child) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual CCArray* getChildren() override;
    virtual unsigned int getChildrenCount() const override;
    virtual CCNode* getChildByTag(int tag) override;
    virtual Widget* getChildByName(const char* name) override;
    using Widget::addNode;
    virtual void addNode(CCNode* node, int zOrder, int tag) override;
    virtual CCNode* getNodeByTag(int tag) override;
    virtual CCArray* getNodes() override;
    virtual void removeNode(CCNode* node) override;
    virtual void removeNodeByTag(int tag) override;
    virtual void removeAllNodes() override;

    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    virtual void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    // The scroll interface.
    virtual void handlePressLogic(const CCPoint& touchPoint) override;
    virtual void handleMoveLogic(const CCPoint& touchPoint) override;
    virtual void handleReleaseLogic(const CCPoint& touchPoint) override;
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    /** Forwarded to the inner container, which places the scrolled children. */
    virtual void setLayoutType(LayoutType type) override;
    virtual LayoutType getLayoutType() const override;
    virtual void doLayout() override;

    virtual std::string getDescription() const override;
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;

    /** One drag or auto-scroll step with its clamps and events; false when clamped. */
    virtual bool scrollChildren(float touchOffsetX, float touchOffsetY);

protected:
    virtual void endRecordSlidAction();
    void moveChildren(float offsetX, float offsetY);
    void autoScrollChildren(float dt);
    void bounceChildren(float dt);
    bool checkNeedBounce();
    void checkBounceBoundary();
    void startBounceChildren(float v);
    void stopBounceChildren();
    bool bounceScrollChildren(float touchOffsetX, float touchOffsetY);
    /** When the edge moved by the step reaches the limit (from below when rising, else from
     *  above): the step becomes limit - edge, the event fires, and true. */
    bool clampStep(float edge, float step, float limit, bool rising, float& applied, ScrollviewEventType event);
    void startAutoScrollChildrenWithOriginalSpeed(const CCPoint& dir, float v, bool attenuated, float acceleration);
    void startAutoScrollChildrenWithDestination(const CCPoint& des, float time, bool attenuated);
    void jumpToDestination(const CCPoint& des);
    void stopAutoScrollChildren();
    bool checkCustomScrollDestination(float* touchOffsetX, float* touchOffsetY);
    void startRecordSlidAction();
    void recordSlidTime(float dt);
    /** Calls the listener with the event, when one is set. */
    void scrollEvent(ScrollviewEventType type);
    /** Stops the motion of the auto-scroll, then looks for a bounce back. */
    void endAutoScroll();
    /** Whether the direction scrolls both ways; logs when not. */
    bool scrollsBothWays();

    Layout* _innerContainer;  // weak: a child kept until the view ends (a removal goes to the container)
    SCROLLVIEW_DIR _direction;
    CCPoint _pressPoint;
    CCPoint _movePoint;
    CCPoint _releasePoint;
    CCPoint _previousMovePoint;
    CCPoint _autoScrollDirection;
    float _topBoundary;
    float _bottomBoundary;
    float _leftBoundary;
    float _rightBoundary;
    float _bounceTopBoundary;
    float _bounceBottomBoundary;
    float _bounceLeftBoundary;
    float _bounceRightBoundary;
    bool _autoScrolling;
    float _autoScrollElapsed;
    float _autoScrollStartSpeed;
    float _autoScrollAcceleration;
    bool _autoScrollAttenuated;
    bool _checkAutoScrollDestination;
    CCPoint _autoScrollDestination;
    /** The requested time of a destination scroll; it ends a scroll no clamp can end. */
    float _autoScrollTime;
    bool _pressed;
    float _slidTime;
    CCPoint _containerMovePoint;
    float _childFocusCancelOffset;
    bool _leftBounceNeeded;
    bool _topBounceNeeded;
    bool _rightBounceNeeded;
    bool _bottomBounceNeeded;
    bool _bounceEnabled;
    bool _bouncing;
    CCPoint _bounceDirection;
    float _bounceSpeed;
    bool _inertiaScrollEnabled;
    CCObject* _scrollViewEventListener;  // weak: a selector target, kept by whoever set it
    SEL_ScrollViewEvent _scrollViewEventSelector;
};

}  // namespace ui
}  // namespace lantern

#endif
