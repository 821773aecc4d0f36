/*
 * Exercises single key frames without a running action. Most tests go through run(), which binds a
 * frame to a recording node, enters it towards a successor and applies percentages. Entering
 * writes the frame's own values and works out the differences to the successor; applying adds a
 * share of those differences. The call log shows both stages, and an empty part shows that the
 * node was left alone. Texture frames need real sprites, and the closing tests cover cloning and
 * node ownership.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extensions/Studio/ActionTimeline/CCAnchorPointFrame.h"
#include "extensions/Studio/ActionTimeline/CCColorFrame.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "extensions/Studio/ActionTimeline/CCInnerActionFrame.h"
#include "extensions/Studio/ActionTimeline/CCPositionFrame.h"
#include "extensions/Studio/ActionTimeline/CCRotationFrame.h"
#include "extensions/Studio/ActionTimeline/CCRotationSkewFrame.h"
#include "extensions/Studio/ActionTimeline/CCScaleFrame.h"
#include "extensions/Studio/ActionTimeline/CCSkewFrame.h"
#include "extensions/Studio/ActionTimeline/CCTextureFrame.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "extensions/Studio/ActionTimeline/CCVisibleFrame.h"
#include "extensions/Studio/ActionTimeline/CCZOrderFrame.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"
#include "TimelineFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace studio::timeline;

namespace {

class FrameTest : public TimelineFixture
{
protected:
    /** Binds `from` to a recording node, enters it towards `to`, then applies each percent;
     *  returns the calls made by the entry and the applies, "|" between the steps. */
    std::string run(Frame* from, Frame* to, std::initializer_list<float> percents)
    {
        CallLog log;
        RecordingNode* node = RecordingNode::create(&log);
        // The node has to be set before onEnter, which writes the starting values to it.
        from->setNode(node);
        from->onEnter(to);
        std::string out = join(log);
        for (float p : percents)
        {
            // Clearing between steps ties each part of the result to one apply. Nothing after a
            // "|" means that this step made no call.
            log.clear();
            from->apply(p);
            out += "|" + join(log);
        }
        return out;
    }
    static std::string join(const CallLog& log)
    {
        std::string s;
        for (const std::string& c : log)
            s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

// The builders leave the frame index at 0 and tweening on, so a test that needs something else
// sets it afterwards.
PositionFrame* position(float x, float y)
{
    PositionFrame* f = PositionFrame::create();
    f->setPosition(CCPoint(x, y));
    return f;
}
ScaleFrame* scale(float x, float y)
{
    ScaleFrame* f = ScaleFrame::create();
    f->setScaleX(x);
    f->setScaleY(y);
    return f;
}
ColorFrame* color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    ColorFrame* f = ColorFrame::create();
    f->setAlpha(a);
    f->setColor(ccc3(r, g, b));
    return f;
}
RotationFrame* rotation(float r)
{
    RotationFrame* f = RotationFrame::create();
    f->setRotation(r);
    return f;
}
// Serves both frame kinds with the same two setters and returns the concrete type.
template <class T>
T* skew(float x, float y)
{
    T* f = T::create();
    f->setSkewX(x);
    f->setSkewY(y);
    return f;
}

