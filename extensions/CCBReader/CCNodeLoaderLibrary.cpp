#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

namespace {

CCNodeLoaderLibrary* sSharedCCNodeLoaderLibrary = nullptr;

}  // namespace

CCNodeLoaderLibrary::CCNodeLoaderLibrary() {}

CCNodeLoaderLibrary::~CCNodeLoaderLibrary()
{
    purge(true);
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders()
{
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader)
{
    if (!pClassName || !pCCNodeLoader)
        return;
    if (mCCNodeLoaders.emplace(pClassName, pCCNodeLoader).second)
        pCCNodeLoader->retain();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName)
{
    if (!pClassName)
        return nullptr;
    auto it = mCCNodeLoaders.find(pClassName);
    return it == mCCNodeLoaders.end() ? nullptr : it->second;
}

void CCNodeLoaderLibrary::purge(bool releaseCCNodeLoaders)
{
    if (releaseCCNodeLoaders)
    {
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
