/*
 * Drives a touch group by hand and through the scene, and checks which widgets it selects and
 * which events they report. In the scenario test, steps call the group's touch handlers directly
 * and compare the selection after each one. The other two tests send touches through the scene, to
 * check delivery per frame and what passes on to a layer below. Widgets and the listener write to
 * one shared log, and take() hands over what has gathered since the last call, so the order of
 * entries is part of each expectation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

/** A touch group whose selection a test can read. */
class ProbeGroup : public TouchGroup
{
public:
    static ProbeGroup* create()
    {
        return ccCreateIfInit<ProbeGroup>([](ProbeGroup* g) { return g->init(); });
    }
    // Lists the names in selection order, split by commas, such as "A,B" with two fingers down; an
    // empty text means nothing is selected.
    std::string selected()
    {
        std::string out;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(_selectedWidgets, obj)
        {
            out += std::string(out.empty() ? "" : ",") + static_cast<Widget*>(obj)->getName();
        }
        return out;
    }
};

/** A full-screen layer that claims its touches and logs "layer:<phase>". */
class TouchLayer : public CCLayer
{
public:
    static TouchLayer* create(Log* log)
    {
        TouchLayer* layer = ccCreateIfInit<TouchLayer>([](TouchLayer* l) { return l->init(); });
        layer->m_log = log;
        return layer;
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        m_log->push_back("layer:began");
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { m_log->push_back("layer:ended"); }

private:
    // Not owned, and set by create() only after init(), so it is still null while init() runs. The
    // log must outlive the layer.
    Log* m_log = nullptr;
};

class TouchGroupTest : public WidgetFixture
{
protected:
    // The base set-up has to come first, as it provides the scene that the group is added to.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        group = ProbeGroup::create();
        scene->addChild(group);
    }

    /** A listened, touch-enabled probe with that centre and size. */
    ProbeWidget* add(Widget* parent, const std::string& name, float x, float y, float w, float h)
    {
        ProbeWidget* p = ProbeWidget::create(name, &log, x, y, w, h);
        parent->addChild(p);
        // Without this the widget's touch events would not reach the listener, and entries such as
        // "A:began" would be absent from the log.
        listener.listen(p);
        probes[name] = p;
        return p;
    }
    // Goes through the map, so widgets appear by name and not in the order they were added. N
    // stands for a normal look and H for a highlighted one, with one letter added per change:
    // "A:NHN" is a press and its release.
    std::string looks()
    {
        std::string out;
        for (auto& entry : probes)
            out += (out.empty() ? "" : " ") + entry.first + ":" + entry.second->looks;
        return out;
    }

    ProbeGroup* group = nullptr;
    // Holds plain pointers, so a widget that is destroyed during a test must be taken out before
    // looks() runs.
    std::map<std::string, ProbeWidget*> probes;
};

enum Phase { Began, Moved, Ended, Cancelled };

struct Step
{
    Phase phase;
    int finger;  // 1 or 2
    float x, y;
    const char* selected;  // the selection after the step
    bool claimed;          // what a began returns
};

