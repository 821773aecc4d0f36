#ifndef LANTERN_TESTS_SUPPORT_DIRECTORFIXTURE_H
#define LANTERN_TESTS_SUPPORT_DIRECTORFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/** A director over a headless surface (64 x 64 unless a subclass asks for another size) (2-D projection) on a manual frame clock, a
 *  script engine that takes and records assertions, and a temporary resource directory on the
 *  search path. Tear-down ends the director and empties the pools, the texture cache, the file
 *  utilities and the configuration. */
class DirectorFixture : public ::testing::Test
{
protected:
    explicit DirectorFixture(int width = 64, int height = 64) : gl(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        director->setProjection(kCCDirectorProjection2D);
        engine = RecordingScriptEngine::install();
        engine->acceptAsserts = true;
        CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
    }
    void TearDown() override
    {
        CCPoolManager::sharedPoolManager()->pop();
        director->end();
        director->mainLoop();
        delete view;
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgeFileUtils();
        CCConfiguration::purgeConfiguration();
    }

    /** Whether an engine assertion reported exactly that message. */
    bool asserted(const std::string& message) const
    {
        for (const std::string& a : engine->asserts)
        {
            if (a == message)
                return true;
        }
        return false;
    }

    HeadlessGL gl;
    TempDir dir;
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
    ManualFrameClock clock{10.0};
    RecordingScriptEngine* engine = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
