#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_XMLDATAPARSER_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_XMLDATAPARSER_H

#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/ArmatureData.h"
#include "extensions/BoneKit/objects/BoneData.h"
#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/DisplayData.h"
#include "extensions/BoneKit/objects/Frame.h"
#include "extensions/BoneKit/objects/Point.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/objects/SkinData.h"
#include "extensions/BoneKit/objects/SlotData.h"
#include "extensions/BoneKit/objects/TextureAtlasData.h"
#include "extensions/BoneKit/objects/Timeline.h"
#include "extensions/BoneKit/objects/TransformFrame.h"
#include "extensions/BoneKit/objects/TransformTimeline.h"

namespace tinyxml2 {
class XMLElement;
}

namespace boneKit {

/** Builds the data model from parsed skeleton and texture-atlas documents. Holds no state.
 *
 *  Refused documents throw std::invalid_argument before anything is allocated: a skeleton
 *  of another data version ("Nonsupport version!"), a frame rate of 0, absent or unreadable
 *  ("Invalid frameRate"), a skeleton or atlas root without "name", an atlas without
 *  "imagePath". Other absent names read as empty, absent numbers as 0. */
class XMLDataParser
{
public:
    typedef Frame* (*FrameParser)(const tinyxml2::XMLElement* frameXML, unsigned int frameRate);

    /** A new SkeletonData, owned by the caller. */
    SkeletonData* parseSkeletonData(const tinyxml2::XMLElement* rootElement);
    /** A new TextureAtlasData, owned by the caller; rectangles are divided by the scale. */
    TextureAtlasData* parseTextureAtlasData(const tinyxml2::XMLElement* rootElement, float scale);

    static ArmatureData* parseArmatureData(const tinyxml2::XMLElement* armatureXML, SkeletonData* data,
                                           unsigned int frameRate);
    static BoneData* parseBoneData(const tinyxml2::XMLElement* boneXML);
    static SkinData* parseSkinData(const tinyxml2::XMLElement* skinXML, SkeletonData* data);
    static SlotData* parseSlotData(const tinyxml2::XMLElement* slotXML, SkeletonData* data);
    static DisplayData* parseDisplayData(const tinyxml2::XMLElement* displayXML, SkeletonData* data);
    static AnimationData* parseAnimationData(const tinyxml2::XMLElement* animationXML, ArmatureData* armatureData,
                                             unsigned int frameRate);
    static TransformTimeline* parseTransformTimeline(const tinyxml2::XMLElement* timelineXML, float duration,
                                                     unsigned int frameRate);
    /** Reads the "frame" children into the timeline; the last frame is stretched (or cut) to
     *  end at the timeline's end. */
    static void parseTimeline(const tinyxml2::XMLElement* timelineXML, Timeline* timeline, FrameParser frameParser,
                              unsigned int frameRate);
    static Frame* parseMainFrame(const tinyxml2::XMLElement* frameXML, unsigned int frameRate);
    static Frame* parseTransformFrame(const tinyxml2::XMLElement* frameXML, unsigned int frameRate);
    static void parseFrame(const tinyxml2::XMLElement* frameXML, Frame* frame, unsigned int frameRate);
    /** Fills what it is given from the element; nothing when the element is absent. */
    static void parseTransform(const tinyxml2::XMLElement* transformXML, DBTransform* transform, Point* pivot);
};

}  // namespace boneKit

#endif
