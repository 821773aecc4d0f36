#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_ITEXTUREATLAS_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_ITEXTUREATLAS_H

#include <string>

#include "extensions/BoneKit/core/Object.h"
#include "extensions/BoneKit/objects/Rectangle.h"

namespace boneKit {

/** A named atlas image and its named regions, independent of the renderer. */
class ITextureAtlas : public Object
{
public:
    virtual ~ITextureAtlas() {}

    virtual std::string getName() = 0;
    virtual void dispose() = 0;
    /** The region of the sub-texture; a zero rectangle for a name the atlas lacks. */
    virtual Rectangle getRegion(const std::string& name) = 0;
};

}  // namespace boneKit

#endif
