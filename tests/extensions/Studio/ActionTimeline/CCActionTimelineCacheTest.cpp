/*
 * Feeds JSON documents to the action cache and checks the actions that come out. Most checks go
 * through show(), which loads a document, plays a clone of it on a recording node and returns the
 * node calls as text, so a wrong default appears as a wrong call. The remaining tests cover how
 * long the cache holds on to an action under its file name, and how much of a damaged document
 * survives loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "TimelineFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace studio::timeline;

namespace {

// googletest builds a new fixture object for each test, so the name counter and the recorded
// events start afresh every time.
class ActionTimelineCacheTest : public TimelineFixture
{
protected:
    /** Loads the content under a fresh name, binds it to a recording node of action tag 1 and
     *  shows the frame; returns the calls made. */
    std::string show(const std::string& content, int frame = 0, ActionTimeline** loaded = nullptr)
    {
        // The name must be new on each call. Content loaded under a name already in the cache is
        // ignored and the stored action returned, so a repeated name would show an earlier
        // document.
        ActionTimeline* action = cache()->loadAnimationActionWithContent("doc" + std::to_string(++count), content);
        CallLog log;
        RecordingNode* node = RecordingNode::create(&log);
        // Tag 1 matches the actionTag that doc() writes, which is how the timeline finds this
        // node.
        node->setUserObject(TimelineActionData::create(1));
        ActionTimeline* running = action->clone();
        // Listening starts before the jump, so an event fired by entering the first frame is
        // heard.
        recorder.listen(running);
        running->startWithTarget(node);
        running->gotoFrameAndPause(frame);
        // Hands back the stored action, not the clone that was bound and played.
        if (loaded != nullptr)
            *loaded = action;
        std::string out;
        for (const std::string& c : log)
            out += (out.empty() ? "" : " ") + c;
        return out;
    }
    /** A document with one timeline of tag 1 holding the frames. */
    static std::string doc(const std::string& frameType, const std::string& frames, const std::string& more = "")
    {
        // The frames text is pasted in as it is, so a caller can include entries that are not
        // objects. Text in more follows a finished timeline object and therefore has to begin with
        // a comma.
        return "{\"action\": {\"duration\": 10, \"timelines\": [{\"frameType\": \"" + frameType +
               "\", \"actionTag\": 1, \"frames\": [" + frames + "]}" + more + "]}}";
    }

    int count = 0;
    EventRecorder recorder;
};

