#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

ObjectLifetime::Listener ObjectLifetime::listener = nullptr;

}  // namespace boneKit
