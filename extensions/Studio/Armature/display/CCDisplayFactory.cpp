/*
 * Turns display data into the node a bone shows, and keeps that node in step with the bone. The
 * add functions give the decorative display its own copy of the data and then call the matching
 * create function, while createDisplay() builds from data that is already there. updateDisplay()
 * then passes the bone's state to the node according to its type, and moves the collider detector
 * when the bone is dirty. Types other than sprite, armature and particle get no node here.
 */
#include "extensions/Studio/Armature/display/CCDisplayFactory.h"

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/datas/CCArmatureDisplayData.h"
#include "extensions/Studio/Armature/datas/CCParticleDisplayData.h"
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"
#include "extensions/Studio/Armature/datas/CCTextureData.h"
#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {
// The display name up to its last ".".
std::string stem(const std::string& name)
{
    // Only the last dot counts: "arm.left.png" gives "arm.left", "arm" stays whole, and ".png"
    // gives an empty name.
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

void CCDisplayFactory::addDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData)
{
    if (!displayData)
        return;
    switch (displayData->displayType)
    {
    case DISPLAY_TYPE_SPRITE: addSpriteDisplay(bone, decoDisplay, displayData); break;
    case DISPLAY_TYPE_ARMATURE: addArmatureDisplay(bone, decoDisplay, displayData); break;
    case DISPLAY_TYPE_PARTICLE: addParticleDisplay(bone, decoDisplay, displayData); break;
    default: break;
    }
}

void CCDisplayFactory::createDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay)
{
    // Unlike addDisplay(), this makes no copy, so the decorative display must already carry its
    // data.
    CCDisplayData* displayData = decoDisplay->getDisplayData();
    if (!displayData)
        return;
    switch (displayData->displayType)
    {
    case DISPLAY_TYPE_SPRITE: createSpriteDisplay(bone, decoDisplay); break;
    case DISPLAY_TYPE_ARMATURE: createArmatureDisplay(bone, decoDisplay); break;
    case DISPLAY_TYPE_PARTICLE: createParticleDisplay(bone, decoDisplay); break;
    default: break;
    }
}

void CCDisplayFactory::updateDisplay(CCBone* bone, float dt, bool dirty)
{
    CCNode* display = bone->getDisplayRenderNode();
    if (!display)
        return;
    switch (bone->getDisplayRenderNodeType())
    {
    case DISPLAY_TYPE_SPRITE:
        // A skin's transform is recomputed only for a dirty bone, while particles and child
        // armatures need every call because they also advance by dt.
        if (dirty)
            static_cast<CCSkin*>(display)->updateArmatureTransform();
        break;
    case DISPLAY_TYPE_PARTICLE: updateParticleDisplay(bone, display, dt); break;
    case DISPLAY_TYPE_ARMATURE: updateArmatureDisplay(bone, display, dt); break;
    default: display->setAdditionalTransform(bone->nodeToArmatureTransform()); break;
    }

    // The collider follows the display, so it stays where it is while the bone has not moved.
    if (!dirty)
        return;
    CCDecorativeDisplay* decoDisplay = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    CCColliderDetector* detector = decoDisplay ? decoDisplay->getColliderDetector() : nullptr;
    if (!detector || !bone->getArmature())
        return;
    // The detector gets the display's rotation and scale, but with the origin moved to the anchor
    // point. For an unrotated, unscaled display at translation (100, 50) with its anchor at (10,
    // 5) points, tx and ty become 110 and 55.
    CCAffineTransform t = display->nodeToParentTransform();
    CCPoint anchor = __CCPointApplyAffineTransform(display->getAnchorPointInPoints(), t);
    t.tx = anchor.x;
    t.ty = anchor.y;
    // The first argument is applied first, which takes the result from the armature's space into
    // that of the armature's parent.
    t = CCAffineTransformConcat(t, bone->getArmature()->nodeToParentTransform());
    detector->updateTransform(t);
}

void CCDisplayFactory::addSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData)
{
    // The copy keeps this display independent of the caller's record. Skin data comes along only
    // if displayData really is a CCSpriteDisplayData.
    CCSpriteDisplayData* data = CCSpriteDisplayData::create();
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createSpriteDisplay(bone, decoDisplay);
}

