/*
 * Drives the asset updater against a loopback HTTP server and checks what it leaves in the storage
 * folder, in the user defaults and in the events sent to the script. The fixture serves a version
 * text and a zip package; a typical test changes one of them, starts an update and runs scheduler
 * frames until the outcome arrives. The work is done on a worker thread, so tests have to keep
 * running frames while they wait. Replacements for two stdio functions imitate a full disk for the
 * package file alone.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/AssetsManager/AssetsManager.h"
#include "platform/CCFileUtils.h"
#include "support/HostDirectories.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingScriptEngine.h"
#include "support/ScopedDecodeLimits.h"
#include "support/ScopedSetting.h"
#include "support/TestHelpers.h"
#include "support/ZipArchiveBuilder.h"
#include "support/user_default/CCUserDefault.h"

namespace {

// While set, the update package's file is on a full disk: the engine's stdio calls reach the
// functions below before the system's. What fits the stdio buffer is taken; the write that
// would reach the disk fails, as does the flush.
std::atomic<bool> g_packageDiskFull{false};

// Finds out from the open descriptor which file a stream belongs to: /proc/self/fd/N links to its
// path, and the end of that path is compared with the package's name. The flag is tested first, so
// other stdio calls cost little while no full disk is imitated.
bool onFullDisk(FILE* stream)
{
    if (!g_packageDiskFull.load() || !stream)
    {
        return false;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
    char target[PATH_MAX];
    // readlink adds no terminating zero and returns -1 on failure, so the length comes from its
    // result. A failure gives an empty path, which cannot match.
    const ssize_t n = readlink(link, target, sizeof target);
    const std::string path(target, n > 0 ? static_cast<size_t>(n) : 0);
    // The leading slash makes the whole file name match, not merely the end of a longer one.
    const std::string name = std::string("/") + lantern::extension::AssetsManager::kTempPackageName;
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// Clears the flag at the end of its scope, also when a fatal check leaves early. Two of them must
// not be nested: the end of the inner one would free the disk for both.
struct FullPackageDisk
{
    FullPackageDisk() { g_packageDiskFull = true; }
    ~FullPackageDisk() { g_packageDiskFull = false; }
};

}  // namespace

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    using Write = size_t (*)(const void*, size_t, size_t, FILE*);
    // Looked up once and kept. Calling fwrite by name here would recurse into this function, while
    // RTLD_NEXT finds the definition after it.
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "fwrite"));
    // __fpending counts the bytes already waiting in the buffer. With 4000 waiting, a write of 96
    // bytes still passes and one of 97 fails. A package that stays within 4096 bytes gets through
    // here and fails in fflush instead.
    if (onFullDisk(stream) && __fpending(stream) + size * count > 4096)
    {
        errno = ENOSPC;
        return 0;
    }
    return next(data, size, count, stream);
}

extern "C" int fflush(FILE* stream)
{
    using Flush = int (*)(FILE*);
    static const Flush next = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "fflush"));
    // With nothing waiting there is nothing to put on the disk, so such a flush succeeds even
    // while the disk is full.
    if (onFullDisk(stream) && __fpending(stream) > 0)
    {
        errno = ENOSPC;
        return EOF;
    }
    return next(stream);
}

using namespace lantern;
using lantern::extension::AssetsManager;
using lantern::test::LoopbackHttpServer;
using lantern::test::PipeUnblocker;
using lantern::test::ZipArchiveBuilder;

namespace {

const int kHandler = 7;

// lstat does not follow links, so a link counts as existing even when its target is missing, and a
// pipe is seen without being opened.
bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Sorted because readdir promises no order, which lets tests compare whole lists. Only the top
// level is listed, and a directory that cannot be opened looks like an empty one.
std::vector<std::string> entriesOf(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (const dirent* e = readdir(d))
        {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, ".."))
            {
                names.push_back(e->d_name);
            }
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own storage folder, server, script recorder and manager. The sentinel folder
// stands beside storage, so a path that climbs out with "../sentinel/" would reach it and show.
// Both paths end in a slash, and tests append names to them directly.
class AssetsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = test::RecordingScriptEngine::install();
        // A recorded version changes what an update does, so both keys are emptied before the
        // manager is made.
        clearKeys();
        storage = dirs.dirs().path() + "/storage/";
        sentinel = dirs.dirs().path() + "/sentinel/";
        mkdir(storage.c_str(), 0755);
        mkdir(sentinel.c_str(), 0755);
        dirs.dirs().write("sentinel/keep.txt", "keep");
        setPackage(ZipArchiveBuilder::build({{"a.txt", "alpha"}, {"dir/sub/b.txt", "beta"}}));
        setVersion("2");
        manager = std::make_unique<AssetsManager>(server.url("/pkg.zip").c_str(), server.url("/version").c_str(),
                                                  storage.c_str());
        manager->registerScriptHandler(kHandler);
    }

    void TearDown() override
    {
        // The manager goes first: its end joins the worker, so no update is running when the
        // script engine and the user defaults are taken away.
        manager.reset();
        clearKeys();
        test::RecordingScriptEngine::uninstall();
        CCUserDefault::purgeSharedUserDefault();
    }

    static void clearKeys()
    {
        CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kCurrentVersionKey, "");
        CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kDownloadedVersionKey, "");
    }

    void setVersion(const std::string& version, int status = 200)
    {
        // The handler runs after this call has returned, so it holds copies of the text and the
        // status.
        server.route("/version", [version, status](LoopbackHttpServer::Exchange& ex) { ex.respond(status, version); });
    }
    void setPackage(const std::string& bytes, int status = 200)
    {
        server.route("/pkg.zip", [bytes, status](LoopbackHttpServer::Exchange& ex) { ex.respond(status, bytes); });
    }

    // Steps the scheduler alone, by a sixtieth of a second; the director's main loop does not run
    // and nothing is drawn.
    void frame() { CCDirector::sharedDirector()->getScheduler()->update(1 / 60.0f); }

    /** Updates and runs frames until the outcome ("success" or an error) has reached the script. */
    std::string updateAndWait()
    {
        // Without this the outcome of an earlier update in the same test would be taken for the
        // new one.
        engine->clear();
        manager->update();
        // An update that never ends shows up as "timeout" after 20 seconds instead of blocking the
        // whole run.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            frame();
            std::vector<std::string> got = events();
            // Progress events begin with a digit and outcomes with a letter, so "45" keeps the
            // loop going and "success" can end it. The manager must also have finished, or a
            // following update would meet one still running.
            if (!got.empty() && !isdigit(static_cast<unsigned char>(got.back()[0])) && !manager->isUpdating())
            {
                // A few more frames bring in anything sent after the outcome. The list was copied
                // before them, so a late event does not change the result returned here but does
                // show in events().
                for (int i = 0; i < 5; ++i)
                {
                    frame();
                }
                return got.back();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return "timeout";
    }

    // Reads the recorder afresh at each call, in the order of the calls, and checks on the way
    // that every event went to the registered handler.
    std::vector<std::string> events() const
    {
        std::vector<std::string> names;
        for (const auto& c : engine->callsNamed("executeEvent"))
        {
            EXPECT_EQ(c.handler, kHandler);
            names.push_back(c.str);
        }
        return names;
    }
    // Keeps the events that start with a digit: "0", "100", "success" gives 0 and 100.
    std::vector<int> percents() const
    {
        std::vector<int> result;
        for (const std::string& e : events())
        {
            if (isdigit(static_cast<unsigned char>(e[0])))
            {
                result.push_back(std::stoi(e));
            }
        }
        return result;
    }
    std::string key(const char* name) { return CCUserDefault::sharedUserDefault()->getStringForKey(name); }
    std::string tempPackage() const { return storage + AssetsManager::kTempPackageName; }
    int packageRequests() const
    {
        int n = 0;
        for (const auto& r : server.requests())
        {
            // The comparison adds 1 or 0, so requests for the version or for other packages are
            // not counted.
            n += r.path == "/pkg.zip";
        }
        return n;
    }
    // Describes the state after an update that failed with nothing installed before it. A test
    // that installed something earlier has to undo that first, both the version keys and a.txt.
    void expectNothingInstalled()
    {
        EXPECT_EQ(key(AssetsManager::kCurrentVersionKey), "");
        EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
        EXPECT_FALSE(exists(storage + "a.txt"));
    }

    test::HostDirectories dirs;
    LoopbackHttpServer server;
    test::RecordingScriptEngine* engine = nullptr;
    std::string storage;
    std::string sentinel;
    std::unique_ptr<AssetsManager> manager;
};

