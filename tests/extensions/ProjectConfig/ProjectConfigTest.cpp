/*
 * Checks the defaults of ProjectConfig, the way normalize rewrites its paths, and the separator
 * helper of SimulatorConfig. The path cases feed raw values through the setters, call normalize
 * once and compare what the getters return, where $PROJDIR stands in for the project directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/ProjectConfig/ProjectConfig.h"
#include "extensions/ProjectConfig/SimulatorConfig.h"

namespace {

TEST(ProjectConfigTest, DefaultsAfterConstruction)
{
    ProjectConfig config;
    EXPECT_EQ(config.getProjectDir(), "");
    EXPECT_EQ(config.getPackagePath(), "");
    EXPECT_EQ(config.getScriptFile(), "$PROJDIR/scripts/main.lua");
    EXPECT_EQ(config.getWritableDir(), "$PROJDIR/");
}

TEST(ProjectConfigTest, NormalizesPathsAgainstTheProjectDirectory)
{
    struct Case
    {
        const char* projectDir;
        const char* writableDir;
        const char* scriptFile;
        const char* packagePath;
        const char* wantProjectDir;
        const char* wantWritableDir;
        const char* wantScriptFile;
        const char* wantPackagePath;
    };
    // In the first row "/game" gains its closing slash, the empty writable directory becomes
    // "$PROJDIR/", and of the two package entries just "/game/lib" is rewritten, because
    // "/other/lib" lies elsewhere.
    const Case cases[] = {
        // An absolute entry below the project directory gains the macro.
        {"/game", "", "/game/scripts/main.lua", "/game/lib;/other/lib", "/game/", "$PROJDIR/",
         "$PROJDIR/scripts/main.lua", "$PROJDIR/lib;/other/lib"},
        // Relative entries gain the macro unless they carry it; empty pieces go.
        {"/game/", "/data", "main.lua", ";lib;;$PROJDIR/src;", "/game/", "/data/", "$PROJDIR/main.lua",
         "$PROJDIR/lib;$PROJDIR/src"},
        // Backslashes become "/".
        {"\\game\\", "", "\\game\\boot.lua", "\\game\\a\\b", "/game/", "$PROJDIR/", "$PROJDIR/boot.lua",
         "$PROJDIR/a/b"},
        // A sibling whose name begins with the project directory's is outside it.
        {"/game", "/gameplus/w", "/gameplus/x.lua", "/gameplus/lib", "/game/", "/gameplus/w/", "/gameplus/x.lua",
         "/gameplus/lib"},
    };
    for (const Case& c : cases)
    {
        // The first and last rows share the label "/game", so a failure there is told apart by the
        // compared values.
        SCOPED_TRACE(c.projectDir);
        ProjectConfig config;
        config.setProjectDir(c.projectDir);
        config.setWritableDir(c.writableDir);
        config.setScriptFile(c.scriptFile);
        config.setPackagePath(c.packagePath);
        // Runs after all four setters, since the other paths are expressed relative to the project
        // directory.
        config.normalize();
        EXPECT_EQ(config.getProjectDir(), c.wantProjectDir);
        EXPECT_EQ(config.getWritableDir(), c.wantWritableDir);
        EXPECT_EQ(config.getScriptFile(), c.wantScriptFile);
        EXPECT_EQ(config.getPackagePath(), c.wantPackagePath);
    }
}

TEST(ProjectConfigTest, SeparatorHelper)
{
    // Unescaped, this is a\b/c\\d. Separators are replaced one for one, so the double backslash
    // becomes a double slash and is not collapsed.
    std::string path = "a\\b/c\\\\d";
    SimulatorConfig::makeNormalizePath(&path);
    EXPECT_EQ(path, "a/b/c//d");
    // Works on the result of the first call, so the slash that was there from the start turns into
    // a backslash too.
    SimulatorConfig::makeNormalizePath(&path, "\\");
    EXPECT_EQ(path, "a\\b\\c\\\\d");
    ProjectConfig config;
    EXPECT_FALSE(config.isAbsolutePath(""));
    EXPECT_TRUE(config.isAbsolutePath("/x"));
}

}  // namespace
