#ifndef LANTERN_BASE_NODES_CCNODE_H
#define LANTERN_BASE_NODES_CCNODE_H

#include "base_nodes/CCOwned.h"
#include "ccTypes.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCGeometry.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "shaders/ccGLStateCache.h"
#include "support/component/CCComponentContainer.h"
#include "touch_dispatcher/CCTouchDelegate.h"

NS_CC_BEGIN

class CCCamera;
class CCGridBase;
class CCGLProgram;
class CCArray;
class CCScheduler;
class CCActionManager;
class CCAction;
class CCScene;
class CCTouch;
class CCEvent;
class CCSet;
class CCComponent;

/** Tag of a node that has none. */
static const int kCCNodeTagInvalid = -1;

/** The scene-graph node: a 2-D transform relative to its parent, ordered children, script
 *  events, touch settings and a colour and opacity that can cascade to its children. */
class CCNode : public CCScriptEventDispatcher, public CCTouchDelegate
{
public:
    CCNode();
    virtual ~CCNode();

    static CCNode* create();

    virtual bool init();

    // Order, scale, position and the other transform properties.
    virtual void setZOrder(int zOrder);
    /** Stores the z-order only; the parent re-sorts on reorderChild. */
    virtual void _setZOrder(int z);
    virtual int getZOrder();
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ();
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX();
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY();
    virtual void setScale(float scale);
    virtual float getScale();
    virtual void setScale(float fScaleX, float fScaleY);

    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition();
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX();
    virtual void setPositionY(float y);
    virtual float getPositionY();
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX();
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY();
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint();
    virtual const CCPoint& getAnchorPointInPoints();
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const;
    virtual void setVisible(bool visible);
    virtual bool isVisible();
    virtual void setRotation(float fRotation);
    virtual float getRotation();
    virtual void setRotationX(float fRotaionX);
    virtual float getRotationX();
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY();
    virtual void setOrderOfArrival(unsigned int uOrderOfArrival);
    virtual unsigned int getOrderOfArrival();
    virtual void setGLServerState(ccGLServerState glServerState);
    virtual ccGLServerState getGLServerState();
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition();

    // Hierarchy.
    /** Trees deeper than this, counted in nodes from the root (a bone's chain of child bones
     *  included), are refused: addChild logs and leaves the child out. */
    static constexpr int kMaxTreeDepth = 1000;
    /** Refused with a log line: a child that is this node or owns it (CCOwnershipWalk), or that
     *  would make the tree deeper than kMaxTreeDepth. */
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual CCNode* getChildByTag(int tag);
    virtual CCArray* getChildren();
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent();
    virtual void removeSelf();
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    virtual void sortAllChildren();

    // Other properties.
    virtual CCGridBase* getGrid();
    virtual void setGrid(CCGridBase* pGrid);
    virtual int getTag() const;
    virtual void setTag(int nTag);
    virtual void* getUserData();
    virtual void setUserData(void* pUserData);
    virtual CCObject* getUserObject();
    /** Keeps the object (retained); one that is this node or owns it is refused and logged. */
    virtual void setUserObject(CCObject* pUserObject);
    virtual CCGLProgram* getShaderProgram();
    virtual void setShaderProgram(CCGLProgram* pShaderProgram);
    /** Created on first use; owned by the node. */
    virtual CCCamera* getCamera();
    virtual bool isRunning();

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();

    // Traversal and boxes.
    virtual void draw();
    virtual void visit();
    virtual CCRect boundingBox();
    /** In world coordinates: the fixed box, or the union of the visible children's and this node's. */
    virtual CCRect getCascadeBoundingBox();
    virtual void setCascadeBoundingBox(const CCRect& boundingBox);
    virtual void resetCascadeBoundingBox();

    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager();
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler();

    virtual void updateTransform();
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    virtual CCComponent* getComponent(const char* pName) const;
    virtual bool addComponent(CCComponent* pComponent);
    virtual bool removeComponent(const char* pName);
    virtual bool removeComponent(CCComponent* pComponent);
    virtual void removeAllComponents();

    // Colour and opacity.
    virtual void setColor(const ccColor3B& color);
    virtual const ccColor3B& getColor();
    virtual const ccColor3B& getDisplayedColor();
    virtual uint8_t getDisplayedOpacity();
    virtual uint8_t getOpacity();
    virtual void setOpacity(uint8_t opacity);
    virtual void setOpacityModifyRGB(bool bValue);
    virtual bool isOpacityModifyRGB();
    virtual bool isCascadeColorEnabled();
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void updateDisplayedColor(const ccColor3B& parentColor);
    virtual bool isCascadeOpacityEnabled();
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    /** The running scene at the root of this node's tree, or null. */
    virtual CCScene* getScene();

