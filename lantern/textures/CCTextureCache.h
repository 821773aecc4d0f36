#ifndef LANTERN_TEXTURES_CCTEXTURECACHE_H
#define LANTERN_TEXTURES_CCTEXTURECACHE_H

#include <string>
#include <unordered_map>
#include <vector>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCImage;
class CCTexture2D;

/** The shared store of textures made from files, keyed by full path, with loading on one
 *  worker thread. Main thread only, apart from that thread's decoding. */
class CCTextureCache : public CCObject
{
public:
    CCTextureCache();
    virtual ~CCTextureCache();

    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    /** The file's texture, loaded on first use; null when it cannot be read or made. */
    CCTexture2D* addImage(const char* fileimage);
    /** Decodes on the loader thread; the selector gets the texture on the main thread. A load
     *  that ends without a texture calls nothing. */
    void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector);
    /** The same; a load that ends without a texture (a file that cannot be read, decoded or
     *  made into a texture, or of a format this path does not take) calls `failed` on the
     *  target instead, with the request's full path as a CCString. */
    void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector, SEL_CallFuncO failed);
    /** The same, reporting to a script handler with the event "addImageAsync"; the handler is
     *  released when the request ends, delivered or not. */
    void addImageAsync(const char* path, int nHandler);
    void addImageAsyncImpl(const char* path, CCObject* target, SEL_CallFuncO selector, int nHandler,
                           SEL_CallFuncO failed = nullptr);
    /** Turns one decoded image into a texture and hands it over; scheduled while loads run. */
    void addImageAsyncCallBack(float dt);

    CCTexture2D* addPVRImage(const char* path);
    CCTexture2D* addETCImage(const char* path);
    /** With a key: cached and autoreleased. Without: neither; the caller owns it. */
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    CCTexture2D* textureForKey(const char* key);
    void removeTextureForKey(const char* textureKeyName);
    void removeTexture(CCTexture2D* texture);
    void removeAllTextures();
    /** Removes every texture that only the cache holds. */
    void removeUnusedTextures();
    /** The first key of the texture (valid until the pool drains), or null. */
    const char* keyForTexture(CCTexture2D* texture);
    /** A new autoreleased dictionary of the same keys and textures. */
    CCDictionary* snapshotTextures();
    void dumpCachedTextureInfo();
    /** Nothing to do: GL contexts are not lost on this platform. */
    static void reloadAllTextures();
    /** Stops the loader thread after the file it reads and joins it (within the shutdown
     *  limit), dropping every request not yet read and every result not yet delivered without a
     *  callback of either kind. The cache's destructor calls it; so does the process's exit
     *  path, which the cache may outlive. */
    static void stopLoader();

private:
    /** Stores the texture under the key and lists the key as one of the texture's. */
    void storeTexture(CCTexture2D* texture, const std::string& key);
    /** Takes the key off the texture's list (the dictionary entry is the caller's to remove). */
    void forgetKey(CCTexture2D* texture, const std::string& key);

    CCOwned<CCDictionary> m_pTextures{this};
    /** Each texture's keys in m_pTextures, in the dictionary's order; in step with every store
     *  and removal, so removeTexture and keyForTexture need no walk of the keys. */
    std::unordered_map<CCTexture2D*, std::vector<std::string>>
        m_keysOfTexture;  // weak: m_pTextures holds them, in step
};

NS_CC_END

#endif
