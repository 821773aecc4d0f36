#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_TRANSITIONSNAPSHOT_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_TRANSITIONSNAPSHOT_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCRenderTexture;
class CCTransitionScene;

/** Tag of the colour or snapshot layer a fade adds over both scenes. */
const int kSceneFade = static_cast<int>(0xFADEFADE);

/** A window-sized render texture centred on the window, its sprite anchored at the centre;
 *  null when it cannot be made. */
CCRenderTexture* createWindowRenderTexture();

/** For a transition that cannot build its picture: swaps the scenes and finishes at once, so it
 *  never stays up with touches off. */
void finishWithoutSnapshot(CCTransitionScene* transition, const char* className);

NS_CC_END

#endif
