/*
 * Gives code that handles skeleton and texture-atlas documents one shared spelling for each
 * element and attribute name, and a factor for turning degrees into radians. The names are static
 * std::string members, declared here without a value, so each needs exactly one definition in a
 * source file. Being objects built at program start, they may not be constructed yet when a static
 * initialiser of another source file reads them. The factor is a compile-time constant taken from
 * TransformUtil::PI, so it has no such order to keep.
 */
#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_CONSTVALUES_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_CONSTVALUES_H

#include <string>

#include "extensions/BoneKit/utils/TransformUtil.h"

namespace boneKit {

/** Element and attribute names of the skeleton and texture-atlas documents. */
class ConstValues
{
public:
    // Elements
    static const std::string BONE_KIT;
    static const std::string ARMATURE;
    static const std::string SKIN;
    static const std::string BONE;
    static const std::string SLOT;
    static const std::string DISPLAY;
    static const std::string ANIMATION;
    static const std::string TIMELINE;
    static const std::string FRAME;
    static const std::string TRANSFORM;
    static const std::string COLOR_TRANSFORM;
    static const std::string TEXTURE_ATLAS;
    static const std::string SUB_TEXTURE;

    // Attributes
    static const std::string A_VERSION;
    // The A_ prefix keeps the attribute constants apart from the element constants above, so the
    // two groups cannot clash.
    static const std::string A_IMAGE_PATH;
    static const std::string A_FRAME_RATE;
    static const std::string A_NAME;
    static const std::string A_PARENT;
    static const std::string A_LENGTH;
    static const std::string A_TYPE;
    static const std::string A_FADE_IN_TIME;
    static const std::string A_DURATION;
    static const std::string A_SCALE;
    static const std::string A_OFFSET;
    static const std::string A_LOOP;
    static const std::string A_EVENT;
    static const std::string A_SOUND;
    static const std::string A_ACTION;
    static const std::string A_HIDE;
    static const std::string A_TWEEN_EASING;
    static const std::string A_TWEEN_ROTATE;
    static const std::string A_DISPLAY_INDEX;
    static const std::string A_Z_ORDER;
    static const std::string A_BLENDMODE;
    static const std::string A_WIDTH;
    static const std::string A_HEIGHT;
    static const std::string A_SCALE_MODE;
    static const std::string A_FIXED_ROTATION;
    static const std::string A_X;
    static const std::string A_Y;
    static const std::string A_SKEW_X;
    static const std::string A_SKEW_Y;
    static const std::string A_SCALE_X;
    static const std::string A_SCALE_Y;
    static const std::string A_PIVOT_X;
    static const std::string A_PIVOT_Y;
    // An offset and a multiplier are named for each of the four channels: alpha, red, green and
    // blue.
    static const std::string A_ALPHA_OFFSET;
    static const std::string A_RED_OFFSET;
    static const std::string A_GREEN_OFFSET;
    static const std::string A_BLUE_OFFSET;
    static const std::string A_ALPHA_MULTIPLIER;
    static const std::string A_RED_MULTIPLIER;
    static const std::string A_GREEN_MULTIPLIER;
    static const std::string A_BLUE_MULTIPLIER;

    /** Degrees to radians, in single precision. */
    static constexpr float ANGLE_TO_RADIAN = TransformUtil::PI / 180.0f;
};

}  // namespace boneKit

#endif
