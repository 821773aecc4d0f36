#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCDATAREADERHELPER_DECODING_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCDATAREADERHELPER_DECODING_H

// What the XML, JSON and binary readers of CCDataReaderHelper share: the keys of the records and
// the decoding steps common to the forms.

#include <string>

#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

NS_CC_EXT_BEGIN

namespace dataReader {

// Keys of the three forms.
const char* const VERSION = "version";
const char* const ARMATURES = "armatures";
const char* const ARMATURE = "armature";
const char* const BONE = "b";
const char* const DISPLAY = "d";
const char* const ANIMATIONS = "animations";
const char* const ANIMATION = "animation";
const char* const MOVEMENT = "mov";
const char* const FRAME = "f";
const char* const TEXTURE_ATLAS = "TextureAtlas";
const char* const SUB_TEXTURE = "SubTexture";
const char* const CONTOUR = "con";
const char* const CONTOUR_VERTEX = "con_vt";
const char* const A_NAME = "name";
const char* const A_PARENT = "parent";
const char* const A_X = "x";
const char* const A_Y = "y";
const char* const A_Z = "z";
const char* const A_SCALE_X = "cX";
const char* const A_SCALE_Y = "cY";
const char* const A_SKEW_X = "kX";
const char* const A_SKEW_Y = "kY";
const char* const A_ALPHA = "a";
const char* const A_RED = "r";
const char* const A_GREEN = "g";
const char* const A_BLUE = "b";
const char* const A_DURATION = "dr";
const char* const A_DURATION_TO = "to";
const char* const A_DURATION_TWEEN = "drTW";
const char* const A_LOOP = "lp";
const char* const A_TWEEN_EASING = "twE";
const char* const A_MOVEMENT_SCALE = "sc";
const char* const A_MOVEMENT_DELAY = "dl";
const char* const A_DISPLAY_INDEX = "dI";
const char* const A_TWEEN_FRAME = "tweenFrame";
const char* const A_EVENT = "evt";
const char* const A_PIVOT_X = "pX";
const char* const A_PIVOT_Y = "pY";
const char* const A_WIDTH = "width";
const char* const A_HEIGHT = "height";
const char* const A_IS_ARMATURE = "isArmature";
const char* const A_MOVEMENT = "mov";
const char* const A_SOUND = "sd";
const char* const A_SOUND_EFFECT = "sdE";
const char* const A_TWEEN_ROTATION = "twR";
const char* const A_BLEND_TYPE = "bd";
const char* const FL_NAN = "NaN";
const char* const A_LANTERN_X = "lantern_x";
const char* const A_LANTERN_Y = "lantern_y";
const char* const A_LANTERN_PIVOT_X = "lantern_pX";
const char* const A_LANTERN_PIVOT_Y = "lantern_pY";
const char* const A_COLOR_TRANSFORM = "colorTransform";
const char* const A_ALPHA_OFFSET = "aM";
const char* const A_RED_OFFSET = "rM";
const char* const A_GREEN_OFFSET = "gM";
const char* const A_BLUE_OFFSET = "bM";
const char* const CONTENT_SCALE = "content_scale";
const char* const ARMATURE_DATA = "armature_data";
const char* const ANIMATION_DATA = "animation_data";
const char* const TEXTURE_DATA = "texture_data";
const char* const CONFIG_FILE_PATH = "config_file_path";
const char* const BONE_DATA = "bone_data";
const char* const DISPLAY_DATA = "display_data";
const char* const SKIN_DATA = "skin_data";
const char* const MOVEMENT_DATA = "mov_data";
const char* const MOVEMENT_BONE_DATA = "mov_bone_data";
const char* const FRAME_DATA = "frame_data";
const char* const CONTOUR_DATA = "contour_data";
const char* const VERTEX_POINT = "vertex";
const char* const COLOR_INFO = "color";
const char* const A_DISPLAY_TYPE = "displayType";
const char* const A_PLIST = "plist";
const char* const A_FRAME_INDEX = "fi";
const char* const A_EASING_PARAM = "twEP";
const char* const A_BLEND_SRC = "bd_src";
const char* const A_BLEND_DST = "bd_dst";

/** The integer part, clamped to the int range; NaN is 0. */
int clampToInt(double v);
/** Frame starts, rotation unwrap and closing frame by data version, then a stable sort by start. */
void arrangeFrames(CCMovementBoneData* bone, float dataVersion);
/** Books the sprite sheet of a path (its extension dropped) for the end of the load. */
void queueSheet(_DataInfo* dataInfo, const char* path);
/** Whether the load books sprite sheets: the request's choice, else the data manager's. */
bool autoLoadsSheets(_DataInfo* dataInfo);
/** The folder the file's own paths are relative to. */
const std::string& basePathFor(_DataInfo* dataInfo);

}  // namespace dataReader

NS_CC_EXT_END

#endif