    // Touch.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();
    virtual bool isTouchCaptureEnabled();
    virtual void setTouchCaptureEnabled(bool value);
    virtual bool isTouchSwallowEnabled();
    virtual void setTouchSwallowEnabled(bool value);

    virtual bool ccTouchCaptureBegan(CCTouch* pTouch, CCNode* pTarget);
    virtual bool ccTouchCaptureMoved(CCTouch* pTouch, CCNode* pTarget);
    virtual void ccTouchCaptureEnded(CCTouch* pTouch, CCNode* pTarget);
    virtual void ccTouchCaptureCancelled(CCTouch* pTouch, CCNode* pTarget);
    virtual void ccTouchesCaptureBegan(CCSet* pTouches, CCNode* pTarget);
    virtual void ccTouchesCaptureMoved(CCSet* pTouches, CCNode* pTarget);
    virtual void ccTouchesCaptureEnded(CCSet* pTouches, CCNode* pTarget);
    virtual void ccTouchesCaptureCancelled(CCSet* pTouches, CCNode* pTarget);
    virtual void ccTouchesCaptureAdded(CCSet* pTouches, CCNode* pTarget);
    virtual void ccTouchesCaptureRemoved(CCSet* pTouches, CCNode* pTarget);

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesAdded(CCSet* pTouches, CCEvent* pEvent);
    virtual void ccTouchesRemoved(CCSet* pTouches, CCEvent* pEvent);

    virtual int executeScriptTouchHandler(int nEventType, CCTouch* pTouch, int phase = 1);
    virtual int executeScriptTouchHandler(int nEventType, CCSet* pTouches, int phase = 1);

    /** Per-frame hook: the enter-frame script event, then the components. */
    virtual void update(float fDelta) override;

    // Not virtual.
    void setAdditionalTransform(const CCAffineTransform& additionalTransform);
    /** Applies this node's transform to the model-view matrix (and its camera). */
    void transform();
    /** Applies the ancestors' transforms, root first. */
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    /** The touch's GL location in this node's space (AR: relative to the anchor point). */
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    int getDrawOrder() const { return m_nDrawOrder; }

    /** Stamped on every node by visit and updateTransform; the scene resets it each frame. */
    static int g_drawOrder;

private:
    void detachChild(CCNode* child, bool doCleanup);
    void markTransformDirty();

protected:
    /** Visits the children below z 0, draws this node, then visits the rest (sorted first). */
    void visitChildrenAroundDraw();
    /** The visit inside this node's matrix and grid: the children around draw or, for a node
     *  whose draw visits them itself, sorted and left to draw. */
    void visitWithDraw(bool drawVisitsChildren);
    /** Builds, stores and returns the transform to the parent; the offset, when given, moves
     *  the node in its own rotated and scaled axes. */
    CCAffineTransform buildNodeToParentTransform(const CCPoint* offset);
    /** The scale this node draws at: its own times its ancestors'. */
    void accumulatedScale(float& scaleX, float& scaleY);

    // What a frame's visit and transform read and write, together at the front.
    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    CCPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    CCPoint m_obAnchorPointInPoints;
    CCAffineTransform m_sTransform;
    int m_nZOrder;
    int m_nDrawOrder;
    unsigned int m_uOrderOfArrival;
    CCArray* m_pChildren;  // owning
    CCNode* m_pParent;  // back-pointer: cleared by CCNode::removeChild and the parent's destructor
    CCOwned<CCCamera> m_pCamera{this};
    CCOwned<CCGridBase> m_pGrid{this};
    CCOwned<CCGLProgram> m_pShaderProgram{this};
    ccGLServerState m_eGLServerState;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bAdditionalTransformDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    // The rest: read when set or asked for.
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    int m_nTag;
    void* m_pUserData;
    CCOwned<CCObject> m_pUserObject{this};
    CCScheduler* m_pScheduler;  // owning
    CCActionManager* m_pActionManager;  // owning
    CCComponentContainer m_components{this};
    uint8_t m_uDisplayedOpacity;
    uint8_t m_uRealOpacity;
    bool m_bOpacityModifyRGB;
    ccColor3B m_tDisplayedColor;
    ccColor3B m_tRealColor;
    bool m_bCascadeColorEnabled;
    bool m_bCascadeOpacityEnabled;
    bool m_bTouchCaptureEnabled;
    bool m_bTouchSwallowEnabled;
    bool m_bTouchEnabled;
    int m_nTouchMode;
    CCRect m_cascadeBoundingBox;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sInverse;
    static int s_globalOrderOfArrival;
};

NS_CC_END

#endif
