/*
 * Tests the attribute component in two ways: loaded from a scene entry that names a defaults file,
 * and created directly in code. SetUp writes the JSON files, and loadObject builds a scene with
 * one game object from an entry in JSON or binary form. The expected values fix the lookup order:
 * a value stored by a setter comes first, then the parsed file, then the default the caller
 * passes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extensions/Studio/Components/CCComAttribute.h"
#include "extensions/Studio/Components/ComponentsFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class ComAttributeTest : public ComponentsFixture
{
protected:
    void SetUp() override
    {
        ComponentsFixture::SetUp();
        // One member for each typed getter plus a null. The null counts as present: getInt gives 0
        // for it, not the caller's 7.
        dir.write("hero.json", R"({"hp": 3, "speed": 1.5, "boss": true, "title": "orc", "none": null})");
        dir.write("list.json", "[1, 2]");
        // Cut off after the key, so the file exists but parsing it fails.
        dir.write("bad.json", R"({"hp": )");
    }
};

TEST_F(ComAttributeTest, EntriesReadTheirDefaultsFileInBothForms)
{
    struct Case
    {
        const char* what;
        std::string entry;
        bool read;
        // The name the component is looked up by; an entry with an empty name is found under its
        // class name.
        std::string name = "a";
    };
    const Case cases[] = {
        {"defaults file", sceneAttributeEntry("a", sceneFileData("hero.json")), true},
        {"entry without a name", sceneAttributeEntry("", sceneFileData("hero.json")), true, "CCComAttribute"},
        {"resource type 1", sceneAttributeEntry("a", sceneFileData("hero.json", "", "1")), false},
        {"missing file", sceneAttributeEntry("a", sceneFileData("missing.json")), false},
        {"file that does not parse", sceneAttributeEntry("a", sceneFileData("bad.json")), false},
        {"short entry", R"({"__type":"c","classname":"CCComAttribute","name":"a"})", false},
    };
    for (const Case& c : cases)
    {
        for (bool binary : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + ", " + form(binary));
            CCNode* object = loadObject({c.entry}, binary);
            ASSERT_NE(nullptr, object);
            CCComAttribute* a = dynamic_cast<CCComAttribute*>(object->getComponent(c.name.c_str()));
            EXPECT_EQ(c.read, a != nullptr);
            if (a == nullptr)
                continue;
            EXPECT_EQ(3, a->getInt("hp", 7));
            EXPECT_EQ(7, a->getInt("absent", 7));
            EXPECT_EQ(0, a->getInt("none", 7));
            EXPECT_FLOAT_EQ(1.5f, a->getFloat("speed"));
            EXPECT_TRUE(a->getBool("boss"));
            EXPECT_STREQ("orc", a->getCString("title"));
            EXPECT_EQ(nullptr, a->getCString("none", "x"));
        }
    }
}

TEST_F(ComAttributeTest, StoredValuesHideTheFileAndAreNeverConverted)
{
    CCComAttribute* a = CCComAttribute::create();
    EXPECT_EQ(nullptr, a->getCString("title"));
    EXPECT_STREQ("d", a->getCString("title", "d"));
    EXPECT_TRUE(a->parse(dir.file("hero.json")));
    a->setInt("hp", 5);
    a->setFloat("speed", 2.5f);
    a->setBool("boss", false);
    char text[] = "elf";
    a->setCString("title", text);
    // Overwriting the caller's buffer shows that setCString kept its own copy, since the getter
    // still returns elf.
    std::strcpy(text, "imp");
    EXPECT_EQ(5, a->getInt("hp"));
    // hp now holds an int. getFloat neither converts the stored 5 nor falls back to the file's 3,
    // but returns the default.
    EXPECT_FLOAT_EQ(1.5f, a->getFloat("hp", 1.5f));
    EXPECT_FLOAT_EQ(2.5f, a->getFloat("speed"));
    EXPECT_EQ(9, a->getInt("speed", 9));
    EXPECT_FALSE(a->getBool("boss", true));
    EXPECT_STREQ("elf", a->getCString("title"));
    EXPECT_EQ(nullptr, a->getCString("hp"));

    // A file whose root is no object gives defaults only; a parse replaces the earlier file.
    CCComAttribute* b = CCComAttribute::create();
    EXPECT_TRUE(b->parse(dir.file("hero.json")));
    EXPECT_TRUE(b->parse(dir.file("list.json")));
    EXPECT_EQ(7, b->getInt("hp", 7));
}

}  // namespace