TEST_F(TouchGroupTest, TouchScenariosSelectTheTopmostWidgetAndReportItsEvents)
{
    Widget* root = group->getRootWidget();
    bool alive = true;
    // A at (100, 100) of 100 x 40; B overlaps it on x 100..150.
    auto overlapping = [&] {
        add(root, "A", 100, 100, 100, 40);
        add(root, "B", 150, 100, 100, 40);
    };
    // Panel P spans 0..200 on both axes and holds A, which spans x 50..150, y 80..120.
    auto panel = [&] { add(add(root, "P", 100, 100, 200, 200), "A", 0, 0, 100, 40); };
    auto single = [&] { add(root, "A", 100, 100, 100, 40); };
    // C (x 170..210, y 40..60) sticks out of a clipping layout of 200 x 200 at the origin.
    auto clipped = [&] {
        Layout* clip = Layout::create();
        clip->setSize(CCSize(200, 200));
        clip->setClippingEnabled(true);
        root->addChild(clip);
        // The position counts from the layout's bottom left corner. The touch at x 205 is inside C
        // but past the layout's edge at 200, while x 180 is inside both.
        add(clip, "C", 190, 50, 40, 20);
    };
    // A spans x 70..130, B x 270..330.
    auto apart = [&] {
        add(root, "A", 100, 100, 60, 40);
        add(root, "B", 300, 100, 60, 40);
    };
    // A takes itself out of the tree in its began handler: the selection holds its last reference.
    auto leaving = [&] {
        ProbeWidget* a = add(root, "A", 100, 100, 100, 40);
        alive = true;
        a->alive = &alive;
        // Runs within the widget's own event, which is why the selection has to keep the widget
        // alive until its touch has ended.
        listener.hook = [&](Widget* w, TouchEventType type) {
            if (type == TOUCH_EVENT_BEGAN)
            {
                // The entry goes first, while the widget is certain to exist. This is also why the
                // scenario expects empty looks.
                probes.erase(w->getName());
                w->removeFromParent();
            }
        };
    };

    struct Scenario
    {
        const char* name;
        std::function<void()> build;
        std::vector<Step> steps;
        Log events;
        const char* looks;  // initial normal look included
    };
    // "P<0 A" is P being told of A's touch, with 0 for began, 2 for ended and 3 for cancelled, and
    // it comes before A's own event. With two fingers, a move goes to every selected widget
    // whichever finger made it. Finger 1 at (110, 100) is inside A's x 70..130 but outside B's
    // 270..330, so B loses its highlight. When finger 2 lifts at (300, 100), that last move
    // decides: A reports ended and B canceled, though the finger is over B. The remaining steps
    // find an empty selection.
    const Scenario scenarios[] = {
        {"overlapping widgets: only the topmost",
         overlapping,
         {{Began, 1, 125, 100, "B", true}, {Ended, 1, 125, 100, ""}},
         {"B:began", "B:ended"},
         "A:N B:NHN"},
        {"a widget in a container: the container is not offered the touch",
         panel,
         {{Began, 1, 100, 100, "A", true}, {Ended, 1, 100, 100, ""}, {Began, 1, 20, 20, "P", true},
          {Ended, 1, 20, 20, ""}},
         {"P<0 A", "A:began", "P<2 A", "A:ended", "P:began", "P:ended"},
         "A:NHN P:NHN"},
        {"press, move out, move in, lift",
         single,
         {{Began, 1, 100, 100, "A", true}, {Moved, 1, 300, 300, "A"}, {Moved, 1, 110, 100, "A"},
          {Ended, 1, 110, 100, ""}},
         {"A:began", "A:moved", "A:moved", "A:ended"},
         "A:NHNHN"},
        {"press, move out, lift",
         single,
         {{Began, 1, 100, 100, "A", true}, {Moved, 1, 300, 300, "A"}, {Ended, 1, 300, 300, ""}},
         {"A:began", "A:moved", "A:canceled"},
         "A:NHN"},
        {"a cancelled touch tells the parent",
         panel,
         {{Began, 1, 100, 100, "A", true}, {Cancelled, 1, 100, 100, ""}},
         {"P<0 A", "A:began", "P<3 A", "A:canceled"},
         "A:NHN P:N"},
        {"outside a clipping ancestor: not taken",
         clipped,
         {{Began, 1, 205, 50, "", false}, {Began, 1, 180, 50, "C", true}, {Ended, 1, 180, 50, ""}},
         {"C:began", "C:ended"},
         "C:NHN"},
        {"two fingers: the first end ends both",
         apart,
         {{Began, 1, 100, 100, "A", true}, {Began, 2, 300, 100, "A,B", true}, {Moved, 1, 110, 100, "A,B"},
          {Ended, 2, 300, 100, ""}, {Moved, 1, 120, 100, ""}, {Ended, 1, 120, 100, ""}},
         {"A:began", "B:began", "A:moved", "B:moved", "A:ended", "B:canceled"},
         "A:NHN B:NHN"},
        {"a widget that leaves the tree in its began handler still ends",
         leaving,
         {{Began, 1, 100, 100, "A", true}, {Ended, 1, 100, 100, ""}},
         {"A:began", "A:ended"},
         ""},
        {"nothing under the touch",
         single,
         {{Began, 1, 300, 300, "", false}},
         {},
         "A:N"},
    };
    for (const Scenario& s : scenarios)
    {
        SCOPED_TRACE(s.name);
        // The group and fixture are reused, so the widgets, the probe pointers and the hook of the
        // previous scenario all have to go before the next tree is built.
        group->clear();
        probes.clear();
        listener.hook = nullptr;
        s.build();
        frame();
        // Drops whatever was logged while building, so that only the steps count.
        log.clear();
        CCTouch* fingers[] = {finger(0, 0), finger(0, 0)};
        for (size_t i = 0; i < s.steps.size(); ++i)
        {
            const Step& step = s.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            CCTouch* t = fingers[step.finger - 1];
            // Step positions are absolute, so the finger is moved before the handler is called,
            // for began and ended as well.
            move(t, step.x, step.y);
            switch (step.phase)
            {
            case Began: EXPECT_EQ(step.claimed, group->ccTouchBegan(t, nullptr)); break;
            case Moved: group->ccTouchMoved(t, nullptr); break;
            case Ended: group->ccTouchEnded(t, nullptr); break;
            case Cancelled: group->ccTouchCancelled(t, nullptr); break;
            }
            EXPECT_EQ(step.selected, group->selected());
        }
        EXPECT_EQ(s.events, take());
        EXPECT_EQ(s.looks, looks());
    }
    // Only the leaving scenario clears this flag, through its widget. False means the group gave
    // up its last reference once the touch had ended, rather than keeping the widget.
    EXPECT_FALSE(alive);
}

