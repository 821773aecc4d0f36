#ifndef LANTERN_EXTENSIONS_BONEKIT_FACTORIES_BASEFACTORY_H
#define LANTERN_EXTENSIONS_BONEKIT_FACTORIES_BASEFACTORY_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boneKit {

class Armature;
class ITextureAtlas;
class Object;
class SkeletonData;
class Slot;
class TextureAtlasData;

/** Keeps skeleton data and texture atlases by name and builds armatures from them; the
 *  renderer side makes the concrete objects.
 *
 *  The factory and every armature built from its entries share ownership of them: removing
 *  or replacing an entry drops the factory's reference, and the data goes once the last
 *  armature that uses it has gone. */
class BaseFactory
{
public:
    /** Nested armature displays deeper than this are left empty. */
    static const size_t MAX_BUILD_DEPTH = 32;
    /** One build makes at most this many armatures, its nested ones included; the armature
     *  displays past them are left empty. */
    static const size_t MAX_BUILT_ARMATURES = 4096;

    std::map<std::string, std::shared_ptr<SkeletonData>> skeletonDataMap;
    std::map<std::string, std::shared_ptr<ITextureAtlas>> textureAtlasMap;
    std::string currentSkeletonName;
    std::string currentAtlasName;

    BaseFactory();
    virtual ~BaseFactory();

    virtual void loadSkeletonFile(const std::string& skeletonFile, const std::string& name) = 0;
    virtual void loadTextureAtlasFile(const std::string& textureAtlasFile, const std::string& name) = 0;
    /** With true, the data and atlases are released (deleted once no armature uses them);
     *  with false, the factory forgets them and deletes none of them. */
    virtual void dispose(bool disposeData = true);
    virtual ITextureAtlas* generateTextureAtlas(Object* content, TextureAtlasData* textureAtlasRawData);
    virtual Armature* generateArmature();
    virtual Slot* generateSlot();
    virtual Object* generateDisplay(ITextureAtlas* textureAtlas, const std::string& fullName, float pivotX,
                                    float pivotY);

    bool existSkeletonDataInDic(const std::string& name) const;
    bool existTextureDataInDic(const std::string& name) const;

    /** The factory takes the data over. Throws std::invalid_argument for null ("data is null")
     *  or when neither the name nor the data has one ("Unnamed data!"). */
    void addSkeletonData(SkeletonData* data, const std::string& name = "");
    void removeSkeletonData(const std::string& name);
    SkeletonData* getSkeletonData(const std::string& name) const;

    /** The factory takes the atlas over. Throws std::invalid_argument for null ("textureAtlas
     *  is null") or without a name ("Unnamed data!"). */
    void addTextureAtlas(ITextureAtlas* textureAtlas, const std::string& name = "");
    void removeTextureAtlas(const std::string& name);
    ITextureAtlas* getTextureAtlas(const std::string& name) const;

    /** A new armature owned by the caller, or null when the skeleton or armature is unknown. */
    Armature* buildArmature(const std::string& armatureName, const std::string& animationName,
                            const std::string& skeletonName, const std::string& textureAtlasName,
                            const std::string& skinName);
    /** A NaN pivot asks for the pivot the skeleton of the atlas's name stores for the texture. */
    Object* getTextureDisplay(const std::string& textureName, const std::string& textureAtlasName, float pivotX,
                              float pivotY);

    BaseFactory(const BaseFactory&) = delete;
    BaseFactory& operator=(const BaseFactory&) = delete;

private:
    Armature* buildNested(const std::string& armatureName, const std::string& animationName,
                          const std::string& skeletonName, const std::string& textureAtlasName,
                          const std::string& skinName);

    /** Names of the armatures being built, outermost first. */
    std::vector<std::string> _building;
    /** Armatures made by the build in progress, and whether it has logged reaching the limit. */
    size_t _builtCount = 0;
    bool _builtCountReported = false;
};

}  // namespace boneKit

#endif
