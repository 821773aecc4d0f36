/*
 * Checks how file reading and writing behave on awkward inputs: a named pipe, sparse files of 2.5
 * GiB, and a freshly written file whose mode is compared with the umask. Each test works in its
 * own TempDir. The pipe test sends every reader through returnsPromptly, so a reader that blocks
 * fails the test instead of hanging it. The size test captures stdout and matches the printed
 * refusals in the order of the calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cocoa/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/HostFiles.h"
#include "support/TestHelpers.h"
#include "support/ccDecodeLimits.h"
#include "support/image_support/TGAlib.h"

using namespace lantern;
using lantern::host::HostFiles;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

// Runs the read on another thread and answers whether it came back within five seconds. A
// read that waits on the pipe is released by opening the pipe's other end, so the test ends.
bool returnsPromptly(const std::string& fifo, std::function<void()> read)
{
    // The explicit async policy matters: a deferred task would not start until wait(), and
    // wait_for would not report it ready.
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
    {
        return true;
    }
    // O_NONBLOCK keeps this open from blocking in turn: with no reader on the pipe it fails at
    // once and fd is negative. With a reader waiting it succeeds, and the close then gives that
    // reader end of file.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
    {
        ::close(fd);
    }
    done.wait();
    return false;
}

}  // namespace

TEST(HostFiles, ReadersRefuseANamedPipeWithoutWaitingForAWriter)
{
    TempDir dir;
    std::string fifo = dir.file("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    StdoutCapture capture;

    uint64_t size = 0;
    // The starting values here and below (-2, true, 1, 99) differ from the expected results, so a
    // pass shows that the call stored its answer.
    int fd = -2;
    EXPECT_TRUE(returnsPromptly(fifo, [&] { fd = HostFiles::openRegularFile(fifo, &size); }));
    EXPECT_EQ(fd, -1);
    std::string bytes;
    bool read = true;
    EXPECT_TRUE(returnsPromptly(fifo, [&] { read = HostFiles::readWhole(fifo, bytes); }));
    EXPECT_FALSE(read);

    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    unsigned long length = 99;
    EXPECT_TRUE(returnsPromptly(fifo, [&] {
        data = CCFileUtils::sharedFileUtils()->getFileData(fifo.c_str(), "rb", &length);
    }));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);

    CCDictionary* dict = reinterpret_cast<CCDictionary*>(1);
    EXPECT_TRUE(returnsPromptly(fifo, [&] { dict = CCDictionary::createWithContentsOfFile(fifo.c_str()); }));
    EXPECT_TRUE(dict == nullptr || dict->count() == 0);

    bool decoded = true;
    EXPECT_TRUE(returnsPromptly(fifo, [&] {
        CCImage image;
        decoded = image.initWithImageFile(fifo.c_str());
    }));
    EXPECT_FALSE(decoded);

    unsigned long zipped = 99;
    EXPECT_TRUE(returnsPromptly(fifo, [&] {
        delete[] CCFileUtils::sharedFileUtils()->getFileDataFromZip(fifo.c_str(), "a.txt", &zipped);
    }));
    EXPECT_EQ(zipped, 0u);
    CCFileUtils::purgeFileUtils();
}

TEST(HostFiles, ImageFilesLargerThanTheLimitsAllowAreRefusedBeforeTheyAreRead)
{
    TempDir dir;
    // Sparse: 2.5 GiB of size and no blocks. Reading it whole would take seconds and gigabytes.
    std::string huge = dir.write("huge.png", "\x89PNG\r\n\x1a\n");
    // The ll suffix is needed: 2560 * 1024 * 1024 is 2684354560, which overflows a 32-bit int. The
    // same number is expected in the messages below.
    ASSERT_EQ(truncate(huge.c_str(), 2560ll * 1024 * 1024), 0);
    std::string tga = dir.write("huge.tga", std::string(18, '\0'));
    ASSERT_EQ(truncate(tga.c_str(), 2560ll * 1024 * 1024), 0);

    StdoutCapture capture;
    CCImage image;
    EXPECT_FALSE(image.initWithImageFile(huge.c_str()));
    EXPECT_EQ(tgaLoad(tga.c_str()), nullptr);
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("huge.png is 2684354560 bytes, larger than any image"), std::string::npos);
    EXPECT_NE(lines[1].find("huge.tga is 2684354560 bytes"), std::string::npos);
    CCFileUtils::purgeFileUtils();

    // Within the limit the file is read and decoded as usual (here: refused as a bad PNG).
    EXPECT_GT(ccMaxImageFileBytes(), 512ull * 1024 * 1024);
    EXPECT_TRUE(ccImageFileSizeAllowed(dir.write("small.png", "x")));
    EXPECT_TRUE(ccImageFileSizeAllowed(dir.file("missing.png")));
}

TEST(HostFiles, AtomicWritesTakeTheModeTheUmaskGivesNewFiles)
{
    TempDir dir;
    std::string path = dir.file("saved.bin");
    ASSERT_TRUE(HostFiles::writeAtomically(path, "abc"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected mode is 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(lantern::test::readFile(path), "abc");
    // Zero means that the write left no temporary file behind to remove.
    EXPECT_EQ(HostFiles::removeStaleTemporaries(path), 0);
}