TEST_F(TouchGroupTest, SceneTouchesReachTheHostedTreeWhileTheGroupIsOnStage)
{
    // Centred at (240, 160), so A covers x 190..290 and y 140..180, and both touch points fall
    // inside it.
    ProbeWidget* a = add(group->getRootWidget(), "A", 240, 160, 100, 40);
    a->setTag(12);
    EXPECT_EQ(a, group->getWidgetByName("A"));
    EXPECT_EQ(a, group->getWidgetByTag(12));
    frame();

    CCTouch* t = finger(240, 160);
    sendTouches(TouchBegan, {t});
    frame();
    move(t, 250, 170);
    sendTouches(TouchMoved, {t});
    frame();
    sendTouches(TouchEnded, {t});
    EXPECT_EQ((Log{"A:began", "A:moved", "A:ended"}), take());
    ASSERT_EQ(3u, listener.entries.size());
    // The events are one frame apart, just as the touches were sent: none is held back for a later
    // frame or merged with another.
    EXPECT_EQ(listener.entries[0].frame + 1, listener.entries[1].frame);
    EXPECT_EQ(listener.entries[1].frame + 1, listener.entries[2].frame);
    EXPECT_EQ("", group->selected());

    // Off stage the group takes no touches.
    group->retain();
    // The reference taken just before keeps the group alive without its parent, until the release
    // at the end of the test.
    group->removeFromParent();
    frame();
    CCTouch* u = finger(240, 160);
    sendTouches(TouchBegan, {u});
    sendTouches(TouchEnded, {u});
    EXPECT_TRUE(take().empty());
    group->release();
}

// The group is a full-screen touch node: on top it takes every touch, a widget under it or not.
// Not swallowing, it passes each touch on, so a touch on a widget reaches the layer under it too.
TEST_F(TouchGroupTest, ALayerUnderTheGroupHearsTouchesOnlyWhenTheGroupLetsThemThrough)
{
    TouchLayer* layer = TouchLayer::create(&log);
    // The layer overrides the single-touch handlers, which are called in one-by-one mode only.
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    scene->addChild(layer, -1);
    add(group->getRootWidget(), "A", 240, 160, 100, 40);
    frame();
    struct Case
    {
        bool swallow;
        float x, y;
        Log heard;
    } cases[] = {
        {true, 20, 20, {}},
        {true, 240, 160, {"A:began", "A:ended"}},
        {false, 20, 20, {"layer:began", "layer:ended"}},
        {false, 240, 160, {"A:began", "layer:began", "A:ended", "layer:ended"}},
    };
    // The point (20, 20) is off A and (240, 160) is on it. When touches pass through, the group
    // still hears each one first, so A's entry comes before the layer's.
    for (const Case& c : cases)
    {
        group->setTouchSwallowEnabled(c.swallow);
        CCTouch* t = finger(c.x, c.y);
        sendTouches(TouchBegan, {t});
        sendTouches(TouchEnded, {t});
        EXPECT_EQ(c.heard, take()) << c.swallow << " " << c.x;
        frame();
    }
}

}  // namespace
