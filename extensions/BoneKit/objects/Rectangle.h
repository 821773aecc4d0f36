#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_RECTANGLE_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_RECTANGLE_H

#include <cstdint>

namespace boneKit {

/** A sub-texture's place in its atlas image, in pixels. */
class Rectangle
{
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace boneKit

#endif
