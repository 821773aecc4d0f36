#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/HostTextRenderer.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/gl/SDLGLSurface.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/SDLEventPump.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/RecordingScriptEngine.h"
#include "support/XvfbRun.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

// A window under a virtual X server, an edit box in its scene, and text typed on the X
// server's keyboard. Skipped where xvfb-run or xdotool is missing.
TEST(EditBoxWindowTest, TextTypedInTheWindowLandsInTheBox)
{
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xdotool";
    }
    if (!std::getenv("DISPLAY")) {
        std::string output;
        switch (rerunUnderXvfb("EditBoxWindowTest.*", &output)) {
        case XvfbOutcome::Skipped: GTEST_SKIP() << output;
        case XvfbOutcome::Failed: FAIL() << output;
        case XvfbOutcome::Passed: return;
        }
    }
    const std::string title = "lantern edit box " + std::to_string(getpid());
    // An overlong slash at its end, which reaches the window system as two U+FFFD.
    SDLGLSurface* surface = SDLGLSurface::create(title + " \xC0\xAF", 480, 320);
    if (!surface) {
        GTEST_SKIP() << "no window could be opened";
    }
    // Held to the end, as the video system is: the window's end would unload the GL driver
    // (through EGL), whose allocations then show as leaks of no known library.
    ASSERT_EQ(0, SDL_GL_LoadLibrary(nullptr)) << SDL_GetError();
    ccGLInvalidateStateCache();
    EAGLView* eagl = EAGLView::viewWithFrame(CCRect(0, 0, 480, 320), surface, kEAGLColorFormatRGBA8, 0x88F0,
                                             false, false, 0);
    ASSERT_NE(nullptr, eagl);
    eagl->didMoveToWindow();
    eagl->sink().keyboard = EAGLView::dispatchKeyboardToIME;
    CCEGLView* glView = new CCEGLView();
    glView->setSurface(eagl->context());
    eagl->sink().touches = [glView](EAGLTouchPhase phase, int n, int* ids, float* xs, float* ys) {
        switch (phase) {
        case EAGLTouchPhase::Began: glView->handleTouchesBegin(n, ids, xs, ys); break;
        case EAGLTouchPhase::Moved: glView->handleTouchesMove(n, ids, xs, ys); break;
        case EAGLTouchPhase::Ended: glView->handleTouchesEnd(n, ids, xs, ys); break;
        case EAGLTouchPhase::Cancelled: glView->handleTouchesCancel(n, ids, xs, ys); break;
        }
    };

    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    std::vector<std::string> events;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent")
            events.push_back(c.str);
    };
    ManualFrameClock clock(10.0);
    CCDirector* director = CCDirector::sharedDirector();
    director->setFrameClock(&clock);
    director->setOpenGLView(glView);
    director->setProjection(kCCDirectorProjection2D);
    CCScene* scene = CCScene::create();
    director->runWithScene(scene);
    CCEditBox* box = CCEditBox::create(CCSize(200, 40), nullptr);
    box->setPosition(ccp(240, 160));
    box->setReturnType(kKeyboardReturnTypeDone);
    box->registerScriptEditBoxHandler(7);
    scene->addChild(box);

    SDLEventPump pump(eagl);
    auto runFor = [&](double seconds, const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until && !done()) {
            pump.pumpEvents();
            clock.advance(1.0 / 60);
            director->mainLoop();
            SDL_Delay(10);
        }
    };
    runFor(0.5, [] { return false; });

    // SDL gives the window system a UTF-8 name only for well-formed text.
    const std::string shownTitle = title + " \xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(shownTitle, SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()));
    if (std::system("command -v xprop > /dev/null 2>&1") == 0)
    {
        std::string name;
        const std::string xprop = "xprop -id $(xdotool search --name '" + title + "' | head -n 1) _NET_WM_NAME";
        if (FILE* p = popen(xprop.c_str(), "r"))
        {
            char line[512];
            while (std::fgets(line, sizeof(line), p))
                name += line;
            pclose(p);
        }
        EXPECT_EQ("_NET_WM_NAME(UTF8_STRING) = \"" + shownTitle + "\"\n", name);
    }

    // Click the box (the window's centre) while the window keeps handling its events.
    const std::string click = "(timeout 20 xdotool search --sync --name '" + title
        + "' mousemove --window %1 240 160 sleep 0.2 click 1) > /dev/null 2>&1 &";
    ASSERT_EQ(0, std::system(click.c_str()));
    runFor(20, [&] { return eagl->firstResponderTextField() != nullptr; });
    ASSERT_NE(nullptr, eagl->firstResponderTextField()) << "the click did not open the keyboard";
    ASSERT_EQ(0, std::system("(timeout 10 xdotool type --delay 20 hello && timeout 5 xdotool key Return) > /dev/null 2>&1 &"));
    runFor(10, [&] { return !events.empty() && events.back() == "ended"; });

    EXPECT_STREQ("hello", box->getText());
    EXPECT_EQ((std::vector<std::string>{"began", "changed", "changed", "changed", "changed", "changed", "returnDone",
                                        "ended"}),
              events);
    EXPECT_EQ(nullptr, eagl->firstResponderTextField());

    // A thousand keys as fast as the server takes them: the field's label renders at most once
    // a frame, however many characters a frame brings.
    ASSERT_EQ(0, std::system(click.c_str()));
    runFor(20, [&] { return eagl->firstResponderTextField() != nullptr; });
    ASSERT_NE(nullptr, eagl->firstResponderTextField()) << "the second click did not open the keyboard";
    std::string keys;
    for (int i = 0; i < 1000; ++i)
        keys += static_cast<char>('a' + i % 26);
    const std::string type = "(timeout 60 xdotool type --delay 1 " + keys + ") > /dev/null 2>&1 &";
    const unsigned long rendersBefore = host::HostTextRenderer::shared().renders();
    long frames = 0;
    ASSERT_EQ(0, std::system(type.c_str()));
    runFor(60, [&] {
        ++frames;
        return std::string(box->getText()) == "hello" + keys;
    });
    const unsigned long renders = host::HostTextRenderer::shared().renders() - rendersBefore;
    EXPECT_EQ("hello" + keys, box->getText());
    EXPECT_LE(renders, static_cast<unsigned long>(frames)) << frames << " frames";
    EXPECT_GT(renders, 0u);

    director->end();
    director->mainLoop();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCShaderCache::purgeSharedShaderCache();
    delete glView;
    RecordingScriptEngine::uninstall();
    CCPoolManager::purgePoolManager();
    delete eagl;
    ccGLInvalidateStateCache();
    // The video system stays up: quitting it unloads the X libraries, whose input-method
    // allocations then show as leaks of no known library.
}
