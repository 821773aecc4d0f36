// Skeleton and texture-atlas XML through the BoneKit reader: the same bytes are read as both
// documents, every timeline read is sampled at its frames' positions, and every armature of
// the skeleton is built and played for a few steps.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <stdexcept>

#include <tinyxml2.h>

#include "extensions/BoneKit/IDisplayBridge.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/factories/BaseFactory.h"
#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "extensions/BoneKit/utils/DBDataUtil.h"

namespace {

// Lets slots run without a renderer: it remembers the display it is given and hands it back, and
// ignores transforms, colours and blend modes.
class NullBridge : public boneKit::IDisplayBridge
{
public:
    boneKit::Object* display = nullptr;
    bool getVisible() override { return true; }
    void setVisible(bool) override {}
    boneKit::Object* getDisplay() override { return display; }
    void setDisplay(boneKit::Object* value) override { display = value; }
    void dispose() override {}
    void updateTransform(boneKit::Matrix&, boneKit::DBTransform&) override {}
    void updateColor(float, float, float, float, float, float, float, float) override {}
    void updateBlendMode(const std::string&) override {}
    void addDisplay(boneKit::Object*, int) override {}
    void removeDisplay() override {}
};

// Supplies the plain objects an armature is built from. The loaders do nothing because the
// skeleton arrives already parsed through addSkeletonData(), and displays ignore the atlas, so
// none has to be registered.
class FuzzFactory : public boneKit::BaseFactory
{
public:
    void loadSkeletonFile(const std::string&, const std::string&) override {}
    void loadTextureAtlasFile(const std::string&, const std::string&) override {}
    boneKit::Armature* generateArmature() override { return new boneKit::Armature(new boneKit::Object()); }
    boneKit::Slot* generateSlot() override { return new boneKit::Slot(new NullBridge()); }
    boneKit::Object* generateDisplay(boneKit::ITextureAtlas*, const std::string&, float, float) override
    {
        return new boneKit::Object();
    }
};

/** Builds every armature of the skeleton (which the factory takes over) and plays each clip. */
void buildAndPlay(boneKit::SkeletonData* skeleton)
{
    FuzzFactory factory;
    // Names are copied out first, so the loop below does not lean on skeleton data that by then
    // belongs to the factory.
    std::vector<std::string> names;
    for (boneKit::ArmatureData* armature : skeleton->armatureDataList)
    {
        names.push_back(armature->name);
    }
    const std::string skeletonName = skeleton->name;
    if (skeletonName.empty())
    {
        // The factory has not taken this skeleton, so it is freed here; on the other path it must
        // not be.
        delete skeleton;
        return;
    }
    factory.addSkeletonData(skeleton, "");
    for (const std::string& name : names)
    {
        // Destroyed at the end of each round, and so before the factory, which was declared
        // earlier and goes last.
        std::unique_ptr<boneKit::Armature> armature(factory.buildArmature(name, "", skeletonName, "", ""));
        if (!armature)
        {
            continue;
        }
        const std::vector<std::string> clips = armature->getAnimation()->getAnimationList();
        for (const std::string& clip : clips)
        {
            armature->getAnimation()->gotoAndPlay(clip);
            // Four steps of 0.4 advance each clip by 1.6 in total.
            for (int step = 0; step < 4; ++step)
            {
                armature->advanceTime(0.4f);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tinyxml2::XMLDocument document;
    // The size is passed along because the input has no terminating zero. A document without a
    // root element is dropped too, as both parsers start from the root.
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS ||
        !document.RootElement())
    {
        return 0;
    }
    boneKit::XMLDataParser parser;
    // The two readings have separate handlers, so bytes refused as a skeleton are still tried as
    // an atlas. An invalid_argument counts as a refusal of the input, not as a finding; other
    // exceptions pass through.
    try
    {
        boneKit::SkeletonData* skeleton = parser.parseSkeletonData(document.RootElement());
        boneKit::DBTransform sample;
        for (boneKit::ArmatureData* armature : skeleton->armatureDataList)
        {
            for (boneKit::AnimationData* animation : armature->animationDataList)
            {
                for (auto& entry : animation->timelines)
                {
                    for (boneKit::Frame* frame : entry.second->frameList)
                    {
                        // Sampling exactly at a frame's start exercises the boundary between
                        // neighbouring frames. The result is overwritten each time, since only the
                        // computation matters.
                        boneKit::DBDataUtil::getTimelineTransform(entry.second, frame->position, sample);
                    }
                }
            }
        }
        // Sampling comes first because this call gives the skeleton away; it must not be touched
        // afterwards.
        buildAndPlay(skeleton);
    }
    catch (const std::invalid_argument&)
    {
    }
    try
    {
        delete parser.parseTextureAtlasData(document.RootElement(), 1);
    }
    catch (const std::invalid_argument&)
    {
    }
    return 0;
}
