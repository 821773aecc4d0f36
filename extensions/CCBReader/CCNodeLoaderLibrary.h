#ifndef LANTERN_EXTENSIONS_CCBREADER_CCNODELOADERLIBRARY_H
#define LANTERN_EXTENSIONS_CCBREADER_CCNODELOADERLIBRARY_H

#include <map>
#include <string>

#include "cocoa/CCObject.h"
#include "extensions/CCBReader/CCLayerLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCMenu" records: a menu takes the properties of a layer. */
class CCMenuLoader : public CCLayerLoader
{
public:
    static CCMenuLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

/** Maps the class names of node records to the loaders that build their nodes. The first
 *  loader registered under a name keeps it. */
class CCNodeLoaderLibrary : public CCObject
{
public:
    CCNodeLoaderLibrary();
    virtual ~CCNodeLoaderLibrary();

    void registerDefaultCCNodeLoaders();
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    CCNodeLoader* getCCNodeLoader(const char* pClassName);
    /** Empties the map, dropping the library's reference to each loader when asked to. */
    void purge(bool releaseCCNodeLoaders);

    static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();

private:
    std::map<std::string, CCNodeLoader*> mCCNodeLoaders;  // owning
};

NS_CC_EXT_END

#endif
