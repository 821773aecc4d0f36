#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCSCENE_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCSCENE_H

#include <set>
#include <unordered_set>

#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_BEGIN

class CCArray;
class CCSet;
class CCEvent;

/** The root of a node tree that the director runs, and the touch router of that tree: the
 *  one standard delegate of the touch dispatcher, it hit-tests its touch-enabled nodes from the
 *  top-most drawn one down, with a capture phase over each candidate's ancestors from the top
 *  and a target phase on the candidate; later phases go to the targets chosen at the start. */
class CCScene : public CCLayer
{
public:
    CCScene();
    virtual ~CCScene();

    static CCScene* create();
    virtual bool init() override;

    virtual void cleanup() override;
    /** Restarts the draw-order stamps, then visits the tree. */
    virtual void visit() override;
    virtual CCScene* getScene() override { return this; }

    /** Ends the running touch sequence for its targets (cancelled) before leaving the stage, so
     *  that touches lost while the scene was off stage do not hold it in that sequence. */
    virtual void onExit() override;

    virtual void registerWithTouchDispatcher() override {}
    virtual void unregisterWithTouchDispatcher() override {}
    virtual bool isTouchCaptureEnabled() override { return true; }
    virtual void setTouchCaptureEnabled(bool) override {}
    virtual bool isTouchSwallowEnabled() override { return false; }
    virtual void setTouchSwallowEnabled(bool) override {}
    virtual bool isTouchEnabled() override { return true; }
    virtual void setTouchEnabled(bool) override {}
    virtual void setTouchMode(int) override {}
    virtual int getTouchMode() override { return kCCTouchesAllAtOnce; }

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch*, CCEvent*) override {}
    virtual void ccTouchEnded(CCTouch*, CCEvent*) override {}
    virtual void ccTouchCancelled(CCTouch*, CCEvent*) override {}
    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;

    /** Adds the node once; switches touch dispatching on when it was off. */
    virtual void addTouchableNode(CCNode* node);
    /** Switches touch dispatching off when the last node goes. */
    virtual void removeTouchableNode(CCNode* node);

    void enableTouchDispatching();
    void disableTouchDispatching();
    /** Stable sort, greatest draw order first. */
    void sortAllTouchableNodes(CCArray* nodes);
    /** Delivers phase 1 (moved) to 5 (removed) to the current targets. */
    void dispatchingTouchEvent(CCSet* pTouches, CCEvent* pEvent, int event);

    CCArray* getTouchableNodes() { return m_touchableNodes; }
    CCArray* getTouchTargets() { return m_touchTargets; }
    bool isTouchDispatchingEnabled() const { return m_touchDispatchingEnabled; }
    bool isRegisteredWithTouchDispatcher() const { return m_touchRegistered; }
    const std::set<int>& getLiveTouchIds() const { return m_touchingIds; }

protected:
    void setTouchDispatchingEnabled(bool enabled);
    /** The node, its parent and so on, up to and without this scene. */
    CCArray* ancestorPath(CCNode* node);
    bool isEligible(CCNode* node);
    void liveTouchBegan(CCSet* pTouches);
    void liveTouchGone(CCSet* pTouches);

    std::set<int> m_touchingIds;
    CCOwned<CCSet> m_liveTouches{this};
    CCOwned<CCArray> m_touchableNodes{this};
    // The nodes of m_touchableNodes, for the test of membership.
    std::unordered_set<CCNode*> m_touchableSet;
    CCOwned<CCArray> m_touchTargets{this};
    bool m_touchDispatchingEnabled;
    bool m_touchRegistered;
};

NS_CC_END

#endif
