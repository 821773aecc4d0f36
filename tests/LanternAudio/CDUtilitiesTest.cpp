/*
 * Resolves sound paths against a temporary game folder and checks that a name is changed just when
 * it is relative and matches a file there.
 */
#include <gtest/gtest.h>

#include "LanternAudio/CDUtilities.h"
#include "support/TestHelpers.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"

using LanternAudio::CDUtilities;

namespace {

TEST(UtilitiesTest, RelativePathsResolveInTheGameFolder)
{
    lantern::test::TempDir game;
    game.write("sfx/hit.wav", "x");
    game.write("boom.wav", "x");
    auto& settings = lantern::host::HostSettings::shared();
    // These settings are shared by the process, so the test resets them at its end.
    settings.set(lantern::host::HostPaths::kResourceRootKey, game.path());

    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("/tmp/x.wav"), "/tmp/x.wav");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sfx/hit.wav"), game.path() + "/sfx/hit.wav");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("boom.wav"), game.path() + "/boom.wav");
    // A path with no match comes back as given. The next line shows that hit.wav is not searched
    // for inside sfx, and the one after that a folder does not count as a file.
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sfx/miss.wav"), "sfx/miss.wav");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("hit.wav"), "hit.wav");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath("sfx"), "sfx");
    EXPECT_EQ(CDUtilities::fullPathFromRelativePath(""), "");
    settings.reset();
}

}  // namespace
