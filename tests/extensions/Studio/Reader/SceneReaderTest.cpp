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
#include "support/CsbWriter.h"
#include "support/DirectorFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Attach order of the fake components, as "owner tag:component name".
std::vector<std::string> g_attached;

// Reads "name" and "fail" from either form of its entry.
bool readEntry(void* r, std::string& name, bool& fail)
{
    SerData* data = static_cast<SerData*>(r);
    if (data == nullptr)
        return false;
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    if (data->_jsonValue != nullptr)
    {
        const char* n = h->getStringValue_json(*data->_jsonValue, "name", "");
        name = n;
        fail = h->getIntValue_json(*data->_jsonValue, "fail", 0) != 0;
        return true;
    }
    // Binary: the members of the entry, of which the loader gives names and values.
    CocoLoader* loader = data->_cocoLoader;
    stExpCocoNode* members = data->_cocoNode;
    for (int i = 0; i < 8; ++i)
    {
        if (std::strcmp(members[i].GetName(loader), "name") == 0)
            name = members[i].GetValue(loader);
        else if (std::strcmp(members[i].GetName(loader), "fail") == 0)
            fail = std::strcmp(members[i].GetValue(loader), "1") == 0;
        if (std::strcmp(members[i].GetName(loader), "end") == 0)
            break;
    }
    return true;
}

class FakeComponent : public CCComponent
{
public:
    static CCObject* createInstance()
    {
        FakeComponent* c = new FakeComponent();
        c->autorelease();
        return c;
    }
    bool serialize(void* r) override
    {
        std::string name;
        bool fail = false;
        if (!readEntry(r, name, fail))
            return false;
        setName(name.c_str());
        return !fail;
    }
    void onEnter() override { g_attached.push_back(std::to_string(m_pOwner->getTag()) + ":" + getName()); }
};

// Marks the node a render component built.
class RenderedNode : public CCNode
{
};

class FakeRender : public CCComRender
{
public:
    static CCObject* createInstance()
    {
        FakeRender* c = new FakeRender();
        c->autorelease();
        return c;
    }
    bool serialize(void* r) override
    {
        std::string name;
        bool fail = false;
        if (!readEntry(r, name, fail))
            return false;
        setName(name.c_str());
        // The component holds the node's only reference.
        RenderedNode* node = new RenderedNode();
        node->init();
        setNode(node);
        node->release();
        return !fail;
    }
    void onEnter() override { g_attached.push_back(std::to_string(m_pOwner->getTag()) + ":" + getName()); }
};

// Registered before any scene reader exists, so they stand in for the real components.
const bool g_registered = [] {
    ObjectFactory* f = ObjectFactory::getInstance();
    f->registerType(ObjectFactory::TInfo("CCComRender", &FakeRender::createInstance));
    f->registerType(ObjectFactory::TInfo("CCComAttribute", &FakeComponent::createInstance));
    f->registerType(ObjectFactory::TInfo("CCComAudio", &FakeComponent::createInstance));
    f->registerType(ObjectFactory::TInfo("CCComController", &FakeComponent::createInstance));
    return true;
}();

// A scene object written with its members at the binary form's positions, so that the same
// text also converts into the binary twin.
struct Obj
{
    std::string cls = "CCNode";
    int tag = -1;
    float x = 0, y = 0;
    int visible = 1, zorder = 0;
    float scalex = 1, scaley = 1, rotation = 0;
    std::vector<std::string> components;  // JSON objects
    std::vector<Obj> children;
};