TEST_F(AssetsManagerTest, UpdateInstallsPackageAndPutsStorageFirst)
{
    ASSERT_EQ(updateAndWait(), "success");
    std::vector<int> seen = percents();
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i)
    {
        // Strictly rising, so the same percentage reported twice fails too.
        EXPECT_LT(seen[i - 1], seen[i]);
    }
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(test::readFile(storage + "a.txt"), "alpha");
    EXPECT_EQ(test::readFile(storage + "dir/sub/b.txt"), "beta");  // no directory entries in the package
    EXPECT_EQ(key(AssetsManager::kCurrentVersionKey), "2");
    // This key stands for a package that was fetched but not yet installed, so a finished update
    // leaves it empty.
    EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
    EXPECT_FALSE(exists(tempPackage()));
    ASSERT_FALSE(CCFileUtils::sharedFileUtils()->getSearchPaths().empty());
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths().front(), storage);

    // The same version again: nothing new, no worker, the storage path in front once more.
    size_t paths = CCFileUtils::sharedFileUtils()->getSearchPaths().size();
    EXPECT_EQ(updateAndWait(), "errorNoNewVersion");
    // Comparing the whole list shows that no progress event came before the refusal.
    EXPECT_EQ(events(), std::vector<std::string>{"errorNoNewVersion"});
    // The path is put in front without taking out its earlier entry, so the list grows by one.
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths().size(), paths + 1);
    EXPECT_EQ(packageRequests(), 1);

    // A version that differs by a line end is new.
    setVersion("2\n");
    // Versions are compared as they come, without trimming: "2\n" is not the installed "2".
    EXPECT_TRUE(manager->checkUpdate());
}

