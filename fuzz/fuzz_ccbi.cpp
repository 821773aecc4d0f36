// Binary scene documents (".ccbi") from bytes, read through the shared loader library; every
// sequence of a document that loads is played for a few stepped frames.
#include <cstddef>
#include <cstdint>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "platform/linux/gl/HeadlessGLSurface.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    // A current context for the nodes that draw; it lives for the whole run.
    lantern::HeadlessGLSurface::create(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern;
    using namespace lantern::extension;
    // CCData copies exactly the input, so that a read past the end is caught.
    CCData* pData = new CCData(data, size);
    CCBReader* pReader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    CCNode* pRoot = pReader->readNodeGraphFromData(pData, nullptr, CCSize(480, 320));
    CCBAnimationManager* pManager = pRoot ? dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject()) : nullptr;
    if (pManager)
    {
        CCActionManager* pActions = CCDirector::sharedDirector()->getActionManager();
        pRoot->onEnter();
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(pManager->getSequences(), pObj)
        {
            pManager->runAnimationsForSequenceIdTweenDuration(static_cast<CCBSequence*>(pObj)->getSequenceId(), 0.1f);
            for (int frame = 0; frame < 4; frame++)
                pActions->update(frame ? 0.25f : 0.0f);
        }
        pRoot->onExit();
        pActions->removeAllActions();
    }
    pReader->release();
    pData->release();
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
