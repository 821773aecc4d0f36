#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_IANIMATABLE_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_IANIMATABLE_H

#include "extensions/BoneKit/core/Object.h"

namespace boneKit {

/** Something advanced by a passed time once per frame. */
class IAnimatable : public Object
{
public:
    virtual void advanceTime(float passedTime) = 0;
};

}  // namespace boneKit

#endif
