/*
 * Tests the render component, which shows a node such as a sprite, map, particle system, armature
 * or UI group as a child of its game object. SetUp writes one small resource of each kind, the
 * table loads entries in JSON and binary form, and shown() turns the result into a short text to
 * compare. An empty text means that no render component was attached. The last test attaches and
 * detaches components directly, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/utils/ArmatureFixtures.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/Components/ComponentsFixture.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/TestHelpers.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// One frame, hero.png, covering 4 by 4 pixels. No image file of that name is written, so a sprite
// showing it must have got it from the sheet.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>hero.png</key><dict>
<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

// The source position of 30,40 differs from the expected "particles at 0,0", so the test shows
// that the loaded node itself sits at the origin.
const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><real>4</real><key>duration</key><real>-1</real>
<key>sourcePositionx</key><real>30</real><key>sourcePositiony</key><real>40</real>
<key>textureFileName</key><string>colors.png</string></dict></plist>)";

// A root panel without children, which the table reports as a touch group of 1 widgets.
const char* kLayout = R"({"version": "1.0.0.0", "designWidth": 960, "designHeight": 640, "widgetTree":
{"classname": "Panel", "options": {"width": 10, "height": 10}, "children": []}})";

class ComRenderTest : public ComponentsFixture
{
protected:
    void SetUp() override
    {
        ComponentsFixture::SetUp();
        // One image under three names: a plain sprite, an upper-case extension, and the texture
        // beside the sheet. Any difference in results therefore comes from the name, not the
        // content.
        const std::string png = readFile(fixturePath("tilemap_parallax_nodes/colors.png"));
        dir.write("colors.png", png);
        dir.write("upper.PNG", png);
        dir.write("sheet.png", png);
        dir.write("tiny.tmx", readFile(fixturePath("tilemap_parallax_nodes/tiny.tmx")));
        dir.write("fire.plist", kParticles);
        dir.write("sheet.plist", kSheet);
        dir.write("sheet.plist.txt", kSheet);
        dir.write("hero.json", kHeroJson);
        // The same armature data under several names. hero.xml holds valid data too, so its
        // refusal depends on the extension alone.
        dir.write("Hero.ExportJson", kHeroJson);
        dir.write("hero.csb", CsbWriter::fromJson(kHeroJson));
        dir.write("hero.xml", kHeroJson);
        // Converts without trouble but lists no armature, so the loader finds a readable file with
        // nothing to build.
        dir.write("empty.csb", CsbWriter::fromJson(R"({"armature_data": []})"));
        dir.write("ui.json", kLayout);
    }

    // What the render component named `name` shows: nothing, or the kind of its node, which
    // must be a child of the game object.
    static std::string shown(CCNode* object, const std::string& name)
    {
        // A null object means the whole scene failed to load, which must read differently from a
        // scene that merely lacks the component.
        if (object == nullptr)
            return "no scene";
        CCComRender* render = dynamic_cast<CCComRender*>(object->getComponent(name.c_str()));
        if (render == nullptr)
            return "";
        CCNode* node = render->getNode();
        if (node == nullptr)
            return "no node";
        // Creating the node is not enough: the component must also have added it to the game
        // object.
        if (node->getParent() != object)
            return "not attached";
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(node))
        {
            // The lookup gives null while no sheet with that frame is loaded, and the sprite then
            // counts as a plain one.
            CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("hero.png");
            return frame != nullptr && sprite->isFrameDisplayed(frame) ? "frame sprite" : "sprite";
        }
        if (dynamic_cast<CCTMXTiledMap*>(node) != nullptr)
            return "map";
        if (dynamic_cast<CCParticleSystemQuad*>(node) != nullptr)
            return "particles at " + std::to_string(static_cast<int>(node->getPositionX())) + ","
                   + std::to_string(static_cast<int>(node->getPositionY()));
        if (CCArmature* armature = dynamic_cast<CCArmature*>(node))
        {
            // One step of the movement clock: a played movement advances its frame.
            CCArmatureAnimation* animation = armature->getAnimation();
            std::string out = "armature " + armature->getName();
            if (animation->getIsPlaying())
            {
                // This moves the animation on, so calling shown() twice on one object could give
                // different texts. A frame index above 0 after the 0.1 step proves that the
                // movement runs; "standing" would mean it was started but does not advance.
                armature->update(0.1f);
                out += " playing " + animation->getCurrentMovementID()
                       + (animation->getCurrentFrameIndex() > 0 ? ", advancing" : ", standing");
            }
            return out;
        }
        // Counts the widgets directly under the group's root: 1 for the layout file, 0 when the
        // file was missing and the group stayed empty.
        if (ui::TouchGroup* group = dynamic_cast<ui::TouchGroup*>(node))
            return "touch group of " + std::to_string(group->getRootWidget()->getChildrenCount()) + " widgets";
        return "other node";
    }
};

TEST_F(ComRenderTest, EntriesOfBothFormsBuildTheirNodes)
{
    struct Case
    {
        const char* what;
        std::string entry;
        // The two results are kept apart because the forms differ for a null resource type and for
        // a short entry.
        std::string json;    // what the JSON entry shows
        std::string binary;  // what its binary twin shows
        std::string name = "r";
    };
    // sceneFileData takes the path, the sheet and the resource type. Type 1 takes the path as a
    // frame name within the sheet, and here it works for sprites only. A refused entry expects an
    // empty text, with one exception: a missing UI file still gives a touch group, with 0 widgets.
    // The number and "walk" after the file data of an armature entry are its loop value and the
    // movement to play; without a movement the armature is built but stands still.
    const Case cases[] = {
        {"sprite", sceneEntry("CCSprite", "r", sceneFileData("colors.png")), "sprite", "sprite"},
        {"sprite whose extension is upper case", sceneEntry("CCSprite", "r", sceneFileData("upper.PNG")), "", ""},
        {"tile map", sceneEntry("CCTMXTiledMap", "r", sceneFileData("tiny.tmx")), "map", "map"},
        {"tile map named by a png", sceneEntry("CCTMXTiledMap", "r", sceneFileData("colors.png")), "", ""},
        {"particle system", sceneEntry("CCParticleSystemQuad", "r", sceneFileData("fire.plist")), "particles at 0,0",
         "particles at 0,0"},
        {"armature from JSON", sceneEntry("CCArmature", "r", sceneFileData("hero.json"), 0, "walk"),
         "armature hero playing walk, advancing", "armature hero playing walk, advancing"},
        {"armature from an export file", sceneEntry("CCArmature", "r", sceneFileData("Hero.ExportJson")),
         "armature hero", "armature hero"},
        {"armature from a binary file", sceneEntry("CCArmature", "r", sceneFileData("hero.csb"), 0, "walk"),
         "armature hero playing walk, advancing", "armature hero playing walk, advancing"},
        {"binary armature file without armatures", sceneEntry("CCArmature", "r", sceneFileData("empty.csb")), "", ""},
        {"armature of another extension", sceneEntry("CCArmature", "r", sceneFileData("hero.xml")), "", ""},
        {"missing armature file", sceneEntry("CCArmature", "r", sceneFileData("missing.json")), "", ""},
        {"UI file", sceneEntry("GUIComponent", "r", sceneFileData("ui.json")), "touch group of 1 widgets",
         "touch group of 1 widgets"},
        {"missing UI file", sceneEntry("GUIComponent", "r", sceneFileData("missing.json")), "touch group of 0 widgets",
         "touch group of 0 widgets"},
        {"UI of another extension", sceneEntry("GUIComponent", "r", sceneFileData("colors.png")), "", ""},
        {"frame of a sprite sheet", sceneEntry("CCSprite", "r", sceneFileData("hero.png", "sheet.plist", "1")),
         "frame sprite", "frame sprite"},
        {"sheet named with text after .plist",
         sceneEntry("CCSprite", "r", sceneFileData("hero.png", "sheet.plist.txt", "1")), "frame sprite",
         "frame sprite"},
        {"sheet without .plist", sceneEntry("CCSprite", "r", sceneFileData("hero.png", "sheet.png", "1")), "", ""},
        {"frame of a tile map", sceneEntry("CCTMXTiledMap", "r", sceneFileData("hero.png", "sheet.plist", "1")), "",
         ""},
        {"resource type 2", sceneEntry("CCSprite", "r", sceneFileData("colors.png", "", "2")), "", ""},
        // JSON has no resource type (-1); the binary text is empty, which reads as 0.
        {"resource type null", sceneEntry("CCSprite", "r", sceneFileData("colors.png", "", "")), "", "sprite"},
        {"neither path nor plist", sceneEntry("CCSprite", "r", sceneFileData("", "", "0")), "", ""},
        {"entry without a name", sceneEntry("CCSprite", "", sceneFileData("colors.png")), "sprite", "sprite",
         "CCSprite"},
        // Five members: the binary form lacks positions 5 and 6.
        {"short entry",
         R"({"__type":"c","classname":"CCSprite","name":"r","f3":0,"fileData":)" + sceneFileData("colors.png") + "}",
         "sprite", ""},
        {"entry without file data", R"({"__type":"c","classname":"CCSprite","name":"r","f3":0,"f4":0,"f5":0,"f6":0})",
         "", ""},
    };
    for (const Case& c : cases)
    {
        for (bool binary : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + ", " + form(binary));
            // Keeps the loader's messages about refused entries out of the test output; the
            // captured text is dropped.
            StdoutCapture quiet;
            CCNode* object = loadObject({c.entry}, binary);
            quiet.finish();
            EXPECT_EQ(binary ? c.binary : c.json, shown(object, c.name));
        }
    }
}

TEST_F(ComRenderTest, AttachingAddsTheNodeAndDetachingRemovesIt)
{
    CCSprite* sprite = CCSprite::create("colors.png");
    ASSERT_NE(nullptr, sprite);
    CCComRender* render = CCComRender::create(sprite, "look");
    CCNode* owner = CCNode::create();
    ASSERT_TRUE(owner->addComponent(render));
    EXPECT_EQ(owner, sprite->getParent());
    // Setting the node it already shows must not lose that node, even though the component is the
    // one holding it.
    render->setNode(sprite);
    EXPECT_EQ(sprite, render->getNode());
    // Detaching goes by the name given to create(), and must take the sprite out of the owner as
    // well.
    ASSERT_TRUE(owner->removeComponent("look"));
    EXPECT_EQ(nullptr, sprite->getParent());

    CCComRender* empty = CCComRender::create();
    EXPECT_STREQ("CCComRender", empty->getName());
    ASSERT_TRUE(owner->addComponent(empty));
    // The sprite has left and a component without a node adds nothing, so the owner has no
    // children at all.
    EXPECT_EQ(0u, owner->getChildrenCount());

    rapidjson::Document doc;
    // A null name and a missing file are both reported by the return value, and the same document
    // can be used again for the successful read.
    EXPECT_FALSE(empty->readJson(nullptr, doc));
    EXPECT_FALSE(empty->readJson("missing.json", doc));
    EXPECT_TRUE(empty->readJson("ui.json", doc));
}

}  // namespace
