#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TEXTUREATLASDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TEXTUREATLASDATA_H

#include <map>
#include <string>

#include "extensions/BoneKit/objects/Rectangle.h"

namespace boneKit {

/** An atlas image and the rectangle of every sub-texture in it. */
class TextureAtlasData
{
public:
    std::string imagePath;
    std::string name;
    std::map<std::string, Rectangle> rects;

    /** Sets the rectangle stored under the name. */
    void addRect(const std::string& rectName, const Rectangle& rect) { rects[rectName] = rect; }
};

}  // namespace boneKit

#endif
