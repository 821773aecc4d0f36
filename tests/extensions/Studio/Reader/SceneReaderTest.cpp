/*
 * Builds scenes from files in JSON and binary form and checks the node trees that come out. Obj
 * values are turned into JSON text, which is written as it is or converted into its binary twin,
 * and both must meet the same expectations. dump and attached flatten a tree into short strings,
 * one for nodes and their properties and one for components, so a whole scene is compared at once.
 * Later tests cover what the reader remembers: which scene answers getNodeByTag after a failed
 * load or after a root is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "extensions/Studio/Reader/SerData.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "extensions/Studio/Reader/SceneFileWriter.h"
#include "extensions/Studio/Trigger/TriggerMng.h"
#include "sprite_nodes/CCSprite.h"
#include "support/AudioTestSupport.h"
#include "support/CsbWriter.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"
#include "support/DirectorFixture.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

using Obj = SceneObj;

// The names of the components that the scenes below attach.
const char* const kComponentNames[] = {"rootAudio", "rootRender", "attr", "failing", "first", "render", "ctrl",
                                       "CCComController"};

std::string num(float v)
{
    return sceneNum(v);
}

std::string rootObject(const Obj& o)
{
    return sceneRoot(o);
}

// The entries of the twin scene: an effect, an attribute file, a tile map and a sprite.
std::string audioEntry(const std::string& name)
{
    return sceneEntry("CCComAudio", name, sceneFileData("effect.wav"));
}

std::string attributeEntry(const std::string& name, int resourceType = 0)
{
    // With 0 the attribute is read and attached; the twin scene passes 1 to get an entry that does
    // not attach.
    return sceneAttributeEntry(name, sceneFileData("attr.json", "", std::to_string(resourceType)));
}

std::string spriteEntry(const std::string& name)
{
    return sceneEntry("CCSprite", name, sceneFileData("colors.png"));
}

// The node tree: tag, the properties that differ from the defaults, '*' for a sprite a
// render component built, '#' for its tile map, and the children in braces.
std::string dump(CCNode* n)
{
    std::string out = std::to_string(n->getTag());
    if (dynamic_cast<CCSprite*>(n) != nullptr)
        out += "*";
    // Returns before the properties and children, so what the map itself contains stays out of the
    // text.
    if (dynamic_cast<CCTMXTiledMap*>(n) != nullptr)
        return out + "#";
    if (n->getPositionX() != 0 || n->getPositionY() != 0)
        out += " at " + num(n->getPositionX()) + "," + num(n->getPositionY());
    if (!n->isVisible())
        out += " hidden";
    if (n->getZOrder() != 0)
        out += " z" + std::to_string(n->getZOrder());
    if (n->getScaleX() != 1 || n->getScaleY() != 1)
        out += " scale " + num(n->getScaleX()) + "," + num(n->getScaleY());
    if (n->getRotation() != 0)
        out += " rot " + num(n->getRotation());
    CCArray* children = n->getChildren();
    if (children != nullptr && children->count() > 0)
    {
        out += " {";
        for (unsigned int i = 0; i < children->count(); ++i)
            out += (i ? " " : "") + dump(static_cast<CCNode*>(children->objectAtIndex(i)));
        out += "}";
    }
    return out;
}

// The attached components of the tree, as "owner tag:component name", depth first.
void attached(CCNode* n, std::vector<std::string>& out)
{
    // Components are looked up by name from a fixed list. One whose name is not in kComponentNames
    // goes unnoticed, and the order within a node is that of the list, not of attachment.
    for (const char* name : kComponentNames)
    {
        if (n->getComponent(name) != nullptr)
            out.push_back(std::to_string(n->getTag()) + ":" + name);
    }
    CCArray* children = n->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        attached(static_cast<CCNode*>(children->objectAtIndex(i)), out);
}

std::string attached(CCNode* root)
{
    std::vector<std::string> names;
    attached(root, names);
    std::string out;
    for (const std::string& s : names)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

class SceneReaderTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // The entries name their files without a directory, so the copies are placed in the
        // temporary directory, beside the scene files.
        dir.write("colors.png", readFile(fixturePath("tilemap_parallax_nodes/colors.png")));
        dir.write("tiny.tmx", readFile(fixturePath("tilemap_parallax_nodes/tiny.tmx")));
        dir.write("attr.json", R"({"hp":3})");
        dir.write("effect.wav", readFile(writeMusic("effect.wav", 0.1, false)));
    }
    void TearDown() override
    {
        // The reader goes first, while the trigger manager, the audio engine and the director
        // still exist.
        delete reader;
        TriggerMng::destroyInstance();
        LanternAudio::SimpleAudioEngine::end();
        DirectorFixture::TearDown();
    }

    // The scene of the twin tests: root 5 with two components; a child 6 with an attribute,
    // a failing attribute, two render components, a nameless entry, and a grandchild 7; a
    // skipped sprite object 8 with child 9; a sibling that also has tag 7.
    static Obj twinScene()
    {
        Obj root;
        root.tag = 5;
        root.x = 1;
        root.y = 2;
        // The render entry leaves no trace in the expected results: the root stays a plain node
        // with its audio component alone.
        root.components = {audioEntry("rootAudio"), spriteEntry("rootRender")};
        Obj child;
        child.tag = 6;
        child.x = 10;
        child.visible = 0;
        child.zorder = 3;
        child.scalex = 2;
        child.scaley = 0.5f;
        child.rotation = 45;
        // The order matters: of the two render entries the tile map comes first and the sprite
        // second, and the later one is what shows in the expected trees. "first" never appears
        // among the attached components.
        child.components = {attributeEntry("attr"), attributeEntry("failing", 1),
                            sceneEntry("CCTMXTiledMap", "first", sceneFileData("tiny.tmx")), spriteEntry("render"),
                            "{\"name\":\"nameless\"}"};
        Obj grandchild;
        grandchild.tag = 7;
        child.children = {grandchild};
        Obj sprite;
        sprite.cls = "CCSprite";
        sprite.tag = 8;
        Obj under;
        under.tag = 9;
        sprite.children = {under};
        Obj sibling;
        sibling.tag = 7;
        // A value other than 0 and 1: the expected trees show this node without "hidden", so 2
        // counts as visible.
        sibling.visible = 2;
        root.children = {child, sprite, sibling};
        return root;
    }

    std::string write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }

    SceneReader* reader = new SceneReader();
};

TEST_F(SceneReaderTest, JsonAndBinaryTwinsBuildTheSameTree)
{
    lantern::test::ScopedLogLevel debugLog;
    const std::string json = rootObject(twinScene());
    // The third file comes from the same text with the writer's second argument set, and must give
    // the same tree.
    const std::string files[] = {write("twin.json", json), write("twin.csb", CsbWriter::fromJson(json)),
                                 write("twinz.csb", CsbWriter::fromJson(json, true))};
    struct Case
    {
        AttachComponentType attach;
        std::string tree;
        std::string attached;
    };
    // The first tree reads as root 5 with children 6 and 7, where 6 holds a sprite with the
    // default tag -1 and the grandchild 7. With ATTACH_RENDER_NODE the sprite itself becomes node
    // 6: "6*" carries the position, scale and rotation and holds the grandchild, and no render
    // component is attached. The cast value 7 gives the same result as ATTACH_RENDER_NODE.
    const Case cases[] = {
        {ATTACH_EMPTY_NODE, "5 at 1,2 {6 at 10,0 hidden z3 scale 2,0.5 rot 45 {-1* 7} 7}",
         "5:rootAudio 6:attr 6:render"},
        {ATTACH_RENDER_NODE, "5 at 1,2 {6* at 10,0 hidden z3 scale 2,0.5 rot 45 {7} 7}", "5:rootAudio 6:attr"},
        {static_cast<AttachComponentType>(7), "5 at 1,2 {6* at 10,0 hidden z3 scale 2,0.5 rot 45 {7} 7}",
         "5:rootAudio 6:attr"},
    };
    for (const std::string& file : files)
    {
        // One reader builds all nine scenes in turn, so the tag lookups below must answer from the
        // newest.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(file + " attach " + std::to_string(c.attach));
            StdoutCapture out;
            CCNode* root = reader->createNodeWithSceneFile(file.c_str(), c.attach);
            const std::string log = out.finish();
            ASSERT_NE(nullptr, root);
            EXPECT_EQ(c.tree, dump(root));
            EXPECT_EQ(c.attached, attached(root));
            EXPECT_TRUE(asserted("Unregistered Component!") == false);
            EXPECT_EQ(root, reader->getNodeByTag(5));
            // Two nodes have tag 7. The parent check shows that the search goes down into child 6
            // before it moves on to the sibling.
            CCNode* grandchild = reader->getNodeByTag(7);
            ASSERT_NE(nullptr, grandchild);
            EXPECT_EQ(6, grandchild->getParent()->getTag());
            // The CCSprite object is skipped with all that lies below it, so 9 is missing although
            // it is a plain CCNode.
            EXPECT_EQ(nullptr, reader->getNodeByTag(8));
            EXPECT_EQ(nullptr, reader->getNodeByTag(9));
            if (file.find(".csb") != std::string::npos)
            {
                EXPECT_NE(std::string::npos, log.find("classname = CCComAttribute")) << log;
            }
        }
    }
}

TEST_F(SceneReaderTest, UnknownComponentClassesAreReportedAndSkipped)
{
    Obj root;
    root.tag = 1;
    Obj child;
    child.tag = 2;
    // The unknown entry stands before the good one, so "2:attr" shows that the reader reports it
    // and goes on with the list.
    child.components = {sceneEntry("Bogus", "x", sceneFileData("colors.png")), attributeEntry("attr")};
    root.children = {child};
    const std::string json = rootObject(root);
    for (const std::string& file : {write("u.json", json), write("u.csb", CsbWriter::fromJson(json))})
    {
        SCOPED_TRACE(file);
        engine->asserts.clear();
        CCNode* scene = reader->createNodeWithSceneFile(file.c_str());
        ASSERT_NE(nullptr, scene);
        EXPECT_TRUE(asserted("Unregistered Component!"));
        EXPECT_EQ("2:attr", attached(scene));
    }
}

TEST_F(SceneReaderTest, MinimalRootsTakeTheDefaults)
{
    struct Case
    {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"JSON root with only a class name", write("min.json", R"({"classname":"CCNode"})")},
        {"binary root with one member", write("min.csb", CsbWriter::fromJson(R"({"classname":"CCNode"})"))},
        {"binary root whose class is not examined", write("other.csb", CsbWriter::fromJson(R"({"classname":"X"})"))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCNode* root = reader->createNodeWithSceneFile(c.file.c_str());
        ASSERT_NE(nullptr, root);
        // A bare "-1" is the default tag with position 0, z order 0, scale 1, no rotation and no
        // children; dump would print any difference.
        EXPECT_EQ("-1", dump(root));
        EXPECT_TRUE(root->isVisible());
    }
}

TEST_F(SceneReaderTest, ShortBinaryMemberListsReadAsAbsent)
{
    // A game object with three members (no children or components at 12 and 13), a component
    // with one member, and a game object whose member 1 is not its class name.
    const std::string json = R"({"classname":"CCNode","objecttag":1,"f2":0,"f3":0,"f4":0,"f5":0,"f6":0,"f7":0,)"
                             R"("f8":0,"f9":0,"f10":0,"gameobjects":[)"
                             R"({"objecttag":2,"classname":"CCNode","x":3},)"
                             R"({"classname":"CCNode","objecttag":4},)"
                             R"({"n":0,"classname":"CCNode","objecttag":5,"f3":0,"f4":0,"f5":0,"f6":0,"f7":0,)"
                             R"("f8":0,"f9":0,"f10":0,"f11":0,"gameobjects":[],"components":[{"name":"c"},{}]}]})";
    // Positions count from 0. The objects with tags 2 and 5 have their class name at 1 and are
    // built; the one with tag 4 has it at 0 and is skipped. The tags themselves stand at 1, 0 and
    // 2 in the nodes that are built and are still found, so these properties are matched by name
    // and not by position.
    const std::string file = write("short.csb", CsbWriter::fromJson(json));
    CCNode* root = reader->createNodeWithSceneFile(file.c_str());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("1 {2 at 3,0 5}", dump(root));
    EXPECT_EQ("", attached(root));
}

// The case of the extension does not matter, and the last extension decides: "h.json.bak" is
// refused. The refused files all hold valid JSON, so the name alone is the reason.
TEST_F(SceneReaderTest, FileNamesChooseTheFormByExtension)
{
    const std::string json = R"({"classname":"CCNode","objecttag":3})";
    const std::string csb = CsbWriter::fromJson(json);
    struct Case
    {
        std::string name;
        std::string bytes;
        bool built;
    };
    const Case cases[] = {
        {"a.json", json, true}, {"b.JSON", json, true}, {"c.Json", json, true},
        {"d.csb", csb, true},   {"e.CSB", csb, true},   {"f.cSb", csb, true},
        {"g.txt", json, false}, {"noext", json, false}, {"h.json.bak", json, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        StdoutCapture out;
        CCNode* root = reader->createNodeWithSceneFile(path.c_str());
        const std::string log = out.finish();
        EXPECT_EQ(c.built, root != nullptr);
        if (!c.built)
        {
            EXPECT_NE(std::string::npos, log.find("read json file extension [" + path + "] error!")) << log;
        }
    }
    EXPECT_EQ(nullptr, reader->createNodeWithSceneFile(nullptr));
}

TEST_F(SceneReaderTest, AFailedLoadKeepsTheEarlierScene)
{
    const std::string good = rootObject(twinScene());
    // This scene has to survive the failures below; the node with tag 7 under parent 6 is the mark
    // that it did.
    ASSERT_NE(nullptr, reader->createNodeWithSceneFile(write("good.json", good).c_str()));
    std::string arrayRoot = CsbWriter::fromJson(R"({"a":1})");
    // Node 0 is the root; with its object index at -1 it is read as an array, not an object.
    CsbWriter::setNodeField(arrayRoot, 0, CsbWriter::kObjIndex, -1);
    std::string damaged = CsbWriter::fromJson(good);
    CsbWriter::makeCycle(damaged, 12, 0);
    struct Case
    {
        const char* name;
        std::string file;
    };
    // The NUL text is given its length, 3, because a plain literal would end at its first byte and
    // repeat the empty file case.
    const Case cases[] = {
        {"missing JSON file", dir.file("missing.json")},
        {"empty JSON file", write("empty.json", "")},
        {"JSON file starting with NUL", write("nul.json", std::string("\0{}", 3))},
        {"JSON syntax error", write("bad.json", "{\"classname\":")},
        {"JSON nested too deeply", write("deep.json", "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}")},
        {"missing binary file", dir.file("missing.csb")},
        {"empty binary file", write("empty.csb", "")},
        {"damaged binary file", write("damaged.csb", damaged)},
        {"binary root that is an array", write("array.csb", arrayRoot)},
        {"binary root without members", write("bare.csb", CsbWriter::fromJson("{}"))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StdoutCapture out;
        EXPECT_EQ(nullptr, reader->createNodeWithSceneFile(c.file.c_str()));
        CCNode* seven = reader->getNodeByTag(7);
        ASSERT_NE(nullptr, seven);
        EXPECT_EQ(6, seven->getParent()->getTag());
    }
    // A JSON root that is no CCNode builds nothing and forgets the earlier scene.
    EXPECT_EQ(nullptr, reader->createNodeWithSceneFile(write("sprite.json", R"({"classname":"CCSprite"})").c_str()));
    // A null result therefore does not tell a caller that the earlier scene can still be searched.
    EXPECT_EQ(nullptr, reader->getNodeByTag(7));
}

TEST_F(SceneReaderTest, TheReaderForgetsARootThatWasDestroyed)
{
    const std::string file = write("s.json", rootObject(twinScene()));
    // A pool of its own lets the test decide when the autoreleased root loses that reference.
    // After the pop the retain below is what keeps the tree alive, and the release destroys it.
    CCPoolManager::sharedPoolManager()->push();
    CCNode* root = reader->createNodeWithSceneFile(file.c_str());
    ASSERT_NE(nullptr, root);
    root->retain();
    CCPoolManager::sharedPoolManager()->pop();
    // The root is found while it lives, and the lookups after the release give null: the reader
    // remembers the root without keeping it alive.
    EXPECT_EQ(root, reader->getNodeByTag(5));
    root->release();
    EXPECT_EQ(nullptr, reader->getNodeByTag(5));
    EXPECT_EQ(nullptr, reader->getNodeByTag(7));

    // A root that outlives its reader, and a reader that built a newer scene.
    SceneReader* other = new SceneReader();
    CCPoolManager::sharedPoolManager()->push();
    CCNode* first = other->createNodeWithSceneFile(file.c_str());
    first->retain();
    CCNode* second = other->createNodeWithSceneFile(file.c_str());
    second->retain();
    CCPoolManager::sharedPoolManager()->pop();
    // `first` dies when the reader already points at `second`. Forgetting the scene on the death
    // of just any root would lose the newer one.
    first->release();
    EXPECT_EQ(second, other->getNodeByTag(5));
    // The reader goes before its root, so the destruction of `second` must not reach back into the
    // deleted reader.
    delete other;
    second->release();
}

TEST_F(SceneReaderTest, PurgeEndsTheSharedReader)
{
    SceneReader* shared = SceneReader::sharedSceneReader();
    EXPECT_STREQ("1.2.0.0", SceneReader::sceneReaderVersion());
    shared->purge();
    // `shared` is not used after the purge. The next call has to supply an instance that can load
    // a scene, and that one is purged too so that it does not outlive the test.
    SceneReader* again = SceneReader::sharedSceneReader();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(nullptr, again->createNodeWithSceneFile(write("p.json", R"({"classname":"CCNode"})").c_str()));
    again->purge();
}

}  // namespace
