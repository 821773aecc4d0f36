/*
 * Static functions that turn display data into the display held by a CCDecorativeDisplay, and
 * update a bone's display over time. Beside the general add, create and update there are variants
 * for sprites, armatures and particles. The class declares no state: each call gets its bone, and
 * CCDisplayManager calls createDisplay while building its list and addDisplay when data comes
 * later.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDISPLAYFACTORY_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDISPLAYFACTORY_H

#include "base_nodes/CCNode.h"
#include "extensions/Studio/Armature/datas/CCDisplayData.h"

NS_CC_EXT_BEGIN

class CCBone;
class CCDecorativeDisplay;
class CCSkin;

/** Makes display nodes from display data and keeps the current one in step with its bone. */
class CCDisplayFactory
{
public:
    static void addDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData);
    static void createDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void updateDisplay(CCBone* bone, float dt, bool dirty);

    static void addSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData);
    static void createSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    /* Takes a skin that already exists: CCDisplayManager::addDisplay calls it for a skin handed in
       as a node. */
    static void initSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, const char* displayName, CCSkin* skin);

    static void addArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData);
    static void createArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(CCBone* bone, CCNode* display, float dt);

    static void addParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData);
    static void createParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay);
    static void updateParticleDisplay(CCBone* bone, CCNode* display, float dt);
};

NS_CC_EXT_END

#endif
