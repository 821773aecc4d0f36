#ifndef LANTERN_EXTENSIONS_BONEKIT_IDISPLAYBRIDGE_H
#define LANTERN_EXTENSIONS_BONEKIT_IDISPLAYBRIDGE_H

#include <string>

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/utils/DBGeometry.h"

namespace boneKit {

class Object;

/** The renderer side of one slot: shows one display object at a time. */
class IDisplayBridge
{
public:
    virtual ~IDisplayBridge() {}

    virtual bool getVisible() = 0;
    virtual void setVisible(bool value) = 0;
    /** The display last given to setDisplay, or null. */
    virtual Object* getDisplay() = 0;
    /** Shows another display in the current one's place; null removes what was shown. */
    virtual void setDisplay(Object* value) = 0;
    virtual void dispose() = 0;
    virtual void updateTransform(Matrix& matrix, DBTransform& transform) = 0;
    virtual void updateColor(float aOffset, float rOffset, float gOffset, float bOffset, float aMultiplier,
                             float rMultiplier, float gMultiplier, float bMultiplier) = 0;
    virtual void updateBlendMode(const std::string& blendMode) = 0;
    /** Puts the current display into the container at the z order; −1 stacks it by call order. */
    virtual void addDisplay(Object* container, int zIndex) = 0;
    virtual void removeDisplay() = 0;
};

}  // namespace boneKit

#endif
