/*
 * Maps class-name strings to the loader objects that build nodes of those classes. Registration
 * adds a retained loader to the map, lookup hands it back without a further retain, and purging
 * empties the map. A shared library is built on first request and filled with the default loaders,
 * while a library constructed directly starts empty until its owner registers something.
 */
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCControlButtonLoader.h"
#include "extensions/CCBReader/CCLabelBMFontLoader.h"
#include "extensions/CCBReader/CCLabelTTFLoader.h"
#include "extensions/CCBReader/CCLayerColorLoader.h"
#include "extensions/CCBReader/CCLayerGradientLoader.h"
#include "extensions/CCBReader/CCMenuItemImageLoader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCParticleSystemQuadLoader.h"
#include "extensions/CCBReader/CCScale9SpriteLoader.h"
#include "extensions/CCBReader/CCScrollViewLoader.h"
#include "extensions/CCBReader/CCSpriteLoader.h"
#include "menu_nodes/CCMenu.h"

NS_CC_EXT_BEGIN

namespace {

CCNodeLoaderLibrary* sSharedCCNodeLoaderLibrary = nullptr;

}  // namespace

CCMenuLoader* CCMenuLoader::loader()
{
    CCMenuLoader* pRet = new CCMenuLoader();
    // The creation reference goes to the autorelease pool, so a caller that keeps the loader has
    // to retain it, as registerCCNodeLoader does.
    pRet->autorelease();
    return pRet;
}

CCNode* CCMenuLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCMenu::create();
}

CCNodeLoaderLibrary::CCNodeLoaderLibrary() {}

CCNodeLoaderLibrary::~CCNodeLoaderLibrary()
{
    purge(true);
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders()
{
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
    registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
    registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
    registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
    registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
    registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
    registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
    registerCCNodeLoader("CCScrollView", CCScrollViewLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
    registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
    registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
    registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader)
{
    if (!pClassName || !pCCNodeLoader)
        return;
    // The first registration of a name wins: emplace leaves an existing entry alone and reports
    // false. Registering "CCMenu" again after the defaults keeps the earlier loader, and the new
    // one is not retained. Retaining only on insertion keeps one reference per entry, matching the
    // single release in purge.
    if (mCCNodeLoaders.emplace(pClassName, pCCNodeLoader).second)
        pCCNodeLoader->retain();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName)
{
    // A null name and an unregistered name both give nullptr, so callers must check the result.
    if (!pClassName)
        return nullptr;
    auto it = mCCNodeLoaders.find(pClassName);
    return it == mCCNodeLoaders.end() ? nullptr : it->second;
}

void CCNodeLoaderLibrary::purge(bool releaseCCNodeLoaders)
{
    if (releaseCCNodeLoaders)
    {
        // Releasing has to come before clear(), which discards the pointers needed for it. With
        // false, the entries go but their retains stay outstanding.
        for (auto& entry : mCCNodeLoaders)
        {
            entry.second->release();
        }
    }
    mCCNodeLoaders.clear();
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()
{
    if (!sSharedCCNodeLoaderLibrary)
    {
        sSharedCCNodeLoaderLibrary = new CCNodeLoaderLibrary();
        sSharedCCNodeLoaderLibrary->registerDefaultCCNodeLoaders();
    }
    return sSharedCCNodeLoaderLibrary;
}

NS_CC_EXT_END
