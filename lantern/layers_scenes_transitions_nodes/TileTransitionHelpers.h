#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_TILETRANSITIONHELPERS_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_TILETRANSITIONHELPERS_H

#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

class CCActionInterval;
class CCNode;
class CCTransitionScene;

/** The tile grid of the tile transitions: 12 rows and as many columns as keep the tiles about
 *  square on the window, each side at least 1. */
CCSize ccTileTransitionGridSize();

/** Runs effect on runner, then the transition's finish, then switches the runner's grid off.
 *  Without an effect the transition finishes at once. */
void ccRunTransitionEffect(CCTransitionScene* transition, CCNode* runner, CCActionInterval* effect);

NS_CC_END

#endif
