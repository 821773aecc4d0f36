#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_WIDGETFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_WIDGETFIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/DirectorFixture.h"
#include "support/TouchInjection.h"

namespace lantern {
namespace test {

typedef std::vector<std::string> Log;

// Short text forms for comparisons (six significant digits).
inline std::string str(float x, float y)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", x, y);
    return buf;
}
inline std::string str(const CCPoint& p) { return str(p.x, p.y); }
inline std::string str(const CCSize& s) { return str(s.width, s.height); }
inline std::string str(const ccColor3B& c)
{
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

inline const char* eventName(ui::TouchEventType type)
{
    switch (type)
    {
    case ui::TOUCH_EVENT_BEGAN: return "began";
    case ui::TOUCH_EVENT_MOVED: return "moved";
    case ui::TOUCH_EVENT_ENDED: return "ended";
    case ui::TOUCH_EVENT_CANCELED: return "canceled";
    }
    return "?";
}

/** A widget that keeps its press looks ("N", "H", "D") and logs the touch notices from its
 *  subtree ("P<1 A": state 1 from A) into a shared log. */
class ProbeWidget : public ui::Widget
{
public:
    ~ProbeWidget() override
    {
        if (alive)
            *alive = false;
    }
    static ProbeWidget* create(const std::string& name, Log* log)
    {
        ProbeWidget* w = ccCreateIfInit<ProbeWidget>([](ProbeWidget* p) { return p->init(); });
        w->setName(name.c_str());
        w->log = log;
        return w;
    }
    /** Sized (not ignoring the content size), placed and touch-enabled. */
    static ProbeWidget* create(const std::string& name, Log* log, float x, float y, float w, float h)
    {
        ProbeWidget* p = create(name, log);
        p->ignoreContentAdaptWithSize(false);
        p->setSize(CCSize(w, h));
        p->setPosition(CCPoint(x, y));
        p->setTouchEnabled(true);
        return p;
    }

    void onPressStateChangedToNormal() override { look("N"); }
    void onPressStateChangedToPressed() override { look("H"); }
    void onPressStateChangedToDisabled() override { look("D"); }
    void checkChildInfo(int state, ui::Widget* sender, const CCPoint& point) override
    {
        if (log)
            log->push_back(std::string(getName()) + "<" + std::to_string(state) + " " + sender->getName());
        ui::Widget::checkChildInfo(state, sender, point);
    }
    ui::Widget* createCloneInstance() override { return ccCreateIfInit<ProbeWidget>([](ProbeWidget* p) { return p->init(); }); }
    std::string getDescription() const override { return "ProbeWidget"; }

    bool hitByTouch() const { return _hitByTouch; }

    Log* log = nullptr;
    /** The press looks shown, in order. */
    std::string looks;
    /** Set to false when the widget is destroyed. */
    bool* alive = nullptr;

private:
    void look(const char* l) { looks += l; }
};

/** A touch listener that logs "<sender name>:<event>" and remembers the frame of each event;
 *  a hook may act on the event (after it is logged). */
class RecordingListener : public CCObject
{
public:
    struct Entry
    {
        CCObject* sender;
        ui::TouchEventType type;
        unsigned int frame;
    };

    void onTouch(CCObject* sender, ui::TouchEventType type)
    {
        ui::Widget* w = static_cast<ui::Widget*>(sender);
        entries.push_back({sender, type, CCDirector::sharedDirector()->getTotalFrames()});
        if (log)
            log->push_back(std::string(w->getName()) + ":" + eventName(type));
        if (hook)
            hook(w, type);
    }
    void listen(ui::Widget* w) { w->addTouchEventListener(this, toucheventselector(RecordingListener::onTouch)); }

    Log* log = nullptr;
    std::vector<Entry> entries;
    std::function<void(ui::Widget*, ui::TouchEventType)> hook;
};

/** A 480 x 320 headless window with a running scene, stepped one frame at a time. */
class WidgetFixture : public DirectorFixture, public TouchFingers
{
protected:
    WidgetFixture() : DirectorFixture(480, 320) {}

    void SetUp() override
    {
        DirectorFixture::SetUp();
        scene = CCScene::create();
        director->runWithScene(scene);
        frame();
        listener.log = &log;
    }
    void TearDown() override
    {
        releaseFingers();
        DirectorFixture::TearDown();
    }

    void frame(double seconds = 1.0 / 60)
    {
        clock.advance(seconds);
        director->mainLoop();
    }
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }
    /** A running widget of the given size, not ignoring it, on the scene. */
    ui::Widget* runningParent(const CCSize& size)
    {
        ui::Widget* parent = ui::Widget::create();
        parent->ignoreContentAdaptWithSize(false);
        parent->setSize(size);
        scene->addChild(parent);
        return parent;
    }

    CCScene* scene = nullptr;
    Log log;
    RecordingListener listener;
};

}  // namespace test
}  // namespace lantern

#endif
