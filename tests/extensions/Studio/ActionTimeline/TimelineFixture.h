/*
 * Shared ground for the timeline tests: a fixture that writes images and sprite sheets and resets
 * the singletons, a node that logs property calls, and a recorder for frame events. The logs are
 * plain lists of strings, so a test compares a whole sequence of calls, order included, in one
 * expectation. RecordingNode logs a call and then passes it to CCNode, so the node still behaves
 * like a real one. The fixture's cache and reader give access to the instances that TearDown
 * destroys.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEFIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/DirectorFixture.h"

namespace lantern {
namespace test {

typedef std::vector<std::string> CallLog;

// %g drops trailing zeros and keeps six significant digits, so 10 becomes "10" and the float
// nearest to 0.9 still prints as "0.9". Expected logs can therefore be written with short numbers.
inline std::string num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/** A node that logs the property calls that key frames and the node reader make. */
class RecordingNode : public CCNode
{
public:
    static RecordingNode* create(CallLog* log)
    {
        // The log is attached only after init, so property calls made during initialisation are
        // not recorded and a test starts with an untouched log.
        RecordingNode* n = ccCreateIfInit<RecordingNode>([](RecordingNode* p) { return p->init(); });
        n->log = log;
        return n;
    }
    // The note comes before the base call in these setters, so if a base setter calls another
    // overridden one, the outer call is logged first.
    void setPosition(const CCPoint& p) override { note("pos(" + num(p.x) + "," + num(p.y) + ")"); CCNode::setPosition(p); }
    void setScaleX(float v) override { note("scaleX(" + num(v) + ")"); CCNode::setScaleX(v); }
    void setScaleY(float v) override { note("scaleY(" + num(v) + ")"); CCNode::setScaleY(v); }
    void setRotation(float v) override { note("rot(" + num(v) + ")"); CCNode::setRotation(v); }
    void setRotationX(float v) override { note("rotX(" + num(v) + ")"); CCNode::setRotationX(v); }
    void setRotationY(float v) override { note("rotY(" + num(v) + ")"); CCNode::setRotationY(v); }
    void setSkewX(float v) override { note("skewX(" + num(v) + ")"); CCNode::setSkewX(v); }
    void setSkewY(float v) override { note("skewY(" + num(v) + ")"); CCNode::setSkewY(v); }
    void setAnchorPoint(const CCPoint& p) override
    {
        note("anchor(" + num(p.x) + "," + num(p.y) + ")"); CCNode::setAnchorPoint(p);
    }
    void setVisible(bool v) override { note(v ? "show" : "hide"); CCNode::setVisible(v); }
    void setZOrder(int z) override { note("z(" + std::to_string(z) + ")"); CCNode::setZOrder(z); }
    // std::to_string takes the 8-bit value as an int, so 128 is logged as "alpha(128)" and not as
    // a character.
    void setOpacity(uint8_t a) override { note("alpha(" + std::to_string(a) + ")"); CCNode::setOpacity(a); }
    void setColor(const ccColor3B& c) override
    {
        note("rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")");
        CCNode::setColor(c);
    }

    // Borrowed, not owned: the list must outlive the node's last property call. While it is null,
    // calls go through without being logged.
    CallLog* log = nullptr;

private:
    void note(const std::string& call)
    {
        if (log != nullptr)
            log->push_back(call);
    }
};

/** Records the events of the frames handed to the frame-event callback. */
class EventRecorder : public CCObject
{
public:
    void onFrameEvent(studio::timeline::Frame* frame)
    {
        // A frame of another type is recorded as "?", so an unexpected callback fails the
        // comparison instead of going unnoticed.
        studio::timeline::EventFrame* event = dynamic_cast<studio::timeline::EventFrame*>(frame);
        events.push_back(event != nullptr ? event->getEvent() : "?");
    }
    // Registers this recorder on one action. To follow several actions separately, use one
    // recorder for each.
    void listen(studio::timeline::ActionTimeline* action)
    {
        action->setFrameEventCallFunc(this, frameEvent_selector(EventRecorder::onFrameEvent));
    }
    // Kept in order of arrival and never cleared by the recorder; a test that wants to count from
    // a certain point clears it itself.
    std::vector<std::string> events;
};

/** A director on a headless surface; the timeline, node-reader, UI-reader and sprite-frame
 *  singletons are torn down after each test. Files go to the fixture's directory, which is on
 *  the search path. */
class TimelineFixture : public DirectorFixture
{
protected:
    TimelineFixture() : DirectorFixture(64, 64) {}

    // Tests reuse names such as "ui/scene.json", so an action or sprite frame left in a cache
    // would be found by the next test in place of its own file. The singletons go first, the base
    // fixture last.
    void TearDown() override
    {
        studio::timeline::NodeReader::destroyInstance();
        studio::timeline::ActionTimelineCache::destroyInstance();
        extension::GUIReader::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::TearDown();
    }

    /** A w x h opaque PNG at the relative path; returns the full path. */
    std::string writePng(const std::string& relative, int w = 4, int h = 4) const
    {
        // Four bytes per pixel, all 0xFF, make an opaque white image; 4 x 4 needs 64 bytes. The
        // cast comes first so the product is computed as size_t.
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0xFF);
        CCImage image;
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, w, h, 8));
        std::string path = dir.file(relative);
        // The false keeps the alpha channel instead of reducing the image to RGB.
        EXPECT_TRUE(image.saveToFile(path.c_str(), false));
        return path;
    }

    /** A sprite sheet plist (format 2) with one w x h frame at the origin of its image. */
    std::string writeSheet(const std::string& relative, const std::string& frame, int w, int h) const
    {
        // For a 2 x 2 frame this is "{2,2}", which makes the frame rectangle "{{0,0},{2,2}}". The
        // frame may be smaller than its image. The plist names no image, so the node file has to
        // pair the two through its "texturesPng" list.
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        return dir.write(relative,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>frames</key><dict><key>" + frame + "</key><dict>"
                         "<key>frame</key><string>{{0,0}," + size + "}</string>"
                         "<key>offset</key><string>{0,0}</string>"
                         "<key>sourceSize</key><string>" + size + "</string>"
                         "<key>rotated</key><false/></dict></dict>"
                         "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>"
                         "</dict></plist>\n");
    }

    // The instance is asked for on each call and not stored, so no pointer outlives the
    // destroyInstance calls in TearDown.
    static studio::timeline::ActionTimelineCache* cache() { return studio::timeline::ActionTimelineCache::getInstance(); }
    static studio::timeline::NodeReader* reader() { return studio::timeline::NodeReader::getInstance(); }
};

}  // namespace test
}  // namespace lantern

#endif
