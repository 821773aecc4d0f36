#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPAGETURN_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPAGETURN_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Turns the outgoing scene away like a page (or, backwards, turns the incoming scene into
 *  place over the outgoing one). */
class CCTransitionPageTurn : public CCTransitionScene
{
public:
    using CCTransitionScene::initWithDuration;

    /** Null when the transition cannot be initialised. */
    static CCTransitionPageTurn* create(float t, CCScene* scene, bool backwards);
    virtual bool initWithDuration(float t, CCScene* scene, bool backwards);

    /** The page effect over the duration (reversed when turning backwards); sides below 1
     *  become 1. */
    CCActionInterval* actionWithSize(const CCSize& vector);

    virtual void onEnter() override;
    virtual void sceneOrder() override;

protected:
    bool m_bBack = false;
};

NS_CC_END

#endif
