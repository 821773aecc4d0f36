/*
 * Looks up functions in shared libraries by name, using the math library as one that exists and an
 * invented name as one that does not. symbol() reports failure with a null pointer and a text in
 * error(), while require() ends the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/HostSharedLibrary.h"

using lantern::host::HostSharedLibrary;

namespace {

TEST(HostSharedLibraryTest, LooksSymbolsUpAndSaysWhatIsMissing)
{
    HostSharedLibrary math("libm.so.6");
    auto* cosine = reinterpret_cast<double (*)(double)>(math.symbol("cos"));
    ASSERT_NE(cosine, nullptr) << math.error();
    // Calling through the pointer shows that the address is really the function.
    EXPECT_EQ(cosine(0.0), 1.0);

    EXPECT_EQ(math.symbol("no_such_function_here"), nullptr);
    EXPECT_NE(math.error().find("no_such_function_here"), std::string::npos) << math.error();
    // A failed look-up leaves the library usable.
    EXPECT_NE(math.symbol("sin"), nullptr);

    // Construction with an unknown name goes through; the failure shows at the look-up.
    HostSharedLibrary missing("libno-such-library.so.1");
    EXPECT_EQ(missing.symbol("cos"), nullptr);
    EXPECT_NE(missing.error().find("libno-such-library.so.1"), std::string::npos) << missing.error();
    EXPECT_EQ(missing.symbol("sin"), nullptr);
}

TEST(HostSharedLibraryTest, ThreadsRacingForTheFirstLookUpGetOneAnswer)
{
    HostSharedLibrary math("libm.so.6");
    std::vector<void*> found(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < found.size(); ++i) {
        // Each thread writes only its own slot of a vector that is not resized, so no lock is
        // needed; i is captured by value because the loop changes it.
        threads.emplace_back([&math, &found, i] { found[i] = math.symbol("cos"); });
    }
    for (std::thread& t : threads) t.join();
    for (void* address : found) {
        EXPECT_NE(address, nullptr);
        EXPECT_EQ(address, found[0]);
    }
}

TEST(HostSharedLibraryTest, RequireEndsTheProcessAsTheLoaderWouldWhenSomethingIsMissing)
{
    // EXPECT_EXIT runs the statement in a child process and matches the pattern against its
    // stderr, so the test itself survives the exit.
    EXPECT_EXIT(HostSharedLibrary("libno-such-library.so.1").require("cos"), ::testing::ExitedWithCode(127),
                "lantern: error while loading shared libraries: .*libno-such-library\\.so\\.1");
    EXPECT_EXIT(HostSharedLibrary("libm.so.6").require("no_such_function_here"), ::testing::ExitedWithCode(127),
                "no_such_function_here");
    HostSharedLibrary math("libm.so.6");
    EXPECT_EQ(math.require("cos"), math.symbol("cos"));
}

}  // namespace