// Tries entry names that lead out of the storage folder through "..", absolute paths, backslashes,
// a drive letter or a link, and also names that are empty or too long. Several packages put a
// sound ok.txt before the refused entry; its old content must survive, so entries may not be
// written into place one by one as they are read.
TEST_F(AssetsManagerTest, HostileEntriesAreRefusedAndLeaveTheSentinelAlone)
{
    // If links were followed, an entry named link/evil.txt would end up as sentinel/evil.txt.
    symlink(sentinel.c_str(), (storage + "link").c_str());
    dirs.dirs().write("storage/ok.txt", "old");
    const std::vector<std::vector<ZipArchiveBuilder::Entry>> packages = {
        {{"../sentinel/evil.txt", "x"}},
        {{"ok.txt", "fine"}, {"/tmp/evil.txt", "x"}},
        {{"ok.txt", "fine"}, {"new/b.txt", "x"}, {"../../x", "x"}},
        {{"ok.txt", "fine"}, {"link/evil.txt", "x"}},
        {{"sub\\..\\..\\sentinel\\evil.txt", "x"}},
        {{"a/../../sentinel/evil.txt", "x"}},
        {{"C:evil.txt", "x"}},
        {{"..\\sentinel\\", ""}},
        {{"link/evil.txt", "x"}},
        {{"link/deeper/evil.txt", "x"}},
        {{"link/", ""}, {"link/newdir/", ""}},
        {{std::string(600, 'n'), "x"}},
        {{"", "x"}},
    };
    for (size_t i = 0; i < packages.size(); ++i)
    {
        SCOPED_TRACE(i);
        setPackage(ZipArchiveBuilder::build(packages[i]));
        EXPECT_EQ(updateAndWait(), "errorUncompress");
        EXPECT_EQ(key(AssetsManager::kCurrentVersionKey), "");
        EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
        EXPECT_FALSE(exists(tempPackage()));
        EXPECT_EQ(test::readFile(sentinel + "keep.txt"), "keep");
        EXPECT_FALSE(exists(sentinel + "evil.txt"));
        EXPECT_FALSE(exists(sentinel + "deeper"));
        EXPECT_FALSE(exists(sentinel + "newdir"));
        EXPECT_FALSE(exists("/tmp/evil.txt"));
        // Nothing of the package is left: the storage holds what it held before.
        EXPECT_EQ(test::readFile(storage + "ok.txt"), "old");
        // The full listing also catches leftovers that no check above names, such as the folder
        // new or a staging folder.
        EXPECT_EQ(entriesOf(storage), (std::vector<std::string>{"link", "ok.txt"}));
    }
    // A link standing where a file is written is replaced by nothing outside.
    symlink((sentinel + "keep.txt").c_str(), (storage + "a.txt").c_str());
    setPackage(ZipArchiveBuilder::build({{"a.txt", "overwritten"}}));
    // Here the entry's name is harmless but storage/a.txt links to keep.txt, so writing through it
    // would change the sentinel.
    EXPECT_EQ(updateAndWait(), "errorUncompress");
    EXPECT_EQ(test::readFile(sentinel + "keep.txt"), "keep");
}

