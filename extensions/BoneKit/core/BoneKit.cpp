/*
 * Defines the runtime's version strings, one definition for the whole program.
 */
#include "extensions/BoneKit/core/BoneKit.h"

namespace boneKit {

const std::string BoneKit::DATA_VERSION = "2.3";
const std::string BoneKit::VERSION = "2.4.1";

}  // namespace boneKit