TEST_F(ActionTimelineCacheTest, FileDefaultsDifferFromTheFrameConstructors)
{
    // Fields left out of a document read as 0 or false: a scale frame with just x gets scaleY(0),
    // and an empty visible frame hides the node. Colour parts are cut to eight bits, so red 300
    // becomes 300 - 256 = 44. "AnchorFrame" is the name that sets an anchor; "AnchorPointFrame"
    // leads to no call, like any unknown name.
    const struct
    {
        const char* type;
        const char* frame;
        const char* calls;
    } cases[] = {
        {"VisibleFrame", "{}", "hide"},
        {"PositionFrame", "{\"y\": 2}", "pos(0,2)"},
        {"ScaleFrame", "{\"x\": 2}", "scaleX(2) scaleY(0)"},
        {"RotationFrame", "{\"rotation\": 45}", "rot(45)"},
        {"SkewFrame", "{\"y\": 3}", "skewX(0) skewY(3)"},
        {"RotationSkewFrame", "{\"x\": 4}", "rotX(4) rotY(0)"},
        {"AnchorFrame", "{}", "anchor(0,0)"},
        {"AnchorPointFrame", "{}", ""},
        {"InnerActionFrame", "{\"innerActionType\": 1, \"startFrame\": 3}", ""},
        {"ColorFrame", "{\"red\": 300, \"blue\": 7}", "alpha(0) rgb(44,0,7)"},
        {"ZOrderFrame", "{\"value\": 3}", "z(3)"},
        {"ZOrderFrame", "{\"value\": null}", "z(0)"},
        {"TextureFrame", "{\"value\": \"t.png\"}", ""},
        {"NoSuchFrame", "{}", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.calls, show(doc(c.type, c.frame))) << c.type << " " << c.frame;

    // Without "tween" a key frame holds its values up to the next one.
    EXPECT_EQ("pos(0,0)", show(doc("PositionFrame", "{}, {\"frameIndex\": 10, \"x\": 100}"), 5));
    // The first call comes from entering the key frame, the second from interpolation: frame 5 of
    // 10 is halfway to x = 100.
    EXPECT_EQ("pos(0,0) pos(50,0)", show(doc("PositionFrame", "{\"tween\": true}, {\"frameIndex\": 10, \"x\": 100}"), 5));

    show(doc("EventFrame", "{\"value\": \"e\"}"));
    // A value that is not a string still fires the event, but with an empty name.
    show(doc("EventFrame", "{\"value\": 4}"));
    EXPECT_EQ((std::vector<std::string>{"e", ""}), recorder.events);
}

TEST_F(ActionTimelineCacheTest, ActionsAreReadOncePerFileNameAndHandedOutAsClones)
{
    const std::string first = "{\"action\": {\"duration\": 12, \"speed\": 2}}";
    dir.write("a.json", first);
    ActionTimeline* one = cache()->createAction("a.json");
    // The file changes while its action is cached, so the 12 expected below can come from the
    // cache alone.
    dir.write("a.json", "{\"action\": {\"duration\": 99}}");
    ActionTimeline* two = cache()->createAction("a.json");
    EXPECT_NE(one, two);
    EXPECT_EQ(12, one->getDuration());
    EXPECT_EQ(12, two->getDuration());
    EXPECT_EQ(2, two->getTimeSpeed());

    // The name is already taken, so the new content with duration 5 is not used. The load calls
    // return the stored object itself, whereas createAction returns a clone.
    ActionTimeline* stored = cache()->loadAnimationActionWithContent("a.json", "{\"action\": {\"duration\": 5}}");
    EXPECT_EQ(12, stored->getDuration());
    EXPECT_EQ(stored, cache()->loadAnimationActionWithFile("a.json"));

    // Forgetting the entry makes the next call read the file again, which now says 99.
    cache()->removeAction("a.json");
    EXPECT_EQ(99, cache()->createAction("a.json")->getDuration());
    dir.write("a.json", first);
    // Purging has the same effect as removal for this name: the rewritten file is read and 12
    // comes back.
    cache()->purge();
    EXPECT_EQ(12, cache()->createAction("a.json")->getDuration());

    // A file that cannot be read gives the empty action, stored like any other.
    StdoutCapture capture;
    ActionTimeline* missing = cache()->createAction("missing.json");
    EXPECT_NE(std::string::npos, capture.finish().find("GetParseError"));
    EXPECT_EQ(0, missing->getDuration());
    EXPECT_EQ(1, missing->getTimeSpeed());
}

TEST_F(ActionTimelineCacheTest, DamagedDocumentsGiveEmptyOrRepairedActions)
{
    // Damage costs as little as possible. A bad entry is skipped while its neighbours stay, and
    // just an unusable root or action gives the empty action. Duration 7.9 is cut to 7. A frame
    // index of -1 turns into the largest unsigned value and sorts last, so frame 5 shows the key
    // frame at index 2.
    const struct
    {
        const char* name;
        std::string content;
        int duration;
        float speed;
        int frame;
        const char* calls;
    } cases[] = {
        {"does not parse", "{\"action\": {\"duration\": 5,", 0, 1, 0, ""},
        {"action is an array", "{\"action\": [1, 2]}", 0, 1, 0, ""},
        {"root is an array", "[{\"action\": {\"duration\": 5}}]", 0, 1, 0, ""},
        {"wrong types", "{\"action\": {\"duration\": \"x\", \"speed\": \"y\", \"timelines\": {\"frameType\": 1}}}", 0, 1, 0, ""},
        {"fractional duration", "{\"action\": {\"duration\": 7.9, \"speed\": 0.5}}", 7, 0.5f, 0, ""},
        {"timelines that are no objects", "{\"action\": {\"duration\": 3, \"timelines\": [1, null, \"a\", []]}}", 3, 1, 0, ""},
        {"frames out of order are sorted", doc("PositionFrame", "{\"frameIndex\": 10, \"x\": 100}, {\"tween\": true}"), 10, 1,
         5, "pos(0,0) pos(50,0)"},
        {"a negative frame index comes last",
         doc("PositionFrame", "{\"frameIndex\": -1, \"x\": 7}, {\"frameIndex\": 2, \"x\": 3}"), 10, 1, 5, "pos(3,0)"},
        {"frames that are no objects", doc("PositionFrame", "1, \"x\", {\"frameIndex\": 1, \"x\": 9}") , 10, 1, 5, "pos(9,0)"},
        {"frames not an array", "{\"action\": {\"duration\": 1, \"timelines\": [{\"frameType\": \"ZOrderFrame\", \"actionTag\": 1, \"frames\": 3}]}}",
         1, 1, 0, ""},
        {"nested too deep", std::string(4000, '[') + std::string(4000, ']'), 0, 1, 0, ""},
    };
    for (const auto& c : cases)
    {
        ActionTimeline* action = nullptr;
        // Keeps messages printed while loading out of the test output; the text is not compared.
        StdoutCapture capture;
        EXPECT_EQ(c.calls, show(c.content, c.frame, &action)) << c.name;
        capture.finish();
        // Must stop the test here, since the checks below dereference the pointer.
        ASSERT_NE(nullptr, action) << c.name;
        EXPECT_EQ(c.duration, action->getDuration()) << c.name;
        EXPECT_FLOAT_EQ(c.speed, action->getTimeSpeed()) << c.name;
    }
}

}  // namespace
