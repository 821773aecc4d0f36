/*
 * Checks three duties of CCBProxy: naming a node's class, tying a script handler to a control's
 * events, and reading ccb files through a reader it creates. Each case works on the proxy that
 * SetUp makes once the base fixture is up. What became of a handler is judged from the
 * removeScriptHandler calls that the fixture's engine records. The handler ids are plain numbers
 * with no Lua function behind them.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/CCBReader/CCBReader.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/filters/nodes/CCFilteredSprite.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemAtlasFont.h"
#include "menu_nodes/CCMenuItemFont.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "menu_nodes/CCMenuItemLabel.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "scripting/lua/lantern_support/CCBProxy.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorFixture.h"

namespace lantern {
namespace test {
namespace {

using namespace lantern::extension;

class CCBProxyTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        proxy = CCBProxy::create();
    }

    // Makes an autoreleased T with its constructor alone. No init is called here, so the name a
    // node gets can depend on its type only.
    template <typename T>
    static CCNode* blank()
    {
        T* pNode = new T();
        pNode->autorelease();
        return pNode;
    }

    // Counts the recorded releases of this one id; the comparison adds 1 or 0 per call, so a test
    // can demand exactly one.
    int removed(int handler) const
    {
        int n = 0;
        for (const auto& call : engine->callsNamed("removeScriptHandler"))
            n += call.handler == handler;
        return n;
    }

    CCBProxy* proxy = nullptr;
};

TEST_F(CCBProxyTest, NodesAreNamedByTheirMostSpecificListedClass)
{
    struct Case
    {
        CCNode* node;
        const char* name;
    };
    // Bases and their subclasses both appear, so a base tested too early shows up: CCLayerGradient
    // must not come out as CCLayerColor. A type without a name of its own takes that of its
    // nearest listed base, as CCFilteredSpriteWithOne gives CCSprite and CCBProxy gives CCLayer.
    const Case cases[] = {
        {blank<CCLabelTTF>(), "CCLabelTTF"},
        {blank<CCLabelBMFont>(), "CCLabelBMFont"},
        {blank<CCSprite>(), "CCSprite"},
        {blank<CCFilteredSpriteWithOne>(), "CCSprite"},
        {blank<CCControlButton>(), "CCControlButton"},
        {blank<CCLayerGradient>(), "CCLayerGradient"},
        {blank<CCLayerColor>(), "CCLayerColor"},
        {blank<CCScale9Sprite>(), "CCScale9Sprite"},
        {blank<CCMenu>(), "CCMenu"},
        {blank<CCMenuItemAtlasFont>(), "CCMenuItemAtlasFont"},
        {blank<CCMenuItemFont>(), "CCMenuItemFont"},
        {blank<CCMenuItemLabel>(), "CCMenuItemLabel"},
        {blank<CCMenuItemImage>(), "CCMenuItemImage"},
        {blank<CCMenuItemToggle>(), "CCMenuItemToggle"},
        {blank<CCMenuItemSprite>(), "CCMenuItemSprite"},
        {blank<CCMenuItem>(), "CCMenuItem"},
        {blank<CCScrollView>(), "CCScrollView"},
        {blank<CCLayer>(), "CCLayer"},
        {blank<CCBProxy>(), "CCLayer"},
        {blank<CCParticleSystemQuad>(), "CCParticleSystemQuad"},
        {blank<CCNode>(), "CCNode"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, proxy->getNodeTypeName(c.node)) << c.name;
    EXPECT_EQ(nullptr, proxy->getNodeTypeName(nullptr));
}

TEST_F(CCBProxyTest, ControlsTakeTheHandlerForEachEventBitAndOtherNodesGiveItBack)
{
    CCControlButton* pButton = CCControlButton::create();
    // 32 and 64 are bits 5 and 6 and both take handler 7. 1 << 9 is 512, just past the nine bits
    // that count (1 to 256). An event without a handler reads as -1.
    proxy->setCallback(pButton, 7, 32 | 64 | (1 << 9));
    EXPECT_EQ(7, pButton->getHandleOfControlEvent(32));
    EXPECT_EQ(7, pButton->getHandleOfControlEvent(64));
    EXPECT_EQ(-1, pButton->getHandleOfControlEvent(1));
    EXPECT_EQ(-1, pButton->getHandleOfControlEvent(1 << 9)) << "bits above the ninth are ignored";
    EXPECT_EQ(0, removed(7));

    struct Case
    {
        CCNode* node;
        int mask;
        int handler;
    };
    // Three ways for a handler to find no owner: a control with an empty mask, a node that is no
    // control, and no node. Each id must be given back exactly once, and the ids differ so that
    // their counts stay apart.
    const Case cases[] = {{pButton, 0, 8}, {CCNode::create(), 1, 9}, {nullptr, 1, 10}};
    for (const Case& c : cases)
    {
        proxy->setCallback(c.node, c.handler, c.mask);
        EXPECT_EQ(1, removed(c.handler)) << c.handler;
    }
}

TEST_F(CCBProxyTest, ReadsRefuseMissingReadersAndNames)
{
    CCBReader* pReader = proxy->createCCBReader();
    ASSERT_NE(nullptr, pReader);
    EXPECT_NE(nullptr, pReader->getCCNodeLoaderLibrary());
    EXPECT_EQ(nullptr, proxy->readCCBFromFile("", pReader, true));
    EXPECT_EQ(nullptr, proxy->readCCBFromFile(nullptr, pReader, true));
    EXPECT_EQ(nullptr, proxy->readCCBFromFile("missing.ccbi", nullptr, true));
    // Name and reader are both given here, so the null comes from the file itself.
    EXPECT_EQ(nullptr, proxy->readCCBFromFile("missing.ccbi", pReader, true));
}

}  // namespace
}  // namespace test
}  // namespace lantern
