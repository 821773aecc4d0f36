/*
 * Checks how a file name becomes a path and how the bytes behind it are read, from plain files and
 * from zip archives. A name passes through the lookup dictionary, then through the search paths
 * combined with the resolution directories, and a successful answer is cached under the name that
 * was asked for. Most tests use a private instance over temporary directories, so search settings
 * and cache entries do not carry over between them. Failure cases check the returned null together
 * with the size and, where one is expected, the log line.
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCHash.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "support/HostDirectories.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::host::HostPaths;
using lantern::host::HostSettings;

namespace {

// A fresh file utilities instance with its protected state in reach.
class ProbeFileUtils : public CCFileUtilsLinux
{
public:
    // The constructor runs init itself, so a test can build an instance on the stack without
    // touching the shared one.
    ProbeFileUtils() { init(); }
    using CCFileUtils::m_fullPathCache;
    using CCFileUtils::m_searchPathArrayCheck;
    using CCFileUtils::m_strSearchRootPath;
};

const char* kLookupPlist =
    "<plist version=\"1.0\"><dict>"
    "<key>metadata</key><dict><key>version</key><integer>%d</integer></dict>"
    "<key>filenames</key><dict><key>old.png</key><string>new.png</string>"
    "<key>blank.png</key><string></string></dict>"
    "</dict></plist>";

// Fills in the version number only. The text stays under 300 characters, well inside the buffer; a
// template grown past 511 would be cut by snprintf without an error.
std::string lookupPlist(int version)
{
    char buf[512];
    std::snprintf(buf, sizeof(buf), kLookupPlist, version);
    return buf;
}

}  // namespace

class FileUtilsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Must be declared before the two references, which are bound to its directories during
    // construction.
    test::HostDirectories m_host;
    const test::TempDir& m_bundle = m_host.bundle();
    const test::TempDir& m_dirs = m_host.dirs();
};

// The search path is the outer choice and the resolution the inner one, so a/x.png wins over
// b/hd/x.png. The resolution directory goes between the request's own directory and the file name:
// ui/x.png is tried as a/ui/hd/x.png before a/ui/x.png.
TEST_F(FileUtilsTest, ResolutionFollowsSearchPathsThenResolutionOrders)
{
    // Each case: files present in the bundle (or absolute under m_dirs as "@"), request, answer.
    struct Case
    {
        std::vector<std::string> files;
        const char* request;
        const char* expected;
    };
    const Case cases[] = {
        {{"a/x.png", "b/x.png"}, "x.png", "a/x.png"},
        {{"b/x.png"}, "x.png", "b/x.png"},
        {{"a/hd/x.png", "a/x.png"}, "x.png", "a/hd/x.png"},
        {{"a/x.png", "b/hd/x.png"}, "x.png", "a/x.png"},
        {{"a/ui/hd/x.png", "a/ui/x.png"}, "ui/x.png", "a/ui/hd/x.png"},
        {{"@upd/ui/x.png", "b/ui/x.png"}, "ui/x.png", "@upd/ui/x.png"},
        {{"x.png"}, "x.png", "x.png"},  // found nowhere: the name itself
    };
    for (const Case& c : cases)
    {
        // New directories for each case keep files of an earlier case from answering a later
        // request.
        test::TempDir bundle, abs;
        HostSettings::shared().set(HostPaths::kResourceRootKey, bundle.path());
        for (const std::string& f : c.files)
        {
            if (f[0] == '@')
            {
                abs.write(f.substr(1), "z");
            }
            else
            {
                bundle.write(f, "z");
            }
        }
        ProbeFileUtils fu;
        // The empty path is left out of the list on purpose: a file lying directly in the bundle
        // root is then not found, which the last case relies on.
        fu.setSearchPaths({"a/", abs.path() + "/upd/", "b/"});
        fu.setSearchResolutionsOrder({"hd"});
        std::string expected = c.expected;
        if (expected[0] == '@')
        {
            expected = abs.path() + "/" + expected.substr(1);
        }
        else if (std::string(c.request) != c.expected)
        {
            // A found bundle file is answered with its full path. When request and expected name
            // are equal the case means "not found", and the bare name is compared instead.
            expected = bundle.path() + "/" + expected;
        }
        EXPECT_EQ(fu.fullPathForFilename(c.request), expected) << c.request << " -> " << c.expected;
        // Only found names enter the cache, so a miss must leave no entry.
        EXPECT_EQ(fu.m_fullPathCache.count(c.request), std::string(c.request) != c.expected ? 1u : 0u);
    }
}

TEST_F(FileUtilsTest, SearchConfigurationLists)
{
    ProbeFileUtils fu;
    // A fresh instance has one empty entry in both lists, which means the root itself with no
    // resolution directory.
    EXPECT_EQ(fu.getSearchPaths(), std::vector<std::string>{""});
    EXPECT_EQ(fu.getSearchResolutionsOrder(), std::vector<std::string>{""});

    fu.setSearchResolutionsOrder({"hd"});
    // Setting the order adds a missing slash and appends the empty entry as a last resort. If the
    // caller already lists an empty entry, its position is kept and no second one is added.
    EXPECT_EQ(fu.getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    fu.setSearchResolutionsOrder({"", "hd"});
    EXPECT_EQ(fu.getSearchResolutionsOrder(), (std::vector<std::string>{"", "hd/"}));
    // Adding a single order, unlike setting the list, stores the text as given, without a slash.
    fu.addSearchResolutionsOrder("sd");
    EXPECT_EQ(fu.getSearchResolutionsOrder().back(), "sd");

    fu.setSearchPaths({"res/", "/abs/"});
    EXPECT_EQ(fu.m_searchPathArrayCheck, (std::vector<std::string>{"res/", "/abs/"}));
    fu.setSearchRootPath("/r");
    EXPECT_EQ(fu.m_strSearchRootPath, "/r/");
    // The root is put before relative paths only: res/ becomes /r/res/ while /abs/ stays. The root
    // itself is added at the end as a fallback, and getSearchPaths still returns what the caller
    // set.
    EXPECT_EQ(fu.m_searchPathArrayCheck, (std::vector<std::string>{"/r/res/", "/abs/", "/r/"}));
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"res/", "/abs/"}));
    // A trailing backslash also counts as a separator, so no slash is added.
    fu.setSearchRootPath("C:\\r\\");
    EXPECT_EQ(fu.m_strSearchRootPath, "C:\\r\\");

    // Null and empty arguments add no search path, so the list still holds the two entries set
    // above.
    fu.setSearchRootPath(nullptr);
    fu.addSearchPath(nullptr);
    fu.addSearchPath("");
    EXPECT_EQ(fu.getSearchPaths().size(), 2u);
    fu.addSearchPath("more");
    EXPECT_EQ(fu.m_searchPathArrayCheck.back(), "more");
}

// An absolute path is returned as it stands, even when no such file exists, and is not cached.
TEST_F(FileUtilsTest, AbsolutePathsPassThroughAndTheCacheHoldsFoundNames)
{
    ProbeFileUtils fu;
    EXPECT_EQ(fu.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(fu.m_fullPathCache.empty());

    std::string path = m_bundle.write("gone.png", "z");
    EXPECT_EQ(fu.fullPathForFilename("gone.png"), path);
    // The file is deleted so that a correct answer can come only from the cache. It stays valid
    // until purgeCachedEntries, after which the search runs again and finds nothing.
    unlink(path.c_str());
    EXPECT_EQ(fu.fullPathForFilename("gone.png"), path);  // from the cache
    fu.addSearchPath("x/");
    EXPECT_EQ(fu.fullPathForFilename("gone.png"), path);  // adding keeps the cache
    fu.purgeCachedEntries();
    EXPECT_EQ(fu.fullPathForFilename("gone.png"), "gone.png");
    EXPECT_TRUE(fu.m_fullPathCache.empty());  // misses are not cached
}

// The dictionary maps old.png to new.png. The cache entry is filed under old.png, so a repeated
// request needs no second lookup of the new name.
TEST_F(FileUtilsTest, LookupDictionaryRenamesAndIsKeyedByRequestedName)
{
    std::string renamed = m_bundle.write("new.png", "z");
    m_bundle.write("blank.png", "z");
    m_bundle.write("lookup.plist", lookupPlist(1));
    ProbeFileUtils fu;
    fu.loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(fu.fullPathForFilename("old.png"), renamed);
    EXPECT_EQ(fu.m_fullPathCache.count("old.png"), 1u);
    EXPECT_EQ(fu.m_fullPathCache.count("new.png"), 0u);
    // An entry with an empty replacement is treated as no entry, and the requested name is used.
    EXPECT_EQ(fu.fullPathForFilename("blank.png"), m_bundle.path() + "/blank.png");
    // The directory is taken from the second argument and the renamed file is put behind it; a
    // second argument without a directory gives the bare name.
    EXPECT_STREQ(fu.fullPathFromRelativeFile("old.png", "dir/sub/a.plist"), "dir/sub/new.png");
    EXPECT_STREQ(fu.fullPathFromRelativeFile("b.png", "a.plist"), "b.png");

    // A wrong version, or a file without metadata or version, logs and keeps the dictionary.
    m_bundle.write("v2.plist", lookupPlist(2));
    m_bundle.write("nometa.plist", "<plist><dict><key>filenames</key><dict/></dict></plist>");
    m_bundle.write("noversion.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    struct Case { const char* file; const char* line; };
    const Case cases[] = {
        {"v2.plist", "Lantern: ERROR: Invalid filenameLookup dictionary version: 2. Filename: v2.plist"},
        {"nometa.plist", "Lantern: ERROR: Invalid filenameLookup dictionary version: 0. Filename: nometa.plist"},
        {"noversion.plist",
         "Lantern: ERROR: Invalid filenameLookup dictionary version: 0. Filename: noversion.plist"},
    };
    for (const Case& c : cases)
    {
        test::StdoutCapture capture;
        fu.loadFilenameLookupDictionaryFromFile(c.file);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(fu.fullPathForFilename("old.png"), renamed);
    }

    // Removing the dictionary must also drop cached paths: old.png was cached above, yet it is now
    // reported as not found.
    fu.setFilenameLookupDictionary(nullptr);
    EXPECT_EQ(fu.fullPathForFilename("old.png"), "old.png");
}

TEST_F(FileUtilsTest, GetFileDataReadsRegularFilesOnly)
{
    ProbeFileUtils fu;
    // A non-zero start value shows that the call writes the size itself, even when the answer is
    // 0.
    unsigned long size = 99;
    // An empty file is a success: the buffer is not null and the caller still has to delete it,
    // while null is reserved for failure.
    unsigned char* data = fu.getFileData(m_bundle.write("empty.bin", "").c_str(), "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;

    m_bundle.write("dir/a.txt", "abc");
    data = fu.getFileData("dir/a.txt", "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "abc");
    delete[] data;

    // The failure names its cause on the same line.
    const struct
    {
        const char* name;
        const char* cause;
    } failures[] = {{"missing.txt", "no such file"}, {"dir", "a directory"}, {"/dev/null", "not a regular file"}};
    for (const auto& f : failures)
    {
        test::StdoutCapture capture;
        size = 99;
        // A failed read resets the size to 0 as well as returning null, so a caller that looks
        // only at the size sees no stale length.
        EXPECT_EQ(fu.getFileData(f.name, "rb", &size), nullptr) << f.name;
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string("Lantern: Get data from file(") + f.name +
                                                            ") failed! (" + f.cause + ")"});
    }
}

TEST_F(FileUtilsTest, GetFileDataFromZip)
{
    std::string zipPath = m_dirs.file("pack.zip");
    zipFile zf = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    const std::string body(5000, 'q');
    zip_fileinfo info = {};
    // The entry is deflated rather than stored, so reading it back exercises decompression; 5000
    // equal bytes shrink to very few.
    ASSERT_EQ(zipOpenNewFileInZip(zf, "scripts/main.lua", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    zipWriteInFileInZip(zf, body.data(), static_cast<unsigned>(body.size()));
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);

    ProbeFileUtils fu;
    unsigned long size = 0;
    unsigned char* data = fu.getFileDataFromZip(zipPath.c_str(), "scripts/main.lua", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), body);
    delete[] data;

    size = 7;
    // Entry names are matched with case, so a capital S finds nothing and the size becomes 0.
    EXPECT_EQ(fu.getFileDataFromZip(zipPath.c_str(), "Scripts/main.lua", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fu.getFileDataFromZip("", "scripts/main.lua", &size), nullptr);
    EXPECT_EQ(fu.getFileDataFromZip(m_dirs.file("none.zip").c_str(), "a", &size), nullptr);

    // A damaged entry (its compressed bytes changed) fails instead of returning garbage.
    std::string bytes = test::readFile(zipPath);
    // The first match is the name in the entry's local header, since the central directory stands
    // at the end of the archive. The name is 16 characters long and no extra field was written, so
    // adding 16 reaches the compressed data and 10 more lands inside it.
    size_t at = bytes.find("scripts/main.lua") + 16 + 10;
    // XOR with a non-zero value is certain to change the byte, whatever it was.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    std::string damaged = m_dirs.write("damaged.zip", bytes);
    size = 7;
    EXPECT_EQ(fu.getFileDataFromZip(damaged.c_str(), "scripts/main.lua", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileUtilsTest, SharedInstanceIsThePlatformClass)
{
    CCFileUtils* shared = CCFileUtils::sharedFileUtils();
    EXPECT_NE(dynamic_cast<CCFileUtilsLinux*>(shared), nullptr);
    EXPECT_EQ(shared, CCFileUtils::sharedFileUtils());
    // The string is the mangled typeid name of the base class lantern::CCFileUtils, with 7 and 11
    // as the lengths of its parts. The type info is thus the base class's, although the object is
    // the Linux class.
    EXPECT_EQ(shared->getClassTypeInfo(), _Hash("N7lantern11CCFileUtilsE"));
    shared->setPopupNotify(false);
    EXPECT_FALSE(shared->isPopupNotify());
    // The instance is shared by the process, so the setting is put back for later tests.
    shared->setPopupNotify(true);
}
