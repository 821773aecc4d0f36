#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_COLORTRANSFORM_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_COLORTRANSFORM_H

namespace boneKit {

/** Colour change of a key frame: multipliers are factors (1 keeps a channel), offsets are
 *  added to the channel. */
class ColorTransform
{
public:
    float alphaMultiplier = 0;
    float alphaOffset = 0;
    float blueMultiplier = 0;
    float blueOffset = 0;
    float greenMultiplier = 0;
    float greenOffset = 0;
    float redMultiplier = 0;
    float redOffset = 0;
};

}  // namespace boneKit

#endif
