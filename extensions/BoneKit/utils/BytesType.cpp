/*
 * Defines the data-kind strings once; static initialisers in other translation units must not rely
 * on them being constructed yet.
 */
#include "extensions/BoneKit/utils/BytesType.h"

namespace boneKit {

const std::string BytesType::SWF = "swf";
const std::string BytesType::PNG = "png";
const std::string BytesType::JPG = "jpg";
const std::string BytesType::ATF = "atf";
const std::string BytesType::ZIP = "zip";
const std::string BytesType::BLANK = "";

}  // namespace boneKit