// Each case breaks one route, expects a network error with nothing stored, then repairs both
// routes and updates again with the same manager, which shows that a failure does not block later
// updates.
TEST_F(AssetsManagerTest, FailedFetchesStoreNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"version 404", [&] { setVersion("missing", 404); }},
        {"package 404", [&] { setPackage("not found", 404); }},
        {"package 500", [&] { setPackage("oops", 500); }},
        {"package cut mid-body",
         [&] {
             server.route("/pkg.zip", [](LoopbackHttpServer::Exchange& ex) {
                 // The header promises 1000 bytes but the connection closes after 100, so the
                 // status is fine and only the length gives the failure away.
                 ex.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'z'));
                 ex.close();
             });
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(updateAndWait(), "errorNetwork");
        expectNothingInstalled();
        // The next update with a sound server succeeds.
        setVersion("2");
        setPackage(ZipArchiveBuilder::build({{"a.txt", "alpha"}}));
        EXPECT_EQ(updateAndWait(), "success");
        EXPECT_EQ(test::readFile(storage + "a.txt"), "alpha");
        // Undoes the install for the next case: with version 2 still recorded the update would end
        // in errorNoNewVersion, and a leftover a.txt would fail expectNothingInstalled.
        manager->deleteVersion();
        unlink((storage + "a.txt").c_str());
    }
}

TEST_F(AssetsManagerTest, HostileServersAndOversizedPackagesFailWithinSecondsAndLeaveNothing)
{
    test::ScopedSetting packageCap(AssetsManager::kMaxPackageBytesKey, "1048576");
    test::ScopedSetting unpackedCap(AssetsManager::kMaxUnpackedBytesKey, "10000");
    test::ScopedSetting lowSpeed(AssetsManager::kLowSpeedBytesKey, "1000");
    test::ScopedSetting lowSpeedTime(AssetsManager::kLowSpeedTimeKey, "1");
    ccDecodeLimits limits = ccDefaultDecodeLimits();
    // The entry of 4097 bytes is one past this limit. The three entries of 4000 bytes each stay
    // under it but add up to 12000, past the total of 10000.
    limits.maxZipEntryBytes = 4096;
    test::ScopedDecodeLimits entryCap(limits);
    struct Case
    {
        const char* name;
        // The manager accepts only package urls that end in .zip. Putting "?.zip" at the end
        // satisfies it as a query, while the path still selects the server's special route.
        std::string packageUrl;
        std::string package;  // served at /pkg.zip
        const char* event;
        const char* log;
    };
    const Case cases[] = {
        {"endless body", server.url("/endless?.zip"), "", "errorNetwork", "the package is larger than 1048576 bytes"},
        {"declared past the cap", server.url("/bytes/1048577?.zip"), "", "errorNetwork",
         "the package is larger than 1048576 bytes"},
        {"drip", server.url("/drip?.zip"), "", "errorNetwork", "slower than 1000 bytes a second for 1 seconds"},
        {"entry past the entry cap", server.url("/pkg.zip"), ZipArchiveBuilder::build({{"a.txt", std::string(4097, 'x')}}),
         "errorUncompress", "refused zip entry a.txt: 4097 bytes unpacked, more than 4096"},
        {"entries past the total", server.url("/pkg.zip"),
         ZipArchiveBuilder::build({{"a.txt", std::string(4000, 'x')}, {"b.txt", std::string(4000, 'y')},
                                   {"c.txt", std::string(4000, 'z')}}),
         "errorUncompress", "refused package: it unpacks to more than 10000 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager->setPackageUrl(c.packageUrl.c_str());
        setPackage(c.package);
        test::StdoutCapture out;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(updateAndWait(), c.event);
        // Far below the 20 seconds that updateAndWait allows, so the manager's own limits must
        // have ended the transfer.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
        const std::string log = out.finish();
        // Several cases share the same event, so the log line is what proves which limit was hit.
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        expectNothingInstalled();
        EXPECT_FALSE(exists(tempPackage()));
        EXPECT_FALSE(exists(storage + "b.txt"));
    }
}

// Points the version check at a server that answers too slowly. The same slow answer is used
// twice: once to let the low speed limit end the check, once to destroy the manager in the middle
// of it.
TEST_F(AssetsManagerTest, VersionCheckOfUpdateRunsOnTheWorker)
{
    test::ScopedSetting lowSpeed(AssetsManager::kLowSpeedBytesKey, "1000");
    test::ScopedSetting lowSpeedTime(AssetsManager::kLowSpeedTimeKey, "1");
    manager->setVersionFileUrl(server.url("/drip").c_str());
    const auto started = std::chrono::steady_clock::now();
    manager->update();
    // The low speed limit needs about a second to end this fetch, so a return within half a second
    // means that update did not wait for it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 0.5);
    EXPECT_TRUE(manager->isUpdating());
    // A direct check meanwhile does not disturb the running one.
    EXPECT_FALSE(manager->checkUpdate());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (manager->isUpdating() && std::chrono::steady_clock::now() < end)
    {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The wait ends as soon as the worker is done, which may be before its event has been
    // delivered; these frames deliver it.
    for (int i = 0; i < 3; ++i)
    {
        frame();
    }
    EXPECT_EQ(events(), std::vector<std::string>{"errorNetwork"});
    // A failed version check ends the update before the package is asked for.
    EXPECT_EQ(packageRequests(), 0);

    // Destroying the manager during a check ends it at once.
    engine->clear();
    manager->update();
    // Leaves the worker time to get into the fetch, so that the manager is destroyed during it and
    // not before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto destroyed = std::chrono::steady_clock::now();
    manager.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - destroyed).count(), 1.0);
}

