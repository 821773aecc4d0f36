#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_ARMATURENODEFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_ARMATURE_ARMATURENODEFIXTURE_H

#include <string>
#include <vector>

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/DirectorFixture.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace test {

/** One bone of an armature registered in code. */
struct BoneSpec
{
    std::string name;
    std::string parent;
    float x = 0, y = 0;
    /** Sprite display names; a name starting with "@" is an armature display of that name. */
    std::vector<std::string> displays;
    /** The display shown by the first movement's first frame; none without a track. */
    int firstFrameDisplay = 0;
    bool hasTrack = true;
    int z = 0;
};

/** A director on a headless surface, with armature records registered in code and sprite
 *  frames cut from small solid textures. */
class ArmatureNodeFixture : public DirectorFixture
{
protected:
    ArmatureNodeFixture() : DirectorFixture(128, 64) {}

    void TearDown() override
    {
        extension::CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::TearDown();
    }

    static extension::CCArmatureDataManager* manager()
    {
        return extension::CCArmatureDataManager::sharedArmatureDataManager();
    }

    /** Registers the armature and its animation (one movement "idle") under the name. */
    static void registerArmature(const std::string& name, const std::vector<BoneSpec>& bones, float version = 0.1f)
    {
        using namespace extension;
        CCArmatureData* armature = CCArmatureData::create();
        armature->name = name;
        armature->dataVersion = version;
        CCAnimationData* animation = CCAnimationData::create();
        animation->name = name;
        CCMovementData* movement = new CCMovementData();
        movement->name = "idle";
        for (const BoneSpec& spec : bones)
        {
            CCBoneData* bone = new CCBoneData();
            bone->init();
            bone->name = spec.name;
            bone->parentName = spec.parent;
            bone->x = spec.x;
            bone->y = spec.y;
            bone->zOrder = spec.z;
            for (const std::string& display : spec.displays)
            {
                CCDisplayData* data = nullptr;
                if (!display.empty() && display[0] == '@')
                    data = CCArmatureDisplayData::create();
                else
                    data = CCSpriteDisplayData::create();
                data->displayName = display[0] == '@' ? display.substr(1) : display;
                bone->addDisplayData(data);
            }
            armature->addBoneData(bone);
            bone->release();
            if (spec.hasTrack)
            {
                CCMovementBoneData* track = new CCMovementBoneData();
                track->init();
                track->name = spec.name;
                CCFrameData* frame = new CCFrameData();
                frame->displayIndex = spec.firstFrameDisplay;
                track->addFrameData(frame);
                frame->release();
                movement->addMovementBoneData(track);
                track->release();
            }
        }
        animation->addMovement(movement);
        movement->release();
        manager()->addArmatureData(name.c_str(), armature);
        manager()->addAnimationData(name.c_str(), animation);
    }

    /** A w x h texture of one colour (0xRRGGBBAA). */
    static CCTexture2D* solidTexture(int w, int h, unsigned int rgba)
    {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < w * h; i++)
        {
            bytes.push_back((rgba >> 24) & 0xFF);
            bytes.push_back((rgba >> 16) & 0xFF);
            bytes.push_back((rgba >> 8) & 0xFF);
            bytes.push_back(rgba & 0xFF);
        }
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(bytes.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize(w, h));
        t->autorelease();
        return t;
    }

    /** Adds a sprite frame of the whole texture under the name. */
    static void addFrame(const char* name, CCTexture2D* texture)
    {
        const CCSize& size = texture->getContentSize();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height)), name);
    }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

}  // namespace test
}  // namespace lantern

#endif