std::string num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string list(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

std::string properties(const Obj& o)
{
    return "\"x\":" + num(o.x) + ",\"y\":" + num(o.y) + ",\"visible\":" + std::to_string(o.visible)
           + ",\"objecttag\":" + std::to_string(o.tag) + ",\"zorder\":" + std::to_string(o.zorder)
           + ",\"scalex\":" + num(o.scalex) + ",\"scaley\":" + num(o.scaley) + ",\"rotation\":" + num(o.rotation);
}

std::string gameObject(const Obj& o)
{
    std::vector<std::string> kids;
    for (const Obj& c : o.children)
        kids.push_back(gameObject(c));
    return "{\"name\":\"n\",\"classname\":\"" + o.cls + "\"," + properties(o) + ",\"f10\":0,\"f11\":0,"
           + "\"gameobjects\":" + list(kids) + ",\"components\":" + list(o.components) + "}";
}

std::string rootObject(const Obj& o)
{
    std::vector<std::string> kids;
    for (const Obj& c : o.children)
        kids.push_back(gameObject(c));
    return "{\"classname\":\"" + o.cls + "\",\"name\":\"scene\"," + properties(o) + ",\"f10\":0,\"gameobjects\":"
           + list(kids) + ",\"f12\":0,\"Triggers\":[],\"f14\":0,\"components\":" + list(o.components) + "}";
}

std::string component(const std::string& cls, const std::string& name, bool fail = false)
{
    return "{\"name\":\"" + name + "\",\"classname\":\"" + cls + "\",\"fail\":" + (fail ? "1" : "0")
           + ",\"end\":0}";
}

// The node tree: tag, the properties that differ from the defaults, '*' for a node built by a
// render component, and the children in braces.
std::string dump(CCNode* n)
{
    std::string out = std::to_string(n->getTag());
    if (dynamic_cast<RenderedNode*>(n) != nullptr)
        out += "*";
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

std::string join(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

class SceneReaderTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        ASSERT_TRUE(g_registered);
        g_attached.clear();
    }
    void TearDown() override
    {
        delete reader;
        DirectorFixture::TearDown();
    }

    // The scene of the twin tests: root 5 with two components; a child 6 with an attribute,
    // a failing controller, two render components, an unknown and a nameless entry, and a
    // grandchild 7; a skipped sprite object 8 with child 9; a sibling that also has tag 7.
    static Obj twinScene()
    {
        Obj root;
        root.tag = 5;
        root.x = 1;
        root.y = 2;
        root.components = {component("CCComAudio", "rootAudio"), component("CCSprite", "rootRender")};
        Obj child;
        child.tag = 6;
        child.x = 10;
        child.visible = 0;
        child.zorder = 3;
        child.scalex = 2;
        child.scaley = 0.5f;
        child.rotation = 45;
        child.components = {component("CCComAttribute", "attr"), component("CCComController", "failing", true),
                            component("CCSprite", "first"), component("CCArmature", "render"),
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
        sibling.visible = 2;
        root.children = {child, sprite, sibling};
        return root;
    }

    std::string write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }

    SceneReader* reader = new SceneReader();
};

TEST_F(SceneReaderTest, JsonAndBinaryTwinsBuildTheSameTree)
{
    const std::string json = rootObject(twinScene());
    const std::string files[] = {write("twin.json", json), write("twin.csb", CsbWriter::fromJson(json)),
                                 write("twinz.csb", CsbWriter::fromJson(json, true))};
    struct Case
    {
        AttachComponentType attach;
        std::string tree;
        std::string attached;
    };
    const Case cases[] = {
        {ATTACH_EMPTY_NODE, "5 at 1,2 {6 at 10,0 hidden z3 scale 2,0.5 rot 45 {7} 7}", "5:rootAudio 6:attr 6:render"},
        {ATTACH_RENDER_NODE, "5 at 1,2 {6* at 10,0 hidden z3 scale 2,0.5 rot 45 {7} 7}", "5:rootAudio 6:attr"},
        {static_cast<AttachComponentType>(7), "5 at 1,2 {6* at 10,0 hidden z3 scale 2,0.5 rot 45 {7} 7}",
         "5:rootAudio 6:attr"},
    };
    for (const std::string& file : files)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(file + " attach " + std::to_string(c.attach));
            g_attached.clear();
            StdoutCapture out;
            CCNode* root = reader->createNodeWithSceneFile(file.c_str(), c.attach);
            const std::string log = out.finish();
            ASSERT_NE(nullptr, root);
            EXPECT_EQ(c.tree, dump(root));
            EXPECT_EQ(c.attached, join(g_attached));
            EXPECT_TRUE(asserted("Unregistered Component!") == false);
            EXPECT_EQ(root, reader->getNodeByTag(5));
            CCNode* grandchild = reader->getNodeByTag(7);
            ASSERT_NE(nullptr, grandchild);
            EXPECT_EQ(6, grandchild->getParent()->getTag());
            EXPECT_EQ(nullptr, reader->getNodeByTag(8));
            EXPECT_EQ(nullptr, reader->getNodeByTag(9));
            if (file.find(".csb") != std::string::npos)
                EXPECT_NE(std::string::npos, log.find("classname = CCComAttribute")) << log;
        }
    }
}

