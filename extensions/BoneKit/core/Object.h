#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECT_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECT_H

namespace boneKit {

/** Empty base of the display objects handed to the runtime, so that any display can be held
 *  through an Object pointer. */
class Object
{
public:
    virtual ~Object() {}
};

}  // namespace boneKit

#endif
