/*
 * Turns a parsed XML tree into the skeleton or atlas data model, working down from the root.
 * Skeleton parts are allocated, filled from attributes and child elements, and returned to the
 * caller, which adds them to its own object. Within an armature the bones and skins come first,
 * then the conversion and sorting of the bones, and last the animations, which depend on the
 * finished bones. Main frames and bone frames pass through one routine that lays them end to end.
 * On the way, lengths in frames become seconds, degrees become radians and colour percentages
 * become factors.
 */
#include "extensions/BoneKit/objects/XMLDataParser.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <tinyxml2.h>

#include "extensions/BoneKit/core/BoneKit.h"
#include "extensions/BoneKit/objects/ColorTransform.h"
#include "extensions/BoneKit/utils/ConstValues.h"
#include "extensions/BoneKit/utils/DBDataUtil.h"

using tinyxml2::XMLElement;

namespace boneKit {

namespace {

/** Text of an attribute, or empty when it is absent. */
std::string readString(const XMLElement* element, const std::string& name)
{
    const char* text = element->Attribute(name.c_str());
    return text ? std::string(text) : std::string();
}

/** Sets the field only when the attribute is present. */
void readOptionalString(const XMLElement* element, const std::string& name, std::string& field)
{
    if (const char* text = element->Attribute(name.c_str()))
    {
        field = text;
    }
}

int readInt(const XMLElement* element, const std::string& name)
{
    return element->IntAttribute(name.c_str(), 0);
}

double readNumber(const XMLElement* element, const std::string& name)
{
    return element->DoubleAttribute(name.c_str(), 0.0);
}

/** Truncation toward zero that saturates at the int range; NaN gives 0. */
int truncateToInt(double value)
{
    // NaN is the one value unequal to itself. It goes first because the comparisons below are
    // false for it and the cast would be undefined.
    if (!(value == value))
    {
        return 0;
    }
    // Casting a double outside the int range is undefined, so both ends are caught first; 50.5
    // passes through and becomes 50, -50.5 becomes -50.
    if (value >= static_cast<double>(INT_MAX))
    {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN))
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

/** Frames to seconds. */
float readDuration(const XMLElement* element, unsigned int frameRate)
{
    // 12 frames at a rate of 24 give 0.5 s. The division needs a non-zero rate, which
    // parseSkeletonData checks before passing it on.
    return static_cast<float>(readNumber(element, ConstValues::A_DURATION)) / static_cast<float>(frameRate);
}

float readDegrees(const XMLElement* element, const std::string& name)
{
    return static_cast<float>(readNumber(element, name)) * ConstValues::ANGLE_TO_RADIAN;
}

float readPercent(const XMLElement* element, const std::string& name)
{
    // A written 50 becomes 0.5.
    return static_cast<float>(readNumber(element, name)) * 0.01f;
}

/** "NaN" gives NaN, other text a number. */
float readEasing(const char* text)
{
    if (std::strcmp(text, "NaN") == 0)
    {
        return NaN;
    }
    double value = 0;
    tinyxml2::XMLUtil::ToDouble(text, &value);
    return static_cast<float>(value);
}

// False for an absent or empty attribute and for exactly "0", "false" or "no"; other text counts
// as true.
bool readFlag(const char* text)
{
    return text && std::strcmp(text, "0") != 0 && std::strcmp(text, "false") != 0 && std::strcmp(text, "no") != 0 &&
           text[0] != '\0';
}

/** The standard atoi reading, clamped to the int range. */
int readAtoi(const char* text)
{
    // Stops at the first character that is no digit, so "12px" gives 12 and "px" gives 0. The
    // clamp matters where long is wider than int.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

template <typename Each>
void forEachChild(const XMLElement* parent, const std::string& name, Each each)
{
    for (const XMLElement* child = parent->FirstChildElement(name.c_str()); child;
         child = child->NextSiblingElement(name.c_str()))
    {
        each(child);
    }
}

}  // namespace

SkeletonData* XMLDataParser::parseSkeletonData(const XMLElement* rootElement)
{
    const char* version = rootElement->Attribute(ConstValues::A_VERSION.c_str());
    if (!version || BoneKit::DATA_VERSION != version)
    {
        throw std::invalid_argument("Nonsupport version!");
    }
    // Checked while still signed: -1 turned straight into unsigned would pass as a huge rate
    // instead of being refused.
    const int writtenRate = readInt(rootElement, ConstValues::A_FRAME_RATE);
    if (writtenRate <= 0)
    {
        throw std::invalid_argument("Invalid frameRate");
    }
    const unsigned int frameRate = static_cast<unsigned int>(writtenRate);
    if (!rootElement->Attribute(ConstValues::A_NAME.c_str()))
    {
        throw std::invalid_argument("Missing skeleton name");
    }

    SkeletonData* data = new SkeletonData();
    data->name = readString(rootElement, ConstValues::A_NAME);
    // The skeleton travels down with each armature because displays, several levels below,
    // register their pivots in it.
    forEachChild(rootElement, ConstValues::ARMATURE, [&](const XMLElement* armatureXML) {
        data->addArmatureData(parseArmatureData(armatureXML, data, frameRate));
    });
    return data;
}

TextureAtlasData* XMLDataParser::parseTextureAtlasData(const XMLElement* rootElement, float scale)
{
    if (!rootElement->Attribute(ConstValues::A_NAME.c_str()))
    {
        throw std::invalid_argument("Missing texture atlas name");
    }
    if (!rootElement->Attribute(ConstValues::A_IMAGE_PATH.c_str()))
    {
        throw std::invalid_argument("Missing texture atlas imagePath");
    }

    TextureAtlasData* atlas = new TextureAtlasData();
    atlas->name = readString(rootElement, ConstValues::A_NAME);
    atlas->imagePath = readString(rootElement, ConstValues::A_IMAGE_PATH);
    forEachChild(rootElement, ConstValues::SUB_TEXTURE, [&](const XMLElement* subTextureXML) {
        Rectangle rect;
        // Divides as float, then truncates: x 101 at scale 2 gives 50.5, stored as 50.
        // truncateToInt also bounds quotients that a very small scale pushes past the int range.
        rect.x = truncateToInt(static_cast<float>(readInt(subTextureXML, ConstValues::A_X)) / scale);
        rect.y = truncateToInt(static_cast<float>(readInt(subTextureXML, ConstValues::A_Y)) / scale);
        rect.width = truncateToInt(static_cast<float>(readInt(subTextureXML, ConstValues::A_WIDTH)) / scale);
        rect.height = truncateToInt(static_cast<float>(readInt(subTextureXML, ConstValues::A_HEIGHT)) / scale);
        // The rectangles are kept in a map, so the last one wins when a sub-texture name repeats.
        atlas->addRect(readString(subTextureXML, ConstValues::A_NAME), rect);
    });
    return atlas;
}

ArmatureData* XMLDataParser::parseArmatureData(const XMLElement* armatureXML, SkeletonData* data,
                                               unsigned int frameRate)
{
    ArmatureData* armatureData = new ArmatureData();
    armatureData->name = readString(armatureXML, ConstValues::A_NAME);
    forEachChild(armatureXML, ConstValues::BONE, [&](const XMLElement* boneXML) {
        armatureData->addBoneData(parseBoneData(boneXML));
    });
    forEachChild(armatureXML, ConstValues::SKIN, [&](const XMLElement* skinXML) {
        armatureData->addSkinData(parseSkinData(skinXML, data));
    });
    DBDataUtil::transformArmatureData(armatureData);
    armatureData->sortBoneDataList();
    // Animations come last because their frames are converted against this armature, and the sort
    // can still clear the parent of a bone on a cycle.
    forEachChild(armatureXML, ConstValues::ANIMATION, [&](const XMLElement* animationXML) {
        armatureData->addAnimationData(parseAnimationData(animationXML, armatureData, frameRate));
    });
    return armatureData;
}

BoneData* XMLDataParser::parseBoneData(const XMLElement* boneXML)
{
    BoneData* boneData = new BoneData();
    boneData->name = readString(boneXML, ConstValues::A_NAME);
    readOptionalString(boneXML, ConstValues::A_PARENT, boneData->parent);
    boneData->length = static_cast<float>(readNumber(boneXML, ConstValues::A_LENGTH));
    // Without the attribute the default of 1 stays; text that is no number reads as 0.
    if (const char* scaleMode = boneXML->Attribute(ConstValues::A_SCALE_MODE.c_str()))
    {
        boneData->scaleMode = readAtoi(scaleMode);
    }
    boneData->fixedRotation = readFlag(boneXML->Attribute(ConstValues::A_FIXED_ROTATION.c_str()));
    // With no transform element the defaults stay, scales of 1 included; an element that lacks its
    // scale attributes gives scales of 0.
    parseTransform(boneXML->FirstChildElement(ConstValues::TRANSFORM.c_str()), &boneData->global, nullptr);
    // Starting value for the conversion in parseArmatureData; for a root bone, or one whose parent
    // is missing, it is also the final value.
    boneData->transform = boneData->global;
    return boneData;
}

SkinData* XMLDataParser::parseSkinData(const XMLElement* skinXML, SkeletonData* data)
{
    SkinData* skinData = new SkinData();
    skinData->name = readString(skinXML, ConstValues::A_NAME);
    forEachChild(skinXML, ConstValues::SLOT, [&](const XMLElement* slotXML) {
        skinData->addSlotData(parseSlotData(slotXML, data));
    });
    return skinData;
}

SlotData* XMLDataParser::parseSlotData(const XMLElement* slotXML, SkeletonData* data)
{
    SlotData* slotData = new SlotData();
    slotData->name = readString(slotXML, ConstValues::A_NAME);
    slotData->parent = readString(slotXML, ConstValues::A_PARENT);
    slotData->zOrder = static_cast<float>(readNumber(slotXML, ConstValues::A_Z_ORDER));
    readOptionalString(slotXML, ConstValues::A_BLENDMODE, slotData->blendMode);
    forEachChild(slotXML, ConstValues::DISPLAY, [&](const XMLElement* displayXML) {
        slotData->addDisplayData(parseDisplayData(displayXML, data));
    });
    return slotData;
}

DisplayData* XMLDataParser::parseDisplayData(const XMLElement* displayXML, SkeletonData* data)
{
    DisplayData* displayData = new DisplayData();
    displayData->name = readString(displayXML, ConstValues::A_NAME);
    displayData->type = readString(displayXML, ConstValues::A_TYPE);
    displayData->pivot = data->addSubTexturePivot(0, 0, displayData->name);
    parseTransform(displayXML->FirstChildElement(ConstValues::TRANSFORM.c_str()), &displayData->transform,
                   &displayData->pivot);
    return displayData;
}

AnimationData* XMLDataParser::parseAnimationData(const XMLElement* animationXML, ArmatureData* armatureData,
                                                 unsigned int frameRate)
{
    AnimationData* animationData = new AnimationData();
    animationData->name = readString(animationXML, ConstValues::A_NAME);
    animationData->frameRate = frameRate;
    animationData->loop = readInt(animationXML, ConstValues::A_LOOP);
    animationData->setFadeInTime(static_cast<float>(readNumber(animationXML, ConstValues::A_FADE_IN_TIME)));
    // Has to be set before parseTimeline, which ends the last main frame at this duration, and
    // before it is passed to each bone's timeline.
    animationData->duration = readDuration(animationXML, frameRate);
    animationData->scale = static_cast<float>(readNumber(animationXML, ConstValues::A_SCALE));
    // Without the attribute the animation overrides no key frame's easing.
    if (const char* easing = animationXML->Attribute(ConstValues::A_TWEEN_EASING.c_str()))
    {
        animationData->tweenEasing = readEasing(easing);
    }

    // The animation is itself a timeline: its own frame children become plain Frames, while the
    // bones' TransformFrames live in the timelines read below.
    parseTimeline(animationXML, animationData, parseMainFrame, frameRate);

    forEachChild(animationXML, ConstValues::TIMELINE, [&](const XMLElement* timelineXML) {
        TransformTimeline* timeline = parseTransformTimeline(timelineXML, animationData->duration, frameRate);
        animationData->addTimeline(timeline, readString(timelineXML, ConstValues::A_NAME));
    });

    // Waits until each written timeline is added, since HIDE_TIMELINE stands in for bones the
    // animation does not move.
    DBDataUtil::addHideTimeline(animationData, armatureData);
    DBDataUtil::transformAnimationData(animationData, armatureData);
    return animationData;
}

TransformTimeline* XMLDataParser::parseTransformTimeline(const XMLElement* timelineXML, float duration,
                                                         unsigned int frameRate)
{
    TransformTimeline* timeline = new TransformTimeline();
    // Takes the animation's length rather than one of its own; parseTimeline needs it to size the
    // last frame.
    timeline->duration = duration;
    parseTimeline(timelineXML, timeline, parseTransformFrame, frameRate);
    timeline->scale = static_cast<float>(readNumber(timelineXML, ConstValues::A_SCALE));
    timeline->offset = static_cast<float>(readNumber(timelineXML, ConstValues::A_OFFSET));
    return timeline;
}

// Lays the frames end to end: each position is the sum of the durations before it. With a 1 s
// timeline at rate 24 and three frames of 6, the positions are 0, 0.25 and 0.5, and the last
// frame's duration becomes 1 - 0.5 = 0.5 instead of 0.25.
void XMLDataParser::parseTimeline(const XMLElement* timelineXML, Timeline* timeline, FrameParser frameParser,
                                  unsigned int frameRate)
{
    float position = 0;
    // Declared outside the lambda and captured by reference, so after the loop it still points at
    // the last frame; null means there were none and nothing is adjusted.
    Frame* frame = nullptr;
    forEachChild(timelineXML, ConstValues::FRAME, [&](const XMLElement* frameXML) {
        frame = frameParser(frameXML, frameRate);
        frame->position = position;
        timeline->addFrame(frame);
        position += frame->duration;
    });
    if (frame)
    {
        frame->duration = timeline->duration - frame->position;
    }
}

Frame* XMLDataParser::parseMainFrame(const XMLElement* frameXML, unsigned int frameRate)
{
    Frame* frame = new Frame();
    parseFrame(frameXML, frame, frameRate);
    return frame;
}

Frame* XMLDataParser::parseTransformFrame(const XMLElement* frameXML, unsigned int frameRate)
{
    TransformFrame* frame = new TransformFrame();
    parseFrame(frameXML, frame, frameRate);

    // Only 1 hides; an absent attribute reads as 0 and leaves the frame visible.
    frame->visible = readInt(frameXML, ConstValues::A_HIDE) != 1;
    const char* easing = frameXML->Attribute(ConstValues::A_TWEEN_EASING.c_str());
    // Absent means 0, a linear tween; holding until the next frame has to be written as "NaN".
    frame->tweenEasing = easing ? readEasing(easing) : 0;
    frame->tweenRotate = truncateToInt(static_cast<float>(readNumber(frameXML, ConstValues::A_TWEEN_ROTATE)));
    frame->displayIndex = truncateToInt(static_cast<float>(readNumber(frameXML, ConstValues::A_DISPLAY_INDEX)));
    // Replaces the NaN default in all cases: an absent attribute gives 0.
    frame->zOrder = static_cast<float>(readNumber(frameXML, ConstValues::A_Z_ORDER));

    parseTransform(frameXML->FirstChildElement(ConstValues::TRANSFORM.c_str()), &frame->global, &frame->pivot);
    // Starts as a copy of the armature-space value; transformAnimationData runs on the animation
    // once all its timelines are read.
    frame->transform = frame->global;

    // No element leaves color null. Once the element exists, a multiplier it omits reads as 0, not
    // as the 1 that keeps a channel.
    if (const XMLElement* colorXML = frameXML->FirstChildElement(ConstValues::COLOR_TRANSFORM.c_str()))
    {
        ColorTransform* color = new ColorTransform();
        color->alphaOffset = static_cast<float>(readNumber(colorXML, ConstValues::A_ALPHA_OFFSET));
        color->redOffset = static_cast<float>(readNumber(colorXML, ConstValues::A_RED_OFFSET));
        color->greenOffset = static_cast<float>(readNumber(colorXML, ConstValues::A_GREEN_OFFSET));
        color->blueOffset = static_cast<float>(readNumber(colorXML, ConstValues::A_BLUE_OFFSET));
        color->alphaMultiplier = readPercent(colorXML, ConstValues::A_ALPHA_MULTIPLIER);
        color->redMultiplier = readPercent(colorXML, ConstValues::A_RED_MULTIPLIER);
        color->greenMultiplier = readPercent(colorXML, ConstValues::A_GREEN_MULTIPLIER);
        color->blueMultiplier = readPercent(colorXML, ConstValues::A_BLUE_MULTIPLIER);
        frame->color = color;
    }
    return frame;
}

// Leaves position alone, since only parseTimeline knows the sum of the earlier durations.
void XMLDataParser::parseFrame(const XMLElement* frameXML, Frame* frame, unsigned int frameRate)
{
    frame->duration = readDuration(frameXML, frameRate);
    readOptionalString(frameXML, ConstValues::A_ACTION, frame->action);
    readOptionalString(frameXML, ConstValues::A_EVENT, frame->event);
    readOptionalString(frameXML, ConstValues::A_SOUND, frame->sound);
}

// Callers pass null for a part they don't want, as parseBoneData does with the pivot. An absent
// element writes nothing, so values set earlier survive; a present one overwrites each field, with
// 0 for absent attributes.
void XMLDataParser::parseTransform(const XMLElement* transformXML, DBTransform* transform, Point* pivot)
{
    if (!transformXML)
    {
        return;
    }
    if (transform)
    {
        transform->x = static_cast<float>(readNumber(transformXML, ConstValues::A_X));
        transform->y = static_cast<float>(readNumber(transformXML, ConstValues::A_Y));
        transform->skewX = readDegrees(transformXML, ConstValues::A_SKEW_X);
        transform->skewY = readDegrees(transformXML, ConstValues::A_SKEW_Y);
        transform->scaleX = static_cast<float>(readNumber(transformXML, ConstValues::A_SCALE_X));
        transform->scaleY = static_cast<float>(readNumber(transformXML, ConstValues::A_SCALE_Y));
    }
    if (pivot)
    {
        pivot->x = static_cast<float>(readNumber(transformXML, ConstValues::A_PIVOT_X));
        pivot->y = static_cast<float>(readNumber(transformXML, ConstValues::A_PIVOT_Y));
    }
}

}  // namespace boneKit