void CCDisplayFactory::createSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay)
{
    CCSpriteDisplayData* data = dynamic_cast<CCSpriteDisplayData*>(decoDisplay->getDisplayData());
    if (!data)
        return;
    std::string name = stem(data->displayName);
    // Frames are looked up with a .png ending whatever the display name ends in, so "head" and
    // "head.psd" both ask for "head.png". An empty name gives a skin without a frame.
    CCSkin* skin = name.empty() ? CCSkin::create() : CCSkin::createWithSpriteFrameName((name + ".png").c_str());
    // This is set even when null, so that a failed creation does not leave an earlier node in
    // place.
    decoDisplay->setDisplay(skin);
    if (!skin)
        return;
    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, data->displayName.c_str(), skin);
    CCArmature* armature = bone->getArmature();
    if (armature && armature->getArmatureData())
    {
        // From data version 0.3 on, each sprite display has its own skin transform. For older data
        // the bone's rest pose serves instead.
        if (armature->getArmatureData()->dataVersion >= 0.3f)
            skin->setSkinData(data->skinData);
        else
            skin->setSkinData(*bone->getBoneData());
    }
}

void CCDisplayFactory::initSpriteDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, const char* displayName, CCSkin* skin)
{
    std::string name = stem(displayName ? displayName : "");
    // Texture data is looked up by the name without its ending. When there is none, the skin keeps
    // its anchor point and gets no detector.
    CCTextureData* textureData = CCArmatureDataManager::sharedArmatureDataManager()->getTextureData(name.c_str());
    if (!textureData)
        return;
    skin->setAnchorPoint(CCPoint(textureData->pivotX, textureData->pivotY));
    if (textureData->contourDataList.count() > 0)
    {
        CCColliderDetector* detector = CCColliderDetector::create(bone);
        detector->addContourDataList(&textureData->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void CCDisplayFactory::addArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData)
{
    CCArmatureDisplayData* data = CCArmatureDisplayData::create();
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createArmatureDisplay(bone, decoDisplay);
}

void CCDisplayFactory::createArmatureDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay)
{
    // Display data must be present here: createDisplay() checks for it, and addArmatureDisplay()
    // sets it just before the call.
    const std::string& name = decoDisplay->getDisplayData()->displayName;
    // Building an armature also builds the displays of its bones, so one that shows itself would
    // come back here without end.
    if (CCArmature::isBeingBuilt(name))
    {
        CCLOG("CCDisplayFactory: armature %s shows itself through its bones; the display is left empty", name.c_str());
        decoDisplay->setDisplay(nullptr);
        return;
    }
    decoDisplay->setDisplay(CCArmature::create(name.c_str(), bone));
}

void CCDisplayFactory::updateArmatureDisplay(CCBone*, CCNode* display, float dt)
{
    if (!display)
        return;
    display->sortAllChildren();
    display->update(dt);
}

void CCDisplayFactory::addParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay, CCDisplayData* displayData)
{
    CCParticleDisplayData* data = CCParticleDisplayData::create();
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createParticleDisplay(bone, decoDisplay);
}

void CCDisplayFactory::createParticleDisplay(CCBone* bone, CCDecorativeDisplay* decoDisplay)
{
    // As with armatures, the display data must already be set.
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(decoDisplay->getDisplayData()->displayName.c_str());
    decoDisplay->setDisplay(system);
    if (!system)
        return;
    system->removeFromParent();
    // Setting the parent only stores the pointer and does not enter the system in the armature's
    // child list. The decorative display is what keeps the node alive.
    if (bone->getArmature())
        system->setParent(bone->getArmature());
}

void CCDisplayFactory::updateParticleDisplay(CCBone* bone, CCNode* display, float dt)
{
    CCBaseData node;
    // The bone's matrix is split into separate values, of which position and scale are passed on.
    // The skews in node are not applied to the particle system.
    CCTransformHelp::matrixToNode(bone->nodeToArmatureTransform(), node);
    display->setPosition(CCPoint(node.x, node.y));
    display->setScaleX(node.scaleX);
    display->setScaleY(node.scaleY);
    // The system is advanced from here, so its particles move on with the bone's own updates.
    display->update(dt);
}

NS_CC_EXT_END
