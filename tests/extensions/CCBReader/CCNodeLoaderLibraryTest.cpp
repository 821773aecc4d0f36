/*
 * Checks the registry that maps class names to node loaders, with the reference counts that show
 * who owns a loader. Registration adds a reference, which destruction drops but purge(false)
 * leaves to the caller. The shared library is checked separately for its default entries.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

namespace lantern {
namespace test {
namespace {

using extension::CCNodeLoader;
using extension::CCNodeLoaderLibrary;

class NodeLoaderLibraryTest : public ::testing::Test
{
protected:
    void TearDown() override { CCPoolManager::purgePoolManager(); }
};

TEST_F(NodeLoaderLibraryTest, LookupsAreExactAndTheFirstRegistrationStays)
{
    CCNodeLoaderLibrary* pLibrary = new CCNodeLoaderLibrary();
    CCNodeLoader* pFirst = new CCNodeLoader();
    CCNodeLoader* pSecond = new CCNodeLoader();
    pLibrary->registerCCNodeLoader("CCSprite", pFirst);
    pLibrary->registerCCNodeLoader("CCSprite", pSecond);
    EXPECT_EQ(pFirst, pLibrary->getCCNodeLoader("CCSprite"));
    EXPECT_EQ(nullptr, pLibrary->getCCNodeLoader("ccsprite"));
    // The first loader is held by the test and the library. The second registration was ignored,
    // so that loader has only the test's reference.
    EXPECT_EQ(2u, pFirst->retainCount());
    EXPECT_EQ(1u, pSecond->retainCount());

    pLibrary->purge(false);
    EXPECT_EQ(nullptr, pLibrary->getCCNodeLoader("CCSprite"));
    EXPECT_EQ(2u, pFirst->retainCount()) << "the library's reference passes to the caller";
    // Drops the reference left over from purge(false); the test's own is dropped at the end.
    pFirst->release();

    // The purge freed the name, so the second loader is now accepted: its count goes from 1 to 2,
    // and back to 1 when the library is destroyed.
    pLibrary->registerCCNodeLoader("CCSprite", pSecond);
    pLibrary->release();
    EXPECT_EQ(1u, pSecond->retainCount()) << "destruction releases the loaders";
    pFirst->release();
    pSecond->release();
}

TEST_F(NodeLoaderLibraryTest, SharedLibraryHoldsTheDefaultsFromTheStart)
{
    CCNodeLoaderLibrary* pShared = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    EXPECT_EQ(pShared, CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    EXPECT_NE(nullptr, pShared->getCCNodeLoader("CCNode"));
    EXPECT_NE(nullptr, pShared->getCCNodeLoader("CCBFile"));
    for (const char* name : {"CCLayer", "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont", "CCLabelTTF",
                             "CCScale9Sprite", "CCScrollView", "CCMenu", "CCMenuItemImage", "CCControlButton",
                             "CCParticleSystemQuad"})
        EXPECT_NE(nullptr, pShared->getCCNodeLoader(name)) << name;
}

}  // namespace
}  // namespace test
}  // namespace lantern
