#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_BONEDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_BONEDATA_H

#include <cstdint>
#include <string>

#include "extensions/BoneKit/objects/DBTransform.h"

namespace boneKit {

class BoneData
{
public:
    std::string name;
    /** The parent bone's name; empty for a root bone. */
    std::string parent;
    float length = 0;
    /** As written in the document (armature space). */
    DBTransform global;
    /** Relative to the parent bone; equal to global for a root bone or a missing parent. */
    DBTransform transform;
    int32_t scaleMode = 1;
    bool fixedRotation = false;

    void dispose() {}
};

}  // namespace boneKit

#endif
