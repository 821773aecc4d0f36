#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECT_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECT_H

#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

/** Base of the display objects handed to the runtime, so that any display can be held through
 *  an Object pointer. */
class Object
{
public:
    /** The armature, slot or node that deletes this object, or null: it has one at a time. */
    const void* owner = nullptr;

    Object() { ObjectLifetime::created(this, "Object"); }
    virtual ~Object() { ObjectLifetime::destroyed(this); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
};

}  // namespace boneKit

#endif