TEST_F(AssetsManagerTest, CorruptPackageIsDroppedAndDownloadedAgain)
{
    setPackage("this is not a zip archive");
    EXPECT_EQ(updateAndWait(), "errorUncompress");
    EXPECT_EQ(key(AssetsManager::kDownloadedVersionKey), "");
    EXPECT_FALSE(exists(tempPackage()));

    setPackage(ZipArchiveBuilder::build({{"a.txt", "alpha"}}));
    EXPECT_EQ(updateAndWait(), "success");
    // Had the broken package been kept and tried again, there would be only one request.
    EXPECT_EQ(packageRequests(), 2);
    EXPECT_EQ(test::readFile(storage + "a.txt"), "alpha");
}

// A damaged package is refused whole: its sound first entry does not reach the storage either,
// and no staging folder stays behind.
TEST_F(AssetsManagerTest, DamagedPackagesAreRefusedWholeAndLeaveNothing)
{
    const std::string good =
        ZipArchiveBuilder::build({{"a.txt", std::string(300, 'a')}, {"dir/b.txt", std::string(300, 'b')}});
    // Zip records are found by their signatures. The end record comes last, hence the search from
    // the back; the first local header is at offset 0, so starting at 1 finds the second.
    const size_t end = good.rfind("PK\x05\x06");
    const size_t secondLocal = good.find("PK\x03\x04", 1);
    const size_t firstCentral = good.find("PK\x01\x02");
    const size_t secondCentral = good.find("PK\x01\x02", firstCentral + 1);
    ASSERT_NE(std::string::npos, end);
    ASSERT_NE(std::string::npos, secondCentral);
    // Reads a little-endian 16-bit number. Going through unsigned char keeps bytes from 0x80 up
    // from being sign-extended.
    auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(good[at]))
                                       | static_cast<size_t>(static_cast<unsigned char>(good[at + 1])) << 8; };
    // Little-endian: the low `width` bytes of value at `at`.
    auto patched = [&](size_t at, unsigned long value, size_t width) {
        // Works on a copy, so each case has one kind of damage and the good package stays as it is
        // for the last check.
        std::string bytes = good;
        for (size_t i = 0; i < width; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // A local header has 30 fixed bytes, then the name and the extra field, whose lengths stand at
    // offsets 26 and 28. For dir/b.txt, nine characters, and no extra field the data begins 39
    // bytes after the header.
    const size_t secondData = secondLocal + 30 + u16(secondLocal + 26) + u16(secondLocal + 28);
    std::string flippedData = good;
    flippedData[secondData + 2] ^= 0x5A;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The offsets follow the zip format: in a central header 16 is the checksum and 42 the
    // position of the local header; in the end record 8 starts two 16-bit entry counts and 16 is
    // the directory's position. Writing 0x00030003 over four bytes sets both counts to 3, while
    // the directory holds 2.
    const Case cases[] = {
        {"cut inside its directory", good.substr(0, end - 10)},
        {"cut inside the second entry", good.substr(0, secondData + 4)},
        {"the second entry's data changed", flippedData},
        {"the second entry's checksum in the directory", patched(secondCentral + 16, 0x12345678ul, 4)},
        {"the second entry's data offset past the end", patched(secondCentral + 42, good.size() * 2, 4)},
        {"more entries counted than the directory holds", patched(end + 8, 0x00030003ul, 4)},
        {"the directory's offset past the end", patched(end + 16, good.size() * 4, 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Puts the package where a download would leave it and unpacks it directly, so neither the
        // server nor the worker takes part.
        dirs.dirs().write("storage/" + std::string(AssetsManager::kTempPackageName), c.bytes);
        test::StdoutCapture out;
        EXPECT_FALSE(manager->uncompress());
        EXPECT_FALSE(out.finish().empty()) << "refused without a log line";
        // A direct uncompress leaves the package itself in place even when it refuses it, so that
        // file is the one entry expected.
        EXPECT_EQ(entriesOf(storage), (std::vector<std::string>{AssetsManager::kTempPackageName}));
    }
    // The undamaged bytes unpack from the same place, so the refusals above are due to the damage
    // alone.
    dirs.dirs().write("storage/" + std::string(AssetsManager::kTempPackageName), good);
    EXPECT_TRUE(manager->uncompress());
    EXPECT_EQ(test::readFile(storage + "dir/b.txt"), std::string(300, 'b'));
}

TEST_F(AssetsManagerTest, CompletePackageOnDiskIsUnpackedWithoutDownload)
{
    // Sets up what an update stopped between download and unpacking leaves: the server's version
    // recorded as downloaded, and the package on disk.
    CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kDownloadedVersionKey, "2");
    dirs.dirs().write("storage/" + std::string(AssetsManager::kTempPackageName),
                      ZipArchiveBuilder::build({{"a.txt", "from disk"}}));
    EXPECT_EQ(updateAndWait(), "success");
    // Without a download there is no progress to report, so the outcome is the only event.
    EXPECT_EQ(events(), std::vector<std::string>{"success"});
    EXPECT_EQ(packageRequests(), 0);
    EXPECT_EQ(test::readFile(storage + "a.txt"), "from disk");
}

TEST_F(AssetsManagerTest, ChunkedPackageOfUnknownSizeInstalls)
{
    const std::string zip = ZipArchiveBuilder::build({{"a.txt", std::string(5000, 'q')}}, false);
    server.route("/pkg.zip", [zip](LoopbackHttpServer::Exchange& ex) {
        std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (size_t at = 0; at < zip.size(); at += 700)
        {
            std::string piece = zip.substr(at, 700);
            char size[16];
            // Each chunk is preceded by its size in hexadecimal, so a full piece of 700 bytes
            // starts with "2bc". The chunk of size zero after the loop ends the body.
            snprintf(size, sizeof(size), "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        out += "0\r\n\r\n";
        ex.send(out);
        ex.close();
    });
    EXPECT_EQ(updateAndWait(), "success");
    // Without a total length no percentage can be worked out, so a single 0 is all the script
    // gets.
    EXPECT_EQ(percents(), std::vector<int>{0});
    EXPECT_EQ(test::readFile(storage + "a.txt"), std::string(5000, 'q'));
}

TEST_F(AssetsManagerTest, EmptyArchiveAndDirectoryEntriesUnpack)
{
    setPackage(ZipArchiveBuilder::build({}));
    EXPECT_EQ(updateAndWait(), "success");
    // The server's version stays at 2, so the installed one must be forgotten before the second
    // package counts as new.
    manager->deleteVersion();
    setPackage(ZipArchiveBuilder::build({{"outer/inner/", ""}, {"outer/inner/c.txt", "gamma"}, {"a.txt", "new"}}));
    dirs.dirs().write("storage/a.txt", "old");
    EXPECT_EQ(updateAndWait(), "success");
    EXPECT_EQ(test::readFile(storage + "outer/inner/c.txt"), "gamma");
    // The file that stood there before is replaced, and the entry c.txt goes into the folder made
    // by the entry before it.
    EXPECT_EQ(test::readFile(storage + "a.txt"), "new");
}

TEST_F(AssetsManagerTest, InvalidSettingsStartNothing)
{
    manager->setPackageUrl(server.url("/pkg.tar").c_str());
    test::StdoutCapture out;
    manager->update();
    EXPECT_NE(out.finish().find("no version file url, or no package url, or the package is not a zip file"),
              std::string::npos);
    // The settings are checked before anything is sent, so not even the version is requested.
    EXPECT_TRUE(server.requests().empty());

    manager->setVersionFileUrl("");
    EXPECT_FALSE(manager->checkUpdate());
    manager->setStoragePath("/some/dir");
    // The missing slash is added, as file names are appended straight to this path.
    EXPECT_STREQ(manager->getStoragePath(), "/some/dir/");
}

// A URL goes into a request line (and the log): one holding CR or LF starts nothing.
TEST_F(AssetsManagerTest, UrlsThatWouldEndALineStartNothing)
{
    const std::string version = server.url("/version"), package = server.url("/pkg.zip");
    const std::string injected = server.url("/version\r\nX-Injected: yes");
    // Each pair has one bad url and one good one, so both are shown to be checked on their own.
    for (const auto& urls : {std::make_pair(injected, package), std::make_pair(version, package + "\n")})
    {
        manager->setVersionFileUrl(urls.first.c_str());
        manager->setPackageUrl(urls.second.c_str());
        test::StdoutCapture out;
        manager->update();
        EXPECT_FALSE(manager->isUpdating());
        // A direct check is refused for a bad package url too, as the second pair shows.
        EXPECT_FALSE(manager->checkUpdate());
        EXPECT_NE(out.finish().find("AssetsManager: the version file url or the package url holds CR, LF or a zero byte"),
                  std::string::npos);
    }
    EXPECT_TRUE(server.requests().empty());
}

// The log says which address failed and why: curl's code with its text, or the HTTP status.
TEST_F(AssetsManagerTest, VersionFetchFailuresNameTheAddressAndTheCause)
{
    // Nothing normally listens on port 1 of the loopback address, so the connection is refused at
    // once instead of running into a timeout.
    const std::string unreachable = "http://127.0.0.1:1/version";
    const struct
    {
        std::string url;
        std::string log;
    } cases[] = {
        {server.url("/missing"), "can not get version file content, HTTP status 404 for " + server.url("/missing")},
        {unreachable, "can not get version file content, error code is 7 (Couldn't connect to server) for " + unreachable},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        manager->setVersionFileUrl(c.url.c_str());
        test::StdoutCapture out;
        EXPECT_EQ(updateAndWait(), "errorNetwork");
        const std::string log = out.finish();
        // The added line end makes sure that the message stops right after the url.
        EXPECT_NE(log.find(c.log + "\n"), std::string::npos) << log;
    }
}

// A storage folder that does not exist yet is made, parents too; one that cannot be made is named.
TEST_F(AssetsManagerTest, TheStorageFolderIsMadeWhenMissing)
{
    // Two levels are missing, so making only the last folder would not be enough.
    const std::string fresh = storage + "not/yet/";
    manager->setStoragePath(fresh.c_str());
    ASSERT_EQ(updateAndWait(), "success");
    EXPECT_EQ(test::readFile(fresh + "a.txt"), "alpha");

    dirs.dirs().write("plain.txt", "a file, not a folder");
    // A path component that is a plain file makes creating the folder fail whatever rights the
    // test runs with.
    const std::string blocked = dirs.dirs().path() + "/plain.txt/updates/";
    // Version 2 was installed above; unless it is forgotten the update would stop at
    // errorNoNewVersion and never reach the folder.
    manager->deleteVersion();
    manager->setStoragePath(blocked.c_str());
    test::StdoutCapture out;
    EXPECT_EQ(updateAndWait(), "errorCreateFile");
    const std::string log = out.finish();
    EXPECT_NE(log.find("can not create the storage folder " + blocked + ": "), std::string::npos) << log;
}

// A package that cannot be written (a full disk) is a file that cannot be made, not a network
// failure; small and large packages fail so, whether the first write or the last flush fails.
TEST_F(AssetsManagerTest, APackageThatCannotBeWrittenIsErrorCreateFile)
{
    // The two sizes take the two ways to fail: the small package waits in the stdio buffer until
    // the flush is refused, the large one is refused in fwrite during the download.
    const struct
    {
        const char* name;
        std::string package;
    } cases[] = {
        {"smaller than a buffer", ZipArchiveBuilder::build({{"a.txt", "alpha"}})},
        {"many buffers", ZipArchiveBuilder::build({{"a.txt", std::string(300000, 'x')}}, false)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setPackage(c.package);
        test::StdoutCapture out;
        {
            // Lasts for the update only, so that the disk has room again for the next case and for
            // the final update.
            FullPackageDisk full;
            EXPECT_EQ(updateAndWait(), "errorCreateFile");
        }
        const std::string log = out.finish();
        EXPECT_NE(log.find("can not write file " + tempPackage() + " (No space left on device)"), std::string::npos)
            << log;
        // A refused write also breaks off the transfer; it must not be logged as a download error
        // on top.
        EXPECT_EQ(log.find("error when download package"), std::string::npos) << log;
        expectNothingInstalled();
        EXPECT_FALSE(exists(tempPackage()));
    }
    // Room again: the next update installs.
    EXPECT_EQ(updateAndWait(), "success");
    // The server still offers the package of the last case, hence the 300000 bytes.
    EXPECT_EQ(test::readFile(storage + "a.txt"), std::string(300000, 'x'));
}

// A pipe or a device standing where the package goes is refused at once, never waited on:
// written to, it is a file that cannot be made; read for unpacking, a package that does not unpack.
TEST_F(AssetsManagerTest, APackagePathThatIsNotAFileIsRefusedWithoutWaiting)
{
    const struct
    {
        const char* name;
        const char* downloaded;  // the version recorded as downloaded before
        const char* event;
        const char* log;
    } cases[] = {
        {"a pipe to download into", "", "errorCreateFile", "can not create file "},
        {"a link to a device to download into", "", "errorCreateFile", "can not create file "},
        {"a pipe to unpack", "2", "errorUncompress", "can not open downloaded zip file "},
        {"a link to a device to unpack", "2", "errorUncompress", "can not open downloaded zip file "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case's name decides what is put in the package's place: a pipe if it contains that
        // word, else a link to /dev/zero, which could be read without end.
        const bool pipe = std::strstr(c.name, "pipe") != nullptr;
        ASSERT_EQ(pipe ? mkfifo(tempPackage().c_str(), 0600) : symlink("/dev/zero", tempPackage().c_str()), 0);
        // A recorded "2" equals the server's version and sends the update straight to unpacking;
        // an empty value makes it prepare a download.
        CCUserDefault::sharedUserDefault()->setStringForKey(AssetsManager::kDownloadedVersionKey, c.downloaded);
        test::StdoutCapture out;
        // Opening a pipe normally blocks until its other end is opened, which could hold the
        // worker for good. A true result from stop below means that the worker had been waiting.
        PipeUnblocker unblocker(tempPackage(), 2.0);
        EXPECT_EQ(updateAndWait(), c.event);
        EXPECT_FALSE(unblocker.stop()) << "the worker waited on the pipe";
        const std::string log = out.finish();
        EXPECT_NE(log.find(c.log + tempPackage() + " (not a regular file)"), std::string::npos) << log;
        // Zero in the download cases as well: the place for the package is checked before it is
        // requested.
        EXPECT_EQ(packageRequests(), 0);
        expectNothingInstalled();
        // The pipe or link itself is removed, which also frees the name for the next case.
        EXPECT_FALSE(exists(tempPackage()));
    }
    EXPECT_EQ(updateAndWait(), "success");
    EXPECT_EQ(test::readFile(storage + "a.txt"), "alpha");
}

// The managers' shutdown step runs at the director's end and again after it, at the process's
// end: neither that run nor a manager's own end then makes a director (one that nothing ends).
TEST_F(AssetsManagerTest, TheShutdownAfterTheDirectorsEndMakesNoDirector)
{
    // This package arrives slowly, so the worker is still busy when the director goes away.
    manager->setPackageUrl(server.url("/trickle?x.zip").c_str());
    manager->update();
    ASSERT_TRUE(manager->isUpdating());
    // As the director's end leaves it: its last reference given up.
    CCDirector::sharedDirector()->release();
    ASSERT_EQ(CCDirector::existingDirector(), nullptr);
    // Runs while the manager still exists, and the manager is destroyed only afterwards, so both
    // ways of ending are tried without a director. The checks use existingDirector because it only
    // looks and does not make one.
    AssetsManager::stopAllWorkers();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
    manager.reset();
    EXPECT_EQ(CCDirector::existingDirector(), nullptr);
}

TEST_F(AssetsManagerTest, DestroyingDuringDownloadStopsTheWorker)
{
    manager->setPackageUrl(server.url("/trickle?x.zip").c_str());
    manager->update();
    ASSERT_TRUE(manager->isUpdating());
    // Gives the download time to begin, so that the manager is destroyed in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    manager.reset();  // joins the worker
    EXPECT_EQ(key(AssetsManager::kCurrentVersionKey), "");
    // A package cut off by the manager's end is not kept for a later update.
    EXPECT_FALSE(exists(tempPackage()));
}

}  // namespace
