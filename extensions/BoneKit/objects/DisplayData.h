#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_DISPLAYDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_DISPLAYDATA_H

#include <string>

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/objects/Point.h"

namespace boneKit {

/** One display a slot can show: an image (sub-texture) or a nested armature. */
class DisplayData
{
public:
    static const std::string IMAGE;
    static const std::string ARMATURE;

    /** The sub-texture name of an image, the armature name of a nested armature. */
    std::string name;
    /** IMAGE or ARMATURE, as the document gives it. */
    std::string type;
    /** Relative to the slot's bone. */
    DBTransform transform;
    Point pivot;

    void dispose() {}
};

}  // namespace boneKit

#endif
