#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBTEXTUREATLAS_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBTEXTUREATLAS_H

#include <cstdint>
#include <map>
#include <string>

#include "extensions/BoneKit/core/ITextureAtlas.h"

namespace lantern {
class CCTextureAtlas;
}

namespace boneKit {

class TextureAtlasData;

/** An atlas on the engine's quad atlas: one quad per sub-texture, in name order, shared by
 *  every display cut from the image. Without a loadable image it holds no engine atlas. */
class CCDBTextureAtlas : public ITextureAtlas
{
public:
    /** Takes the data over. */
    explicit CCDBTextureAtlas(TextureAtlasData* data);
    virtual ~CCDBTextureAtlas();

    std::string getName() override;
    void dispose() override;
    Rectangle getRegion(const std::string& name) override;
    virtual std::string getImagePath();

    /** The quad of the sub-texture; 0 for a name the atlas lacks. */
    uint32_t getQuadIndex(const std::string& name) const;
    bool hasRegion(const std::string& name) const { return quadIndexMap.count(name) != 0; }
    lantern::CCTextureAtlas* getTextureAtlas() { return textureAtlas; }

    CCDBTextureAtlas(const CCDBTextureAtlas&) = delete;
    CCDBTextureAtlas& operator=(const CCDBTextureAtlas&) = delete;

private:
    TextureAtlasData* textureAtlasData;
    std::map<std::string, uint32_t> quadIndexMap;
    lantern::CCTextureAtlas* textureAtlas;  // owning
};

}  // namespace boneKit

#endif
