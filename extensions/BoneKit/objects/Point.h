/*
 * A pair of float coordinates that starts at the origin unless given values.
 */
#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_POINT_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_POINT_H

namespace boneKit {

class Point
{
public:
    float x;
    float y;

    Point() : x(0), y(0) {}
    Point(float x, float y) : x(x), y(y) {}
};

}  // namespace boneKit

#endif
