#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_DBTRANSFORM_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_DBTRANSFORM_H

#include <string>

namespace boneKit {

/** Position in points, skews in radians and scales of one skeleton part. */
class DBTransform
{
public:
    float x = 0;
    float y = 0;
    float skewX = 0;
    float skewY = 0;
    float scaleX = 1;
    float scaleY = 1;

    DBTransform() {}
    DBTransform(const DBTransform& other) = default;
    DBTransform& operator=(const DBTransform& other) = default;

    float getRotation() const { return skewX; }
    /** Sets both skews. */
    void setRotation(float value) { skewX = skewY = value; }
    std::string toString() const { return std::string(); }
};

}  // namespace boneKit

#endif
