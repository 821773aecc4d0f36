/*
 * Checks that the factory turns class names into new objects: component names as scenes write
 * them, widget names with a few older spellings, and kinds the tests register themselves. The
 * fixture builds a scene reader before the first lookup, because the built-in component names are
 * registered by it. Each test then asks by name and looks at the dynamic type or description of
 * the result, or expects null. Registrations stay in the shared factory, so their order matters:
 * the first creator given for a name is the one that counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/Components/CCComAttribute.h"
#include "extensions/Studio/Components/CCComAudio.h"
#include "extensions/Studio/Components/CCComController.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/DirectorFixture.h"
#include "support/component/CCComponent.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Derives from CCComponent but not from CCComAudio, so a dynamic_cast on the result tells which
// creator the factory ran.
class AudioStandIn : public CCComponent
{
public:
    static CCObject* createInstance()
    {
        AudioStandIn* c = new AudioStandIn();
        c->autorelease();
        return c;
    }
};

// If this creator ever replaced an earlier one, the lookup would return null and the cast in the
// test would fail.
CCObject* makeNothing() { return nullptr; }

class ObjectFactoryTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // Constructed once per process, at the first SetUp, so later tests rely on the
        // registrations still being in the factory.
        static SceneReader reader;  // registers the components it knows
        factory = ObjectFactory::getInstance();
        // A later registration of a built-in name changes nothing.
        ObjectFactory::TInfo audio("CCComAudio", &AudioStandIn::createInstance);
    }
    ObjectFactory* factory = nullptr;
};

TEST_F(ObjectFactoryTest, ComponentsAreMadeByTheirSceneClassNames)
{
    CCObject* a = factory->createComponent("CCSprite");
    CCObject* b = factory->createComponent("CCArmature");
    ASSERT_NE(nullptr, dynamic_cast<CCComRender*>(a));
    ASSERT_NE(nullptr, dynamic_cast<CCComRender*>(b));
    // Both names give the same type, so only the pointers can show that each call made its own
    // object.
    EXPECT_NE(a, b);
    for (const char* name : {"CCTMXTiledMap", "CCParticleSystemQuad", "GUIComponent"})
        EXPECT_NE(nullptr, dynamic_cast<CCComRender*>(factory->createComponent(name))) << name;
    EXPECT_NE(nullptr, dynamic_cast<CCComAudio*>(factory->createComponent("CCBackgroundAudio")));
    EXPECT_NE(nullptr, dynamic_cast<CCComAudio*>(factory->createComponent("CCComAudio")));
    EXPECT_NE(nullptr, dynamic_cast<CCComAttribute*>(factory->createComponent("CCComAttribute")));
    EXPECT_NE(nullptr, dynamic_cast<CCComController*>(factory->createComponent("CCComController")));

    // This name is turned down quietly: null and no assert, unlike the names in the loop below.
    EXPECT_EQ(nullptr, factory->createComponent("CCScene"));
    EXPECT_TRUE(engine->asserts.empty());
    // Being a real class is not enough: "Button" is a widget name, and render components are known
    // by their scene names, not as "CCComRender".
    for (const char* name : {"Button", "", "CCComRender"})
    {
        // Cleared in each round, so the assert raised for one name cannot satisfy the check for
        // the next.
        engine->asserts.clear();
        EXPECT_EQ(nullptr, factory->createComponent(name)) << name;
        EXPECT_TRUE(asserted("Unregistered Component!")) << name;
    }
}

TEST_F(ObjectFactoryTest, WidgetsAreMadeByNameWithTheOldNamesMapped)
{
    struct Case
    {
        const char* name;
        const char* description;  // empty: no widget
    };
    // The first three rows are the mapped names, so "Panel" must describe itself as "Layout".
    // Matching is case-sensitive: "Button" gives a widget and "button" gives none.
    const Case cases[] = {
        {"Panel", "Layout"},         {"TextArea", "Label"},     {"TextButton", "Button"},
        {"Layout", "Layout"},        {"Button", "Button"},      {"CheckBox", "CheckBox"},
        {"ImageView", "ImageView"},  {"Label", "Label"},        {"LabelAtlas", "LabelAtlas"},
        {"LabelBMFont", "LabelBMFont"}, {"LoadingBar", "LoadingBar"}, {"Slider", "Slider"},
        {"TextField", "TextField"},  {"ListView", "ListView"}, {"PageView", "PageView"},
        {"ScrollView", "ScrollView"}, {"DragPanel", ""},        {"Widget", ""},            {"CCComRender", ""},
        {"", ""},                    {"button", ""},
    };
    for (const Case& c : cases)
    {
        ui::Widget* w = factory->createGUI(c.name);
        // An unexpected null is reported instead of dereferenced, so the remaining names are still
        // tried.
        if (c.description[0] == '\0')
            EXPECT_EQ(nullptr, w) << c.name;
        else if (w == nullptr)
            ADD_FAILURE() << c.name << " made no widget";
        else
            EXPECT_EQ(c.description, w->getDescription()) << c.name;
    }
    CCObject* first = factory->createObject("Button");
    CCObject* second = factory->createObject("Button");
    EXPECT_NE(nullptr, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(nullptr, factory->createObject(""));
}

TEST_F(ObjectFactoryTest, TheFirstRegistrationOfANameWins)
{
    // Constructing a TInfo is what registers it; nothing else hands `first` to the factory before
    // the lookup below.
    ObjectFactory::TInfo first("TestKind", &AudioStandIn::createInstance);
    ObjectFactory::TInfo second("TestKind", &makeNothing);
    // The duplicate is offered twice, by its constructor and by this explicit call, and neither
    // may displace the first creator.
    factory->registerType(second);
    EXPECT_NE(nullptr, dynamic_cast<AudioStandIn*>(factory->createObject("TestKind")));

    // A name registered without a creator gives null when it is asked for.
    ObjectFactory::TInfo empty("EmptyKind");
    EXPECT_EQ(nullptr, factory->createObject("EmptyKind"));
    ObjectFactory::TInfo copy(first);
    EXPECT_EQ("TestKind", copy._class);
    EXPECT_EQ(first._fun, copy._fun);
}

}  // namespace
