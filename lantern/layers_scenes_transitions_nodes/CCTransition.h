#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITION_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITION_H

#include "actions/ActionHelpers.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

NS_CC_BEGIN

class CCActionInterval;

/** Lets a transition choose the easing of its main action. */
class CCTransitionEaseScene
{
public:
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

/** Orientation of a flip; the two pairs share their values. */
typedef enum {
    kCCTransitionOrientationLeftOver = 0,
    kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0,
    kCCTransitionOrientationDownOver = 1,
} tOrientation;

/** A scene the director runs in place of the incoming scene for a while: it draws the outgoing
 *  and the incoming scene itself, sends them their node events, keeps touches off while it runs
 *  and at the end hands the incoming scene to the director. */
class CCTransitionScene : public CCScene
{
public:
    CCTransitionScene();
    virtual ~CCTransitionScene();

    virtual void onEnter() override;
    virtual void onExit() override;
    virtual void cleanup() override;
    virtual void draw() override;

    /** Fails (after the report) on a null incoming scene or on the scene that is running. */
    virtual bool initWithDuration(float t, CCScene* scene);
    /** Sets the draw order; the default draws the incoming scene on top. */
    virtual void sceneOrder();

    /** Resets both scenes and schedules the hand-over. */
    void finish();
    void hideOutShowIn();
    void setNewScene(float dt);
    /** The director's end while the transition runs: the scenes hear what a scene change would
     *  tell them. The outgoing scene hears "exit", and "cleanup" when `cleanupOutScene` (the
     *  change replaced it); the incoming one, whose entrance does not finish, "exitTransitionStart",
     *  "exit" and "cleanup", as a running scene does at the end. */
    void endWithDirector(bool cleanupOutScene);

    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    bool isInSceneOnTop() const { return m_bIsInSceneOnTop; }

protected:
    CCOwned<CCScene> m_pInScene{this};
    CCOwned<CCScene> m_pOutScene{this};
    float m_fDuration;
    bool m_bIsInSceneOnTop;
    bool m_bIsSendCleanupToScene;
    bool m_bEndedByDirector = false;
};

/** Creates a transition of type T with T::initWithDuration(args...); null when that fails. */
template <typename T, typename... Args>
T* createTransition(Args... args)
{
    return ccCreateIfInit<T>([&](T* pRet) { return pRet->initWithDuration(args...); });
}

/** A transition with an orientation (the flips). */
class CCTransitionSceneOriented : public CCTransitionScene
{
public:
    using CCTransitionScene::initWithDuration;

    static CCTransitionSceneOriented* create(float t, CCScene* scene, tOrientation orientation);
    virtual bool initWithDuration(float t, CCScene* scene, tOrientation orientation);

    tOrientation getOrientation() const { return m_eOrientation; }

protected:
    tOrientation m_eOrientation = kCCTransitionOrientationLeftOver;
};

NS_CC_END

#endif
