#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBFACTORY_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBFACTORY_H

#include <set>
#include <string>

#include "extensions/BoneKit/factories/BaseFactory.h"

namespace boneKit {

/** Reads skeleton and atlas XML files and makes the engine objects of an armature: its root
 *  node, slots with an engine display bridge, and atlas-node image displays.
 *
 *  A file that cannot be read, does not parse or is refused by the reader is logged and
 *  registers nothing; so is an atlas whose image cannot be loaded. */
class CCDBFactory : public BaseFactory
{
public:
    CCDBFactory() {}
    virtual ~CCDBFactory() {}

    void loadSkeletonFile(const std::string& skeletonFile, const std::string& name) override;
    void loadTextureAtlasFile(const std::string& textureAtlasFile, const std::string& name) override;
    ITextureAtlas* generateTextureAtlas(Object* content, TextureAtlasData* textureAtlasRawData) override;
    Armature* generateArmature() override;
    Slot* generateSlot() override;
    /** Null for a sub-texture the atlas lacks (logged once per name) or an atlas without image. */
    Object* generateDisplay(ITextureAtlas* textureAtlas, const std::string& fullName, float pivotX,
                            float pivotY) override;

    /** The atlas file's data with its image path made relative to the file's directory; null
     *  (logged) when the file cannot be read or is refused. The caller owns the result. */
    static TextureAtlasData* parseTextureAtlasFile(const std::string& textureAtlasFile);

private:
    std::set<std::string> _missingRegionsLogged;
};

}  // namespace boneKit

#endif