TEST_F(SceneReaderTest, UnknownComponentClassesAreReportedAndSkipped)
{
    Obj root;
    root.tag = 1;
    Obj child;
    child.tag = 2;
    child.components = {component("Bogus", "x"), component("CCComAttribute", "attr")};
    root.children = {child};
    const std::string json = rootObject(root);
    for (const std::string& file : {write("u.json", json), write("u.csb", CsbWriter::fromJson(json))})
    {
        SCOPED_TRACE(file);
        engine->asserts.clear();
        g_attached.clear();
        ASSERT_NE(nullptr, reader->createNodeWithSceneFile(file.c_str()));
        EXPECT_TRUE(asserted("Unregistered Component!"));
        EXPECT_EQ("2:attr", join(g_attached));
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
    const std::string file = write("short.csb", CsbWriter::fromJson(json));
    CCNode* root = reader->createNodeWithSceneFile(file.c_str());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("1 {2 at 3,0 5}", dump(root));
    EXPECT_TRUE(g_attached.empty());
}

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
            EXPECT_NE(std::string::npos, log.find("read json file extension [" + path + "] error!")) << log;
    }
    EXPECT_EQ(nullptr, reader->createNodeWithSceneFile(nullptr));
}

TEST_F(SceneReaderTest, AFailedLoadKeepsTheEarlierScene)
{
    const std::string good = rootObject(twinScene());
    ASSERT_NE(nullptr, reader->createNodeWithSceneFile(write("good.json", good).c_str()));
    std::string arrayRoot = CsbWriter::fromJson(R"({"a":1})");
    CsbWriter::setNodeField(arrayRoot, 0, CsbWriter::kObjIndex, -1);
    std::string damaged = CsbWriter::fromJson(good);
    CsbWriter::makeCycle(damaged, 12, 0);
    struct Case
    {
        const char* name;
        std::string file;
    };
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
    EXPECT_EQ(nullptr, reader->getNodeByTag(7));
}

TEST_F(SceneReaderTest, TheReaderForgetsARootThatWasDestroyed)
{
    const std::string file = write("s.json", rootObject(twinScene()));
    CCPoolManager::sharedPoolManager()->push();
    CCNode* root = reader->createNodeWithSceneFile(file.c_str());
    ASSERT_NE(nullptr, root);
    root->retain();
    CCPoolManager::sharedPoolManager()->pop();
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
    first->release();
    EXPECT_EQ(second, other->getNodeByTag(5));
    delete other;
    second->release();
}

TEST_F(SceneReaderTest, PurgeEndsTheSharedReader)
{
    SceneReader* shared = SceneReader::sharedSceneReader();
    EXPECT_STREQ("1.2.0.0", SceneReader::sceneReaderVersion());
    shared->purge();
    SceneReader* again = SceneReader::sharedSceneReader();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(nullptr, again->createNodeWithSceneFile(write("p.json", R"({"classname":"CCNode"})").c_str()));
    again->purge();
}

}  // namespace
