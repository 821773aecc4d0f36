// Binary scene documents (".ccbi") from bytes, read through the shared loader library.
#include <cstddef>
#include <cstdint>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern;
    using namespace lantern::extension;
    // CCData copies exactly the input, so that a read past the end is caught.
    CCData* pData = new CCData(data, size);
    CCBReader* pReader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    CCNode* pRoot = pReader->readNodeGraphFromData(pData, nullptr, CCSize(480, 320));
    if (pRoot)
    {
        volatile unsigned int children = pRoot->getChildrenCount();
        (void)children;
    }
    pReader->release();
    pData->release();
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
