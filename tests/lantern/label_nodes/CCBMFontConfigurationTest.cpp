/*
 * Checks how a text font description becomes glyph definitions, kerning amounts, line height,
 * padding and an atlas path, and how loaded configurations are cached by file name. Most tests
 * write a small font file into a temporary directory, parse it and read the result back; the first
 * uses a complete fixture file. Incomplete, empty or binary input still yields a configuration,
 * with zeros or empty sets in place of what is absent, while a file that cannot be opened yields
 * null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;

namespace {

class CCBMFontConfigurationTest : public ::testing::Test
{
protected:
    // The cache outlives a single test, so it is emptied here to keep configurations from leaking
    // into the next one.
    void TearDown() override
    {
        FNTConfigRemoveCache();
        CCPoolManager::sharedPoolManager()->purgePoolManager();
    }

    // Binary mode stores the bytes unchanged, zeros included. The stream is a temporary that
    // closes at the end of its statement, so the file is complete when the path is returned.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = m_dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::TempDir m_dir;
};

TEST_F(CCBMFontConfigurationTest, ParsesGlyphsKerningCommonPageAndPadding)
{
    lantern::test::ScopedLogLevel debugLog;
    std::string path = test::fixturePath("fonts/tiny.fnt");
    test::StdoutCapture capture;
    CCBMFontConfiguration* config = CCBMFontConfiguration::create(path.c_str());
    std::string log = capture.finish();
    ASSERT_NE(config, nullptr);
    // The log prints left before top, so 4 and 1 match the two fields checked next.
    EXPECT_NE(log.find("Lantern: padding: 4,1,2,3"), std::string::npos);
    EXPECT_EQ(config->m_tPadding.top, 1);
    EXPECT_EQ(config->m_tPadding.left, 4);
    EXPECT_EQ(config->m_nCommonHeight, 18);
    // The atlas name comes back with the font file's own directory in front of it.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    EXPECT_EQ(std::string(config->getAtlasName()), dir + "tiny.png");

    // Character 70000 lies above 65535, so this also shows that ids are not cut to 16 bits.
    const std::set<unsigned int> expected{32, 65, 86, 70000};
    EXPECT_EQ(*config->getCharacterSet(), expected);
    const ccBMFontDef* a = config->fontDefFor(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.size.width, 10);
    EXPECT_EQ(a->rect.size.height, 12);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 9);
    EXPECT_FLOAT_EQ(config->fontDefFor(86)->rect.origin.x, 10.5f);
    EXPECT_EQ(config->fontDefFor(70000)->xAdvance, -2);  // keeps its sign
    EXPECT_EQ(config->fontDefFor(66), nullptr);

    EXPECT_EQ(ccBMFontKerningKey(65, 86), (65u << 16) | 86u);
    EXPECT_EQ(config->kerningAmountFor(65, 86), -2);
    // Kerning depends on the order of the pair: the reverse of a known pair has no entry and gives
    // 0.
    EXPECT_EQ(config->kerningAmountFor(86, 65), 0);
    EXPECT_EQ(config->kerningAmountFor(40000, 65), 3);  // first above 32767 keys unsigned
    // The key is 2621440065, which is above the largest signed 32-bit value but still fits an
    // unsigned one.
    EXPECT_EQ(ccBMFontKerningKey(40000, 65), 40000u * 65536u + 65u);
}

TEST_F(CCBMFontConfigurationTest, LinesMissingKeysLeaveZerosAndDuplicatesKeepTheFirst)
{
    std::string path = write("partial.fnt",
                             "info face=\"x\"\n"
                             "common lineHeight=\n"
                             "page id=0 file=unquoted.png\n"
                             "char id=65 x=3\n"
                             "char id=65 x=9 xadvance=7\n"
                             "char\n"
                             "charsx\n"
                             "kerning first=1\n"
                             "kerning first=1 second=2 amount=5\n"
                             "kerning first=1 second=2 amount=6\n");
    CCBMFontConfiguration* config = CCBMFontConfiguration::create(path.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_nCommonHeight, 0);
    EXPECT_EQ(config->m_tPadding.left, 0);
    EXPECT_STREQ(config->getAtlasName(), "");
    const ccBMFontDef* a = config->fontDefFor(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.origin.x, 3);
    EXPECT_EQ(a->rect.size.width, 0);
    // The second line for character 65 is dropped as a whole: its xadvance=7 does not fill the gap
    // the first one left.
    EXPECT_EQ(a->xAdvance, 0);
    // "char" and "charsx" lines are glyph lines without keys: character 0.
    EXPECT_EQ(config->getCharacterSet()->count(0u), 1u);
    EXPECT_EQ(config->kerningAmountFor(1, 0), 0);
    EXPECT_EQ(config->kerningAmountFor(1, 2), 5);
}

TEST_F(CCBMFontConfigurationTest, EmptyAndBinaryFilesGiveEmptyConfigurations)
{
    std::string empty = write("empty.fnt", "info face=\"x\" padding=0,0,0,0\n");
    // The explicit length of 8 keeps the zero bytes; built from the literal alone, the string
    // would end after five characters.
    std::string binary = write("binary.fnt", std::string("BMF\x03\x01\x00\x00\x00", 8));
    for (const std::string& path : {empty, binary})
    {
        CCBMFontConfiguration* config = CCBMFontConfiguration::create(path.c_str());
        ASSERT_NE(config, nullptr) << path;
        EXPECT_TRUE(config->getCharacterSet()->empty());
        EXPECT_STREQ(config->getAtlasName(), "");
        EXPECT_EQ(config->fontDefFor(0), nullptr);
    }
}

TEST_F(CCBMFontConfigurationTest, CacheParsesEachNameOnceAndRetriesFailures)
{
    test::StdoutCapture capture;
    std::string missing = m_dir.path() + "/missing.fnt";
    EXPECT_EQ(FNTConfigLoadFile(missing.c_str()), nullptr);
    std::string log = capture.finish();
    EXPECT_NE(log.find("CCBMFontConfiguration::parseConfigFile | Open file error."), std::string::npos);
    EXPECT_NE(log.find("Lantern: Error parsing FNTfile " + missing), std::string::npos);

    std::string path = write("a.fnt", "char id=65 xadvance=3\n");
    CCBMFontConfiguration* first = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FNTConfigLoadFile(path.c_str()), first);
    // The same file on disk under another spelling of its path: the cache compares names, so it
    // parses the file again into a separate object.
    std::string other = m_dir.path() + "/./a.fnt";
    CCBMFontConfiguration* second = FNTConfigLoadFile(other.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // This reference keeps the object alive after the cache lets go. It also keeps its address in
    // use, so the later comparison with a newly parsed configuration is meaningful.
    first->retain();
    FNTConfigRemoveCache();
    FNTConfigRemoveCache();
    EXPECT_EQ(first->fontDefFor(65)->xAdvance, 3);  // still usable by its holder
    CCBMFontConfiguration* again = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    first->release();
}

}  // namespace