TEST_F(FrameTest, EnteringWritesTheValuesAndApplyMovesLinearly)
{
    // Each row builds its frames through functions, so they are made when the row runs. The value
    // at percent p is from + p * (to - from): rotation 10 to 90 at 0.25 is 10 + 20 = 30. Scale and
    // skew write both axes even when one of them stays the same. Colour at 0.25 gives 255 - 63.75
    // = 191.25, cut to 191, and 63.75, cut to 63.
    const struct
    {
        const char* name;
        std::function<Frame*()> from;
        std::function<Frame*()> to;
        std::string calls;
    } cases[] = {
        {"position", [] { return position(0, 0); }, [] { return position(100, 50); },
         "pos(0,0)|pos(25,12.5)|pos(50,25)"},
        {"scale y only still sets x", [] { return scale(2, 1); }, [] { return scale(2, 3); },
         "scaleX(2) scaleY(1)|scaleX(2) scaleY(1.5)|scaleX(2) scaleY(2)"},
        {"rotation", [] { return rotation(10); }, [] { return rotation(90); }, "rot(10)|rot(30)|rot(50)"},
        {"skew", [] { return skew<SkewFrame>(0, 10); }, [] { return skew<SkewFrame>(40, 10); },
         "skewX(0) skewY(10)|skewX(10) skewY(10)|skewX(20) skewY(10)"},
        {"rotation skew", [] { return skew<RotationSkewFrame>(0, 8); }, [] { return skew<RotationSkewFrame>(8, 0); },
         "rotX(0) rotY(8)|rotX(2) rotY(6)|rotX(4) rotY(4)"},
        // Truncation toward zero: 127.5 gives 127 both ways.
        {"colour", [] { return color(255, 0, 10, 20); }, [] { return color(0, 255, 10, 20); },
         "alpha(255) rgb(0,10,20)|alpha(191) rgb(63,10,20)|alpha(127) rgb(127,10,20)"},
        // Same values: the differences are 0 and apply leaves the node alone.
        {"same values", [] { return position(5, 5); }, [] { return position(5, 5); }, "pos(5,5)||"},
        {"same colour", [] { return color(9, 9, 9, 9); }, [] { return color(9, 9, 9, 9); }, "alpha(9) rgb(9,9,9)||"},
        // A successor of another kind counts as none.
        {"foreign successor", [] { return position(1, 2); }, [] { return rotation(90); }, "pos(1,2)||"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.calls, run(c.from(), c.to(), {0.25f, 0.5f})) << c.name;
}

TEST_F(FrameTest, UntweenedAndOwnSuccessorFramesNeverMoveTheNode)
{
    PositionFrame* untweened = position(0, 0);
    // The successor lies 100 away, so the lack of movement comes from the tween flag.
    untweened->setTween(false);
    EXPECT_EQ("pos(0,0)|", run(untweened, position(100, 50), {0.5f}));

    ScaleFrame* last = scale(3, 4);
    // A frame passed as its own successor has no differences to apply, so it just holds its
    // values.
    EXPECT_EQ("scaleX(3) scaleY(4)|", run(last, last, {0.5f}));

    // Entered again towards itself, a tweened frame forgets the earlier differences.
    PositionFrame* again = position(0, 0);
    // This first run leaves a difference of 100 in the frame. The second run would move the node
    // if entering did not clear it.
    EXPECT_EQ("pos(0,0)|pos(50,0)", run(again, position(100, 0), {0.5f}));
    EXPECT_EQ("pos(0,0)|", run(again, again, {0.5f}));
}

TEST_F(FrameTest, KindsThatDoNotInterpolateIgnoreApply)
{
    // These kinds act on entry or not at all, so the part after "|" is empty in every row. The
    // texture row makes no call even on entry, because the recording node is not a sprite.
    const struct
    {
        const char* name;
        std::function<Frame*()> make;
        std::string calls;
    } cases[] = {
        {"visible", [] { VisibleFrame* f = VisibleFrame::create(); f->setVisible(false); return f; }, "hide|"},
        {"anchor", [] { AnchorPointFrame* f = AnchorPointFrame::create(); f->setAnchorPoint(CCPoint(0, 1)); return f; },
         "anchor(0,1)|"},
        {"z order", [] { ZOrderFrame* f = ZOrderFrame::create(); f->setZOrder(7); return f; }, "z(7)|"},
        {"inner action", [] { InnerActionFrame* f = InnerActionFrame::create(); f->setStartFrameIndex(3); return f; }, "|"},
        {"event", [] { EventFrame* f = EventFrame::create(); f->setEvent("x"); return f; }, "|"},
        {"texture on a plain node", [] { TextureFrame* f = TextureFrame::create(); f->setTextureName("t.png"); return f; }, "|"},
    };
    for (const auto& c : cases)
    {
        Frame* from = c.make();
        Frame* to = c.make();
        // Tweening is on, so the missing calls come from the kind of frame and not from the flag.
        EXPECT_TRUE(from->isTween()) << c.name;
        EXPECT_EQ(c.calls, run(from, to, {0.5f})) << c.name;
    }
}

TEST_F(FrameTest, AFrameWithoutNodeChangesNothingAndEmitsOnlyWithAnActionTimeline)
{
    // Entering and applying without a node must simply do nothing; the check is that both calls
    // return.
    PositionFrame* alone = position(1, 1);
    alone->onEnter(position(2, 2));
    alone->apply(0.5f);

    EventRecorder recorder;
    EventFrame* event = EventFrame::create();
    event->setEvent("hit");
    // An event reaches a listener through the frame's timeline and that timeline's action. First
    // there is neither, then a timeline without an action, and both times the event is dropped.
    event->onEnter(event);
    Timeline* timeline = Timeline::create();
    timeline->addFrame(event);
    event->onEnter(event);
    EXPECT_TRUE(recorder.events.empty());

    ActionTimeline* action = ActionTimeline::create();
    recorder.listen(action);
    // Completes the chain from frame to timeline to action, so the same onEnter call is now heard.
    action->addTimeline(timeline);
    event->onEnter(event);
    EXPECT_EQ(std::vector<std::string>{"hit"}, recorder.events);
}

TEST_F(FrameTest, TextureFramesReinitialiseSpritesFromCachedFramesOrFiles)
{
    writePng("t.png", 4, 2);
    // The sheet measures 16 by 16 and the cached frame covers 8 by 6 of it, so a width of 8 proves
    // that the frame's rectangle was used and not the whole texture.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(writePng("sheet.png", 16, 16).c_str());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 8, 6)), "cached");

    CCSprite* sprite = CCSprite::create();
    TextureFrame* fromFile = TextureFrame::create();
    fromFile->setTextureName("t.png");
    fromFile->setNode(sprite);
    // The frame is its own successor here because the texture is set on entry and does not depend
    // on what follows.
    fromFile->onEnter(fromFile);
    EXPECT_EQ(4, sprite->getContentSize().width);
    EXPECT_EQ(2, sprite->getContentSize().height);

    TextureFrame* fromCache = TextureFrame::create();
    // No file of this name is written, so the texture must come from the sprite frame cache.
    fromCache->setTextureName("cached");
    fromCache->setNode(sprite);
    fromCache->onEnter(fromCache);
    EXPECT_EQ(texture, sprite->getTexture());
    EXPECT_EQ(8, sprite->getContentSize().width);

    // Rebound to a plain node, the frame drops the sprite.
    fromCache->setNode(CCNode::create());
    fromCache->onEnter(fromCache);
    // The sprite still has the cached frame's width, as the frame now drives the plain node.
    EXPECT_EQ(8, sprite->getContentSize().width);
}

TEST_F(FrameTest, ClonesKeepValuesIndexAndTweenButNoBindingOrDifferences)
{
    // Index, tween flag, timeline and node are all given values that a new frame does not have, so
    // each check below can tell a copied value from a default.
    PositionFrame* source = position(10, 20);
    source->setFrameIndex(12);
    source->setTween(false);
    Timeline::create()->addFrame(source);
    source->setNode(CCNode::create());

    Frame* copy = source->clone();
    EXPECT_EQ(12u, copy->getFrameIndex());
    EXPECT_FALSE(copy->isTween());
    EXPECT_EQ(nullptr, copy->getTimeline());
    EXPECT_EQ(nullptr, copy->getNode());
    EXPECT_EQ(10, static_cast<PositionFrame*>(copy)->getPosition().x);

    // The clone of an entered tweened frame starts with no differences.
    ColorFrame* tinted = color(0, 0, 0, 0);
    // An empty percent list enters the frame without applying it, which leaves differences of 200
    // in every colour part.
    run(tinted, color(200, 200, 200, 200), {});
    CallLog log;
    Frame* tintedCopy = tinted->clone();
    tintedCopy->setNode(RecordingNode::create(&log));
    // Had the clone taken over those differences, this call would write alpha and colour to the
    // node.
    tintedCopy->apply(0.5f);
    EXPECT_TRUE(log.empty());

    const struct
    {
        const char* name;
        std::function<Frame*()> make;
        // Turns the frame's own values into text so that different kinds can share one comparison.
        std::function<std::string(Frame*)> values;
    } kinds[] = {
        {"texture", [] { TextureFrame* f = TextureFrame::create(); f->setTextureName("a"); return f; },
         [](Frame* f) { return static_cast<TextureFrame*>(f)->getTextureName(); }},
        {"event", [] { EventFrame* f = EventFrame::create(); f->setEvent("e"); return f; },
         [](Frame* f) { return static_cast<EventFrame*>(f)->getEvent(); }},
        {"inner", [] { InnerActionFrame* f = InnerActionFrame::create(); f->setInnerActionType(kInnerActionSingleFrame); f->setStartFrameIndex(4); return f; },
         [](Frame* f) { auto* i = static_cast<InnerActionFrame*>(f); return std::to_string(i->getInnerActionType()) + "/" + std::to_string(i->getStartFrameIndex()); }},
        {"rotation skew", [] { return skew<RotationSkewFrame>(1, 2); },
         [](Frame* f) { auto* s = dynamic_cast<RotationSkewFrame*>(f); return s ? num(s->getSkewX()) + "/" + num(s->getSkewY()) : "wrong kind"; }},
        {"colour", [] { return color(1, 2, 3, 4); },
         [](Frame* f) { auto* c = static_cast<ColorFrame*>(f); return std::to_string(c->getAlpha()) + "/" + std::to_string(c->getColor().b); }},
    };
    for (const auto& k : kinds)
    {
        Frame* original = k.make();
        // Original and clone go through the same function, so a value lost in cloning makes the
        // two texts differ.
        EXPECT_EQ(k.values(original), k.values(original->clone())) << k.name;
    }
}

TEST_F(FrameTest, FramesHoldTheNodesTheyDrive)
{
    // Created with new so that the test holds exactly one reference and can hand the node over to
    // the frame.
    CCNode* node = new CCNode();
    node->init();
    PositionFrame* frame = position(3, 4);
    frame->retain();
    frame->setNode(node);
    node->release();  // only the frame holds it now
    // Writes to the node after the test has given up its reference, which works just because
    // setNode retained it.
    frame->onEnter(frame);
    EXPECT_EQ(3, node->getPositionX());
    // Drops the last reference to the node, so the node must not be touched after this line.
    frame->setNode(nullptr);
    frame->release();
}

}  // namespace
