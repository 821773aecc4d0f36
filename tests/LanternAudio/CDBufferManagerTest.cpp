/*
 * Follows the buffer ids that the manager hands out as files are loaded, released, asked for again
 * or fail to load. The steps form one sequence on one manager, so each expected id depends on all
 * the calls before it.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdio>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDBufferManager.h"
#include "support/TestHelpers.h"

using namespace LanternAudio;

namespace {

TEST(BufferManagerTest, IdsAreIssuedOnceAndFreedIdsReusedLastInFirstOut)
{
    auto engine = lantern::test::makeEngine();
    lantern::test::TempDir dir;
    auto file = [&](const char* name) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(lantern::test::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100));
        return path;
    };
    const std::string a = file("a.wav"), b = file("b.wav"), c = file("c.wav"), d = file("d.wav");
    const std::string e = file("e.wav");
    CDBufferManager& manager = *new CDBufferManager(engine.get());

    EXPECT_EQ(manager.bufferForFile(a, true), 0);
    EXPECT_EQ(manager.bufferForFile(b, true), 1);
    EXPECT_EQ(manager.bufferForFile(c, true), 2);
    manager.releaseBufferForFile(b);
    EXPECT_FALSE(engine->validateBufferId(1));
    // With false as the second argument the call only looks the path up. It returns -1 and takes
    // no id, which leaves 1 free for d.
    EXPECT_EQ(manager.bufferForFile(b, false), -1);
    EXPECT_EQ(manager.bufferForFile(d, true), 1);

    // A mapped path answers without loading again.
    std::remove(a.c_str());
    EXPECT_EQ(manager.bufferForFile(a, true), 0);
    EXPECT_EQ(manager.bufferForFile(e, false), -1);

    // A file that cannot load parks its id for the next file.
    EXPECT_EQ(manager.bufferForFile(dir.file("missing.wav"), true), -1);
    EXPECT_EQ(manager.bufferForFile(e, true), 3);
    EXPECT_EQ(manager.bufferForFile(b, true), 4);

    // Releasing a path never loaded changes nothing.
    manager.releaseBufferForFile("never.wav");
    EXPECT_EQ(manager.bufferForFile(file("f.wav"), true), 5);
    manager.release();
}

}  // namespace
