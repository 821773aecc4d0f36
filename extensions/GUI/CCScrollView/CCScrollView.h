#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSCROLLVIEW_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSCROLLVIEW_H

#include <map>

#include "actions/CCActionTweenDelegate.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/GUI/CCScrollView/CCScrollViewDelegate.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_BEGIN
class CCArray;
NS_CC_END

NS_CC_EXT_BEGIN

enum CCScrollViewDirection
{
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical,
    kCCScrollViewDirectionBoth
};

/** Points on screen to inches, at the GL view's mean scale and the device's density. */
float convertDistanceFromPointToInch(float points);

/** A window (the view) onto a larger child node (the container): one finger drags and flicks
 *  it, bouncing past the edges when allowed; two fingers ask for a zoom within the zoom
 *  limits. Drawing is clipped to the view with the GL scissor. */
class CCScrollView : public CCLayer, public CCActionTweenDelegate
{
public:
    enum
    {
        kScrollViewScroll = 0,
        kScrollViewZoom,
    };

    CCScrollView();
    virtual ~CCScrollView();

    static CCScrollView* create(CCSize size, CCNode* container = nullptr);
    static CCScrollView* create();
    virtual bool init() override;
    bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    void setViewSize(CCSize size);
    CCSize getViewSize() { return m_tViewSize; }
    virtual const CCSize& getContentSize() const override;
    virtual void setContentSize(const CCSize& size) override;
    /** The node that scrolls, null before init; one removed under the view is replaced by an
     *  empty one. */
    CCNode* getContainer() { return container(); }
    /** Removes every child, then takes the container; the view itself, a node that owns it (one
     *  above it) or a node with another parent is refused (logged) and the container stays. */
    void setContainer(CCNode* pContainer);
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    virtual void addChild(CCNode* child) override;

    void updateInset();
    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    CCRect getViewRect();
    bool isNodeVisible(CCNode* node);

    CCPoint getContentOffset();
    void setContentOffset(CCPoint offset, bool animated = false);
    void setContentOffsetInDuration(CCPoint offset, float dt);
    float getZoomScale();
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    void setZoomScaleInDuration(float s, float dt);
    virtual void updateTweenAction(float value, const char* key) override;
    void relocateContainer(bool animated);

    virtual void setDirection(CCScrollViewDirection eDirection) { m_eDirection = eDirection; }
    CCScrollViewDirection getDirection() { return m_eDirection; }
    void setBounceable(bool bBounceable) { m_bBounceable = bBounceable; }
    bool isBounceable() { return m_bBounceable; }
    void setClippingToBounds(bool bClippingToBounds) { m_bClippingToBounds = bClippingToBounds; }
    bool isClippingToBounds() { return m_bClippingToBounds; }
    bool isDragging() { return m_bDragging; }
    bool isTouchMoved() { return m_bTouchMoved; }
    void setDelegate(CCScrollViewDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
    virtual void setTouchEnabled(bool e) override;

    void pause(CCObject* sender);
    void resume(CCObject* sender);

    /** Stores a handler id for an event kind; the id held before is released. */
    void registerScriptHandler(int nFunID, int nScriptEventType);
    /** Forgets the kind's handler and releases its id. */
    void unregisterScriptHandler(int nScriptEventType);
    int getScriptHandler(int nScriptEventType);

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    virtual void visit() override;
    void beforeDraw();
    void afterDraw();

    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(CCNode* node);

protected:
    /** The claimed touch at an index, in the container's or this view's space. */
    CCPoint touchInContainer(unsigned int index);
    CCPoint touchInView(unsigned int index);
    void notifyScroll();
    /** The container while it lives and is this view's child; else a new empty one (none
     *  before init). */
    CCNode* container();
    /** False (logged) for the view, a node that owns it (one above it), or a node with another
     *  parent. */
    bool acceptsContainer(CCNode* pContainer);
    /** Anchors the node at its corner and adds it as the container. */
    void adoptContainer(CCNode* pContainer);

    CCScrollViewDelegate* m_pDelegate;  // weak: a shared delegate, kept for the process
    CCScrollViewDirection m_eDirection;
    bool m_bDragging;
    CCWeakRef<CCNode> m_pContainer;  // weak: the view's children hold it
    bool m_bTouchMoved;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable;
    bool m_bClippingToBounds;
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    float m_fTouchLength;
    CCOwned<CCArray> m_pTouches{this};
    CCSize m_tViewSize;
    float m_fMinScale;
    float m_fMaxScale;
    CCRect m_tParentScissorRect;
    bool m_bScissorRestored;
    std::map<int, int> m_mapScriptHandler;
};

NS_CC_EXT_END

#endif
