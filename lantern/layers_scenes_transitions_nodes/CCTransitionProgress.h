#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESS_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESS_H

#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "misc_nodes/CCProgressTimer.h"

NS_CC_BEGIN

class CCRenderTexture;

/** Tag of the progress timer a progress transition shows over both scenes. */
const int kSceneRadial = 0xC001;

/** Shows a still image of one scene through a progress timer over the other scene and runs the
 *  timer's percentage across the duration. */
class CCTransitionProgress : public CCTransitionScene
{
public:
    CCTransitionProgress();

    virtual void onEnter() override;
    virtual void onExit() override;
    virtual void sceneOrder() override;

    /** A new autoreleased timer over the texture's sprite; the subclasses say which kind. */
    virtual CCProgressTimer* progressTimerNodeWithRenderTexture(CCRenderTexture* texture);
    /** Chooses the scene whose image is shown and the percentages. */
    virtual void setupTransition();

protected:
    /** A radial timer over the texture, full, centred on the window. */
    static CCProgressTimer* radialTimer(CCRenderTexture* texture, bool reverseDirection);
    /** A bar timer over the texture, centred on the window. */
    static CCProgressTimer* barTimer(CCRenderTexture* texture, const CCPoint& midpoint, const CCPoint& changeRate,
                                     float percentage);

    float m_fTo;
    float m_fFrom;
    CCScene* m_pSceneToBeModified;  // weak: m_pInScene or m_pOutScene, which the transition owns
};

NS_CC_END

#endif
