/*
 * Defines the shared names used for skeleton and atlas data, so that code refers to a constant and
 * not to a repeated literal. The plain constants come first, those starting with A_ after them. No
 * two constants hold the same text. Changing a value changes which text is matched or written
 * wherever the constant is used, so it has to stay in step with existing data files.
 */
#include "extensions/BoneKit/utils/ConstValues.h"

namespace boneKit {

const std::string ConstValues::BONE_KIT = "boneKit";
const std::string ConstValues::ARMATURE = "armature";
const std::string ConstValues::SKIN = "skin";
const std::string ConstValues::BONE = "bone";
const std::string ConstValues::SLOT = "slot";
const std::string ConstValues::DISPLAY = "display";
const std::string ConstValues::ANIMATION = "animation";
const std::string ConstValues::TIMELINE = "timeline";
const std::string ConstValues::FRAME = "frame";
const std::string ConstValues::TRANSFORM = "transform";
const std::string ConstValues::COLOR_TRANSFORM = "colorTransform";
// This value and the next start with a capital, unlike the others here; string comparison is
// case-sensitive, so the spelling must stay exact.
const std::string ConstValues::TEXTURE_ATLAS = "TextureAtlas";
const std::string ConstValues::SUB_TEXTURE = "SubTexture";
const std::string ConstValues::A_VERSION = "version";
const std::string ConstValues::A_IMAGE_PATH = "imagePath";
const std::string ConstValues::A_FRAME_RATE = "frameRate";
const std::string ConstValues::A_NAME = "name";
const std::string ConstValues::A_PARENT = "parent";
const std::string ConstValues::A_LENGTH = "length";
const std::string ConstValues::A_TYPE = "type";
const std::string ConstValues::A_FADE_IN_TIME = "fadeInTime";
const std::string ConstValues::A_DURATION = "duration";
const std::string ConstValues::A_SCALE = "scale";
const std::string ConstValues::A_OFFSET = "offset";
const std::string ConstValues::A_LOOP = "loop";
const std::string ConstValues::A_EVENT = "event";
const std::string ConstValues::A_SOUND = "sound";
const std::string ConstValues::A_ACTION = "action";
const std::string ConstValues::A_HIDE = "hide";
const std::string ConstValues::A_TWEEN_EASING = "tweenEasing";
const std::string ConstValues::A_TWEEN_ROTATE = "tweenRotate";
const std::string ConstValues::A_DISPLAY_INDEX = "displayIndex";
// The text is just "z", so it cannot be worked out from the constant's name.
const std::string ConstValues::A_Z_ORDER = "z";
const std::string ConstValues::A_BLENDMODE = "blendMode";
const std::string ConstValues::A_WIDTH = "width";
const std::string ConstValues::A_HEIGHT = "height";
const std::string ConstValues::A_SCALE_MODE = "scaleMode";
const std::string ConstValues::A_FIXED_ROTATION = "fixedRotation";
const std::string ConstValues::A_X = "x";
const std::string ConstValues::A_Y = "y";
// From here the texts are shortened: skew is "skX", scale "scX" and pivot "pX". A_SCALE_X is
// therefore distinct from A_SCALE, whose text is the full word "scale".
const std::string ConstValues::A_SKEW_X = "skX";
const std::string ConstValues::A_SKEW_Y = "skY";
const std::string ConstValues::A_SCALE_X = "scX";
const std::string ConstValues::A_SCALE_Y = "scY";
const std::string ConstValues::A_PIVOT_X = "pX";
const std::string ConstValues::A_PIVOT_Y = "pY";
// The eight colour names pair a channel letter with O for offset or M for multiplier: "aO" is the
// alpha offset, "aM" the alpha multiplier.
const std::string ConstValues::A_ALPHA_OFFSET = "aO";
const std::string ConstValues::A_RED_OFFSET = "rO";
const std::string ConstValues::A_GREEN_OFFSET = "gO";
const std::string ConstValues::A_BLUE_OFFSET = "bO";
const std::string ConstValues::A_ALPHA_MULTIPLIER = "aM";
const std::string ConstValues::A_RED_MULTIPLIER = "rM";
const std::string ConstValues::A_GREEN_MULTIPLIER = "gM";
const std::string ConstValues::A_BLUE_MULTIPLIER = "bM";

}  // namespace boneKit
