/*
 * Creates a window-sized render target for transitions that work on images of the scenes, and ends
 * a transition that cannot get one.
 */
#include "layers_scenes_transitions_nodes/TransitionSnapshot.h"

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

CCRenderTexture* createWindowRenderTexture()
{
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    // The casts drop any fraction of the window size, while the position below uses the exact
    // halves.
    CCRenderTexture* texture = CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture)
    {
        return nullptr;
    }
    texture->getSprite()->setAnchorPoint(CCPoint(0.5f, 0.5f));
    texture->setPosition(CCPoint(size.width / 2, size.height / 2));
    texture->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return texture;
}

void finishWithoutSnapshot(CCTransitionScene* transition, const char* className)
{
    CCLog("lantern: %s: cannot take the images of the scenes, the transition ends at once", className);
    // The swap comes first, so the incoming scene is already showing when the transition finishes.
    transition->hideOutShowIn();
    transition->finish();
}

NS_CC_END
