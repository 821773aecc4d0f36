#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBDISPLAYBRIDGE_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBDISPLAYBRIDGE_H

#include <cstdint>
#include <string>

#include "extensions/BoneKit/IDisplayBridge.h"

namespace boneKit {

class CCDBNode;

/** Places, colours, shows and stacks the engine node of a slot's display. */
class CCDBDisplayBridge : public IDisplayBridge
{
public:
    CCDBDisplayBridge();
    virtual ~CCDBDisplayBridge();

    bool getVisible() override;
    void setVisible(bool value) override;
    Object* getDisplay() override;
    void setDisplay(Object* value) override;
    void dispose() override;
    void updateTransform(Matrix& matrix, DBTransform& transform) override;
    void updateColor(float aOffset, float rOffset, float gOffset, float bOffset, float aMultiplier,
                     float rMultiplier, float gMultiplier, float bMultiplier) override;
    void updateBlendMode(const std::string& blendMode) override;
    void addDisplay(Object* container, int zIndex) override;
    void removeDisplay() override;

    /** A colour multiplier as a byte: clamped to [0, 255], NaN as 0. */
    static uint8_t multiplierToByte(float multiplier);

private:
    Object* display;  // weak: the slot's display, which the slot owns and sets again here
    CCDBNode* displayNode;  // weak: the slot's display object, which the slot owns
};

}  // namespace boneKit

#endif
