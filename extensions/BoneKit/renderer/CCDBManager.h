#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBMANAGER_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBMANAGER_H

#include <map>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "extensions/BoneKit/renderer/CCDBFactory.h"

namespace lantern {
class CCOwnedObjects;
}

namespace boneKit {

class Armature;
class TextureAtlasData;

/** The process-wide entry point of the skeletal runtime: loads skeleton and atlas files into
 *  its factory, at once or with the atlas image decoded on the texture cache's loader, and
 *  builds armatures.
 *
 *  An asynchronous load completes once: before it returns when its atlas name is registered
 *  already, or when the atlas cannot be read or names no image file (then without an atlas);
 *  otherwise once the image has loaded, or failed to load (then without an atlas), the loads
 *  of one image in the order they started. A manager ended by destroyInstance while images
 *  are loading drops its pending loads (their callbacks never run) and lives on, inert, until
 *  the texture cache lets go of it. */
class CCDBManager : public lantern::CCObject
{
public:
    struct AsyncStruct
    {
        /** Owned until completion hands it to the new atlas. */
        TextureAtlasData* textureAtlasData = nullptr;
        lantern::CCObject* target = nullptr;  // owning: listed by listOwned
        lantern::SEL_CallFuncO selector = nullptr;
        int scriptHandler = 0;
        /** The target was retained for the wait and is released at the end. */
        bool retainedTarget = false;
    };

    static CCDBManager* getInstance();
    static void destroyInstance();

    CCDBManager();
    virtual ~CCDBManager();

    CCDBFactory& getFactory() { return factory; }
    void printTickCount();

    void loadData(const std::string& skeletonFile, const std::string& textureAtlasFile,
                  const std::string& skeletonName, const std::string& textureAtlasName);
    /** Appends the directory's "skeleton.xml" and "texture.xml" paths to the two strings. */
    static void parseXMLByDir(const std::string& path, std::string& skeletonFile, std::string& textureAtlasFile);
    void loadDataByDir(const std::string& path, const std::string& skeletonName, const std::string& textureAtlasName);
    void loadDataAsync(const std::string& skeletonFile, const std::string& textureAtlasFile,
                       const std::string& skeletonName, const std::string& textureAtlasName, int scriptHandler);
    void loadDataByDirAsync(const std::string& path, const std::string& skeletonName,
                            const std::string& textureAtlasName, int scriptHandler);
    void loadDataAsyncImpl(const std::string& skeletonFile, const std::string& textureAtlasFile,
                           const std::string& skeletonName, const std::string& textureAtlasName,
                           lantern::CCObject* target, lantern::SEL_CallFuncO selector, int scriptHandler);
    /** The texture cache's completion, on the main thread. */
    void loadTextureCallback(lantern::CCObject* texture);
    void unloadData(const std::string& skeletonName, const std::string& textureAtlasName);

    /** Owned by the caller, or null. */
    Armature* createArmatureByFiles(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                    const std::string& armatureName, const std::string& animationName,
                                    const std::string& skeletonName, const std::string& textureAtlasName,
                                    const std::string& skinName);
    Armature* createArmatureByDir(const std::string& path, const std::string& armatureName,
                                  const std::string& animationName, const std::string& skeletonName,
                                  const std::string& textureAtlasName, const std::string& skinName);

    /** Loads still waiting for an image. */
    size_t pendingRequestCount() const;
    /** Hands the ownership walk what the manager keeps: its atlases' engine atlases and the
     *  targets of the loads still waiting. */
    void listOwned(lantern::CCOwnedObjects& owned) const;

    CCDBManager(const CCDBManager&) = delete;
    CCDBManager& operator=(const CCDBManager&) = delete;

private:
    /** Frees the requests without completing them. */
    static void cancel(std::vector<AsyncStruct*>& requests);
    static void complete(AsyncStruct* request);
    /** The texture cache's completion of an image that did not load: the path's CCString. */
    void loadTextureFailed(lantern::CCObject* path);
    /** Completes the loads waiting for the image, with atlases when it loaded. */
    void imageDone(const std::string& fullPath, bool loaded);

    /** Pending loads by the full path of their image, in start order. */
    std::map<std::string, std::vector<AsyncStruct*>> asyncRequestMap;
    CCDBFactory factory;
    /** Set by destroyInstance: later completions do nothing. */
    bool _detached;
};

}  // namespace boneKit

#endif
