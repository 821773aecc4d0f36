#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADE_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADE_H

#include "ccTypes.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** A colour covers the outgoing scene, the scenes swap under it at half time, and it clears off
 *  the incoming scene. */
class CCTransitionFade : public CCTransitionScene
{
public:
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    /** Fades through black. */
    static CCTransitionFade* create(float duration, CCScene* scene);

    virtual bool initWithDuration(float t, CCScene* scene, const ccColor3B& color);
    virtual bool initWithDuration(float t, CCScene* scene) override;

    virtual void onEnter() override;
    virtual void onExit() override;

    const ccColor4B& getColor() const { return m_tColor; }

protected:
    ccColor4B m_tColor = ccc4(0, 0, 0, 0);
};

NS_CC_END

#endif
