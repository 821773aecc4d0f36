#ifndef LANTERN_TESTS_EXTENSIONS_GUI_CCCONTROLEXTENSION_CONTROLFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_GUI_CCCONTROLEXTENSION_CONTROLFIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/ManualFrameClock.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/DirectorFixture.h"
#include "support/RecordingScriptEngine.h"
#include "support/TouchInjection.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace lantern {
namespace test {

typedef std::vector<std::string> Log;

/** A target whose actions log "<name>:<event bit>" and may run a hook. */
class ActionLog : public CCObject
{
public:
    void first(CCObject*, unsigned int event) { hit("first", event); }
    void second(CCObject*, unsigned int event) { hit("second", event); }
    void third(CCObject*, unsigned int event) { hit("third", event); }

    Log* log = nullptr;
    std::function<void(const std::string&, unsigned int)> hook;

private:
    void hit(const std::string& name, unsigned int event)
    {
        if (log)
            log->push_back(name + ":" + std::to_string(event));
        if (hook)
            hook(name, event);
    }
};

/** A 480 x 320 headless window with a running scene, the frame clock in the test's hand and a
 *  recording script engine whose executeEvent calls join the log as "script:<id>[:<name>]".
 *  Touches go in through the director's touch dispatcher, in GL coordinates. */
class ControlFixture : public DirectorFixture, public TouchFingers
{
protected:
    ControlFixture() : DirectorFixture(480, 320) {}

    void SetUp() override
    {
        DirectorFixture::SetUp();
        engine->onCall = [this](const RecordingScriptEngine::Call& c) {
            if (c.name == "executeEvent")
                log.push_back("script:" + std::to_string(c.handler) + (c.str.empty() ? "" : ":" + c.str));
        };
        scene = CCScene::create();
        director->runWithScene(scene);
        frame();
        target.log = &log;
    }
    void TearDown() override
    {
        releaseFingers();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::TearDown();
    }

    void frame(double seconds = 1.0 / 60)
    {
        clock.advance(seconds);
        director->mainLoop();
    }
    enum Phase { Began, Moved, Ended, Cancelled };
    void send(Phase phase, CCTouch* t) { sendTouches(static_cast<TouchPhase>(phase), {t}); }
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }
    /** Logs every touch event of the control through the target's first action. */
    void listen(extension::CCControl* control, unsigned int events = 0x1ff)
    {
        control->addTargetWithActionForControlEvents(&target, cccontrol_selector(ActionLog::first), events);
    }

    /** An RGBA texture whose pixel (x, y), y counted from the top row, comes from colour();
     *  autoreleased. */
    static CCTexture2D* texture(int w, int h, const std::function<Rgba(int, int)>& colour)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const Rgba c = colour(x, y);
                uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
                p[0] = static_cast<uint8_t>(c.r);
                p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b);
                p[3] = static_cast<uint8_t>(c.a);
            }
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(w),
                        static_cast<unsigned>(h), CCSize(static_cast<float>(w), static_cast<float>(h)));
        t->autorelease();
        return t;
    }

    CCScene* scene = nullptr;
    Log log;
    ActionLog target;
};

}  // namespace test
}  // namespace lantern

#endif
