/*
 * Checks how armature files become registered records, mostly by comparing text dumps instead of
 * single fields. The tests write bytes into the fixture's directory, register the file with the
 * shared armature data manager and then look at what it holds, in most cases through the text that
 * dumpRecords prints for an armature and a texture name. The JSON text is the reference: CsbWriter
 * builds the binary form from it, and the XML form has to lead to the same dump. The manager is
 * state shared by all cases and many of them reuse the same names, so a file is removed before the
 * next one that defines those names is loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"
#include "support/CsbWriter.h"
#include "support/DirectorFixture.h"
#include "tests/extensions/Studio/Armature/utils/ArmatureFixtures.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class DataReaderTest : public DirectorFixture
{
protected:
    void TearDown() override
    {
        // Drops the shared manager while the director fixture is still up, so no records pass from
        // one test to the next.
        CCArmatureDataManager::purge();
        DirectorFixture::TearDown();
    }
    // Stores the bytes under the given name and registers them in one step. The returned path is
    // the one used for registration, and removeArmatureFileInfo needs that same path to take the
    // records out again.
    std::string load(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.write(name, bytes);
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(path.c_str());
        return path;
    }
    CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }
};

// Uses the JSON dump as the expected value for the stored and the compressed binary form, so a
// difference in any dumped field fails without listing the fields here.
TEST_F(DataReaderTest, JsonAndBinaryGiveTheSameRecords)
{
    struct Case
    {
        const char* json;
        const char* armature;
        const char* texture;
    };
    const Case cases[] = {{kHeroJson, "hero", "body.png"}, {kHeroJson11, "hero11", "t"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.armature);
        const std::string jsonPath = load(std::string(c.armature) + ".json", c.json);
        const std::string fromJson = dumpRecords(c.armature, c.texture);
        // Two empty dumps would compare equal, so the reference must be shown to hold a track
        // before anything is compared with it.
        ASSERT_NE(std::string::npos, fromJson.find("track body")) << fromJson;
        // The binary files define the same names. Without this removal, and the empty dump checked
        // after it, leftover JSON records could make the comparison below succeed.
        manager()->removeArmatureFileInfo(jsonPath.c_str());
        EXPECT_EQ("", dumpRecords(c.armature, c.texture));
        for (bool compressed : {false, true})
        {
            // The added z gives the compressed file its own path: hero.csb is the stored form and
            // heroz.csb the compressed one.
            const std::string path = load(std::string(c.armature) + (compressed ? "z" : "") + ".csb",
                                          CsbWriter::fromJson(c.json, compressed));
            EXPECT_EQ(fromJson, dumpRecords(c.armature, c.texture)) << (compressed ? "zlib" : "stored");
            manager()->removeArmatureFileInfo(path.c_str());
        }
    }
    // Spot checks of the version rules on the JSON records.
    load("hero11.json", kHeroJson11);
    // The loop removed its own copy of these records, which is why the JSON was loaded again just
    // above.
    const std::string v11 = dumpRecords("hero11", "t");
    EXPECT_NE(std::string::npos, v11.find("bone body parent '' (2.00000,3.00000 z0 k0.00000,0.00000 c2.00000,1.00000 rgba20,30,40,10)"))
        << v11;
    // The display's file name comes back joined to the directory of the file that was loaded.
    EXPECT_NE(std::string::npos, v11.find("display 2 '" + dir.path() + "/fire.plist'")) << v11;
    EXPECT_NE(std::string::npos, v11.find("skin (1.00000,2.00000 z0 k0.10000,0.20000 c1.50000,0.50000)")) << v11;
    // Frames sorted by start, no closing frame, eight easing parameters.
    const size_t first = v11.find("frame @0");
    const size_t second = v11.find("frame @5");
    // npos is the largest size_t, so a missing second frame would still satisfy first < second.
    // Both positions are therefore tested against npos first.
    EXPECT_TRUE(first != std::string::npos && second != std::string::npos && first < second) << v11;
    EXPECT_NE(std::string::npos, v11.find("p8,1.00000")) << v11;
}

// Compares whole dumps first, then looks for the values that the XML reader has to derive. Both
// dumps pass the same third argument, since only dumps made in the same form can be equal.
TEST_F(DataReaderTest, XmlGivesTheJsonRecordsAfterItsConventions)
{
    load("hero.json", kHeroJson);
    const std::string fromJson = dumpRecords("hero", "body.png", false);
    // Both files describe the armature hero, so the JSON records must be gone before the XML is
    // loaded.
    manager()->removeArmatureFileInfo((dir.path() + "/hero.json").c_str());
    load("hero.xml", kHeroXml);
    EXPECT_EQ(fromJson, dumpRecords("hero", "body.png", false));
    // The closing frame, the unwrapped rotations and the summed starts.
    const std::string xml = dumpRecords("hero", "body.png", false);
    // The track lasts 12 and its closing frame starts at 12, so these two checks belong together.
    EXPECT_NE(std::string::npos, xml.find("track body dl0.00000 sc1.00000 dur12.00000")) << xml;
    EXPECT_NE(std::string::npos, xml.find("frame @12")) << xml;
    // -190 * pi / 180 = -3.31613. Wrapped into a half turn, the same angle would read 170 degrees,
    // or 2.96706.
    EXPECT_NE(std::string::npos, xml.find("k-3.31613")) << xml;  // -190 degrees
    EXPECT_NE(std::string::npos, xml.find("bd770/1")) << xml;
}

// Covers input whose binary reading depends on the position or number of children and not just on
// their keys. Each case loads one small file and looks for one piece of text in its dump.
TEST_F(DataReaderTest, BinaryFormDifferences)
{
    struct Case
    {
        const char* name;
        const char* json;
        const char* expect;  // a line of the binary form's records
        const char* armature;
        const char* texture;
    };
    // The first two cases share one document: with a content scale of 0.5 the bone's x stays 4, as
    // it was read before the scale, while the frame's x becomes 4 * 0.5 = 2. In the colour case
    // 10, 20 and 30 are given, yet all four channels stay 255.
    const Case cases[] = {
        {"content scale after the armatures scales only later data",
         R"({"armature_data":[{"s":"","version":0.3,"name":"cs","bone_data":[{"name":"b","x":4}]}],"content_scale":0.5,)"
         R"("animation_data":[{"name":"cs","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[{"fi":0,"x":4}]}]}]}]})",
         "bone b parent '' (4.00000", "cs", ""},
        {"", R"({"armature_data":[{"s":"","version":0.3,"name":"cs","bone_data":[{"name":"b","x":4}]}],"content_scale":0.5,)"
             R"("animation_data":[{"name":"cs","mov_data":[{"name":"m","mov_bone_data":[{"name":"b","frame_data":[{"fi":0,"x":4}]}]}]}]})",
         "frame @0 dr1 (2.00000", "cs", ""},
        {"texture without pX keeps 0.5", R"({"texture_data":[{"name":"t","pY":0.25}]})", "pivot 0.50000,0.25000", "",
         "t"},
        {"lp text other than 1 is false",
         R"({"animation_data":[{"name":"lp","mov_data":[{"name":"m","lp":"true"}]}]})", "lp0", "lp", ""},
        {"a display without displayType second is dropped",
         R"({"armature_data":[{"s":"","version":0.3,"name":"dd","bone_data":[{"name":"b","display_data":[)"
         R"({"displayType":1,"name":"x"},{"name":"y","displayType":1}]}]}]})",
         "display 1 'y'\n", "dd", ""},
        {"a colour object of three children sets the flag and keeps 255 each",
         R"({"armature_data":[{"s":"","version":1.1,"name":"c3","bone_data":[{"name":"b","color":{"a":10,"r":20,"g":30}}]}]})",
         "rgba255,255,255,255)", "c3", ""},
        {"an armature named by its third child", R"({"armature_data":[{"a":"","b":0.5,"c":"third","d":[]}]})",
         "armature third", "third", ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // An empty name marks a second check on the document of the case before it.
        SCOPED_TRACE(c.name[0] ? c.name : "previous case");
        const std::string path = load("diff" + std::to_string(n++) + ".csb", CsbWriter::fromJson(c.json));
        const std::string records = dumpRecords(c.armature, c.texture);
        EXPECT_NE(std::string::npos, records.find(c.expect)) << records;
        // Only the dropped display case has a display named x, the one whose displayType comes
        // first. For the other cases this holds anyway.
        EXPECT_EQ(std::string::npos, records.find("display 1 'x'")) << records;
        manager()->removeArmatureFileInfo(path.c_str());
    }
}

// Feeds damaged or incomplete files to the three readers. A case can demand that nothing is
// registered, that certain records survive, that a certain text is logged, or a mix of these.
TEST_F(DataReaderTest, MalformedFilesSkipTheBadPartsAndKeepTheRest)
{
    std::string truncated = CsbWriter::fromJson(kHeroJson);
    CsbWriter::truncate(truncated, 60);
    std::string nodeOffset = CsbWriter::fromJson(kHeroJson);
    // 1u << 30 places the node area 1 GiB into a file that is far smaller.
    CsbWriter::setHeader(nodeOffset, CsbWriter::kNodeOffset, 1u << 30);
    std::string bomb = CsbWriter::compress(CsbWriter::fromJson(kHeroJson));
    // The header is changed after compression, so the payload stays intact and only the announced
    // size is false.
    CsbWriter::setHeader(bomb, CsbWriter::kDataSize, 0xffffffffu);
    struct Case
    {
        const char* name;
        std::string file;
        std::string bytes;
        std::string expect;  // armature, animation and texture names registered, and a log text
        std::string log;
    };
    // Wrong JSON types fall back to defaults: the version "1" is read as 0.1, the texts for x and
    // z as 0, and an empty skin gets scales of 1. In the vertex case the point with x alone is
    // dropped; the text right after "contour " and the closing newline show that (3, 4) is the one
    // point left.
    const Case cases[] = {
        {"XML syntax error", "bad.xml", "<skeleton><armatures>", "", ""},
        {"XML names missing",
         "names.xml",
         R"(<s><armatures><armature><b name="x"/></armature><armature name="ok"><b/><b name="b"/></armature></armatures>)"
         R"(<animations><animation name="nobody"/><animation name="ok"><mov><b name="b"/></mov>)"
         R"(<mov name="m"><b name="ghost"><f/></b><b name="b"/></mov></animation></animations></s>)",
         "armature ok|animation ok|movement m|track b", "an armature without a name is skipped"},
        {"XML texture of width 0", "w0.xml", R"(<s><TextureAtlas><SubTexture name="t" pX="3" pY="4" width="0" height="8"/></TextureAtlas></s>)",
         "texture t pivot 0.50000,0.50000", ""},
        {"JSON parse error", "bad.json", "{\"armature_data\": [", "", "GetParseError"},
        {"JSON wrong types and an empty skin", "types.json",
         R"({"armature_data":[7,{"name":"ok","version":"1","bone_data":[{"name":"b","z":"3","x":"1",)"
         R"("display_data":[{"name":"s","skin_data":[]}]}]}],"config_file_path":["sheet"]})",
         "armature ok v0.10000| bone b parent '' (0.00000,0.00000 z0|skin (0.00000,0.00000 z0 k0.00000,0.00000 c1.00000,1.00000)",
         ""},
        {"JSON frames out of order are sorted", "order.json",
         R"({"armature_data":[{"name":"o","version":0.3}],"animation_data":[{"name":"o","mov_data":[{"name":"m",)"
         R"("mov_bone_data":[{"name":"b","frame_data":[{"fi":9},{"fi":-2},{"fi":4}]}]}]}]})",
         "frame @-2|frame @4|frame @9", ""},
        {"binary truncated to 60 bytes", "t.csb", truncated, "", "refused"},
        {"binary node area past the end", "n.csb", nodeOffset, "", "refused"},
        {"binary 4 GB data size", "b.csb", bomb, "", "refused"},
        {"binary armature with two children", "a2.csb",
         CsbWriter::fromJson(R"({"armature_data":[{"version":0.3,"name":"short"},{"s":"","version":0.3,"name":"ok","bone_data":[]}]})"),
         "armature ok", "an armature with 2 members is skipped"},
        {"binary vertex with one child", "v.csb",
         CsbWriter::fromJson(R"({"texture_data":[{"name":"t","contour_data":[{"vertex":[{"x":1},{"x":3,"y":4}]}]}]})"),
         "contour 3.00000,4.00000\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Asserts recorded by an earlier case must not count for this one.
        engine->asserts.clear();
        // Capturing starts right before the load and ends right after it, so the log holds this
        // load's output and nothing from the dumps.
        StdoutCapture out;
        const std::string path = load(c.file, c.bytes);
        const std::string log = out.finish();
        std::string records;
        // A name that isn't registered adds nothing to the text, so one list serves all cases. The
        // name hero is there for the three damaged binaries, which are built from kHeroJson.
        for (const char* a : {"ok", "o", "x", "hero", "short"})
            records += dumpRecords(a, "");
        records += dumpRecords("", "t");
        // An empty expectation is a strict one: no listed name may have left a record. The loop
        // below then has nothing to do.
        if (c.expect.empty())
        {
            EXPECT_EQ("", records);
        }
        size_t from = 0;
        // Splits the expectation at the bars. For "armature ok|track b" the first pass takes
        // "armature ok" and moves to the character after the bar; the second finds no bar, takes
        // the rest and ends the loop.
        while (from < c.expect.size())
        {
            const size_t bar = c.expect.find('|', from);
            const std::string part = c.expect.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            const size_t at = records.find(part);
            EXPECT_NE(std::string::npos, at) << part << "\n" << records;
            from = bar == std::string::npos ? c.expect.size() : bar + 1;
        }
        if (!c.log.empty())
        {
            EXPECT_NE(std::string::npos, log.find(c.log)) << log;
        }
        manager()->removeArmatureFileInfo(path.c_str());
    }
}

TEST_F(DataReaderTest, AnXmlSyntaxErrorIsReportedAndLoadsNothing)
{
    // The armature element is never closed before the closing tag of its parent. Although its name
    // was readable, it must not be registered.
    load("broken.xml", "<skeleton><armatures><armature name=\"a\"></armatures>");
    EXPECT_TRUE(asserted("XML error  or  XML is empty."));
    EXPECT_EQ(nullptr, manager()->getArmatureData("a"));
}

// The same content is accepted or ignored depending on the file name alone. Matching is case
// sensitive, as hero.xml loads and hero.XML doesn't, and a name without an extension loads
// nothing.
TEST_F(DataReaderTest, ExtensionsChooseTheReader)
{
    struct Case
    {
        std::string path;
        const char* bytes;
        bool loads;
    };
    const Case cases[] = {
        {"a/b/hero.ExportJson", kHeroJson, true},
        {"hero.xml", kHeroXml, true},
        {"hero.XML", kHeroXml, false},
        {"hero", kHeroJson, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        load(c.path, c.bytes);
        EXPECT_EQ(c.loads, manager()->getArmatureData("hero") != nullptr);
        // Every case uses the armature name hero, so a copy left behind would make the next case
        // appear to load. Removal is also called for files that registered nothing.
        manager()->removeArmatureFileInfo(dir.file(c.path).c_str());
        EXPECT_EQ(nullptr, manager()->getArmatureData("hero"));
    }
}

}  // namespace
