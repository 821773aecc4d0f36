/*
 * Defines the strings that name the two kinds of display.
 */
#include "extensions/BoneKit/objects/DisplayData.h"

namespace boneKit {

const std::string DisplayData::IMAGE = "image";
const std::string DisplayData::ARMATURE = "armature";

}  // namespace boneKit
