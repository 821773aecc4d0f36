// Skeleton and texture-atlas XML through the BoneKit reader: the same bytes are read as both
// documents, and every timeline read is sampled at its frames' positions.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <tinyxml2.h>

#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "extensions/BoneKit/utils/DBDataUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS ||
        !document.RootElement())
    {
        return 0;
    }
    boneKit::XMLDataParser parser;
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
                        boneKit::DBDataUtil::getTimelineTransform(entry.second, frame->position, sample);
                    }
                }
            }
        }
        delete skeleton;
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
