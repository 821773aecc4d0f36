/*
 * Drives a check box through touches, direct state changes, a resize and a clone, and compares
 * what it shows with short texts. ProbeBox turns the visibility of the five inherited sprites into
 * a string of digits, so one comparison covers the whole look. BoxListener writes into the same
 * log as the fixture's touch listener, which makes the order of touch events and state events part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

/** A check box that shows which of its five sprites are visible. */
class ProbeBox : public CheckBox
{
public:
    static ProbeBox* create()
    {
        return ccCreateIfInit<ProbeBox>([](ProbeBox* b) { return b->init(); });
    }
    /** Background, pressed background, cross, disabled background, disabled cross. */
    std::string shown()
    {
        std::string out;
        // The order of this list fixes the digit positions: "10100" is a normal background with
        // its cross, "00011" the disabled pair.
        for (CCSprite* s : {_backGroundBoxRenderer, _backGroundSelectedBoxRenderer, _frontCrossRenderer,
                            _backGroundBoxDisabledRenderer, _frontCrossDisabledRenderer})
            out += s->isVisible() ? "1" : "0";
        return out;
    }
    CCSprite* cross() { return _frontCrossRenderer; }
    // Makes a clone a ProbeBox too, which the static_cast on the result of clone() in the last
    // test relies on.
    Widget* createCloneInstance() override { return create(); }
};

/** Logs the check-box events into the fixture's log, with the focus at that moment. */
class BoxListener : public CCObject
{
public:
    void onState(CCObject* sender, CheckBoxEventType type)
    {
        Widget* w = static_cast<Widget*>(sender);
        log->push_back(std::string(type == CHECKBOX_STATE_EVENT_SELECTED ? "selected" : "unselected") +
                       (w->isFocused() ? " focused" : ""));
    }
    // Not owned. It has to be set before the first event, because onState() writes through it
    // without a check.
    Log* log = nullptr;
};

class CheckBoxTest : public ImageWidgetFixture
{
protected:
    ProbeBox* box()
    {
        ProbeBox* b = ProbeBox::create();
        // The fixture writes "box.png" as a file but has "small.png" only as a frame of the sheet,
        // so both crosses are loaded again below by frame name. This gives a 40 x 40 background
        // and 20 x 20 crosses.
        b->loadTextures("box.png", "box.png", "small.png", "box.png", "small.png", UI_TEX_TYPE_LOCAL);
        b->loadTextureFrontCross("small.png", UI_TEX_TYPE_PLIST);
        b->loadTextureFrontCrossDisabled("small.png", UI_TEX_TYPE_PLIST);
        return b;
    }
};

TEST_F(CheckBoxTest, TouchEndingOnTheBoxTogglesIt)
{
    BoxListener states;
    states.log = &log;
    ProbeBox* b = host(box(), 240, 160);
    listener.listen(b);
    b->addEventListenerCheckBox(&states, checkboxselectedeventselector(BoxListener::onState));
    frame();
    EXPECT_FALSE(b->getSelectedState());
    EXPECT_EQ("10000", b->shown());

    struct Case
    {
        // The box is 40 wide and hosted at x 240, so a touch ending at 240 or 245 is still on it,
        // while 300 is off it.
        float endX;  // where the touch ends, after a move there
        bool selected;
        const char* downLook;
        const char* endLook;
        Log events;
    };
    // The rows share one box and depend on their order. The first leaves it selected, so the
    // second shows the cross while pressed ("01100") and then clears it; the third starts and ends
    // unselected.
    const Case cases[] = {
        {240, true, "01000", "10100", {"default:began", "default:moved", "default:ended", "selected focused"}},
        {245, false, "01100", "10000", {"default:began", "default:moved", "default:ended", "unselected focused"}},
        // Dragged off: the focus drops on the move, and the end fires nothing.
        {300, false, "01000", "10000", {"default:began", "default:moved"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.endX);
        CCTouch* t = finger(240, 160);
        touch(TouchBegan, t);
        EXPECT_EQ(c.downLook, b->shown());
        move(t, c.endX, 160);
        touch(TouchMoved, t);
        touch(TouchEnded, t);
        EXPECT_EQ(c.selected, b->getSelectedState());
        EXPECT_EQ(c.endLook, b->shown());
        // The state event was logged as "focused", so the toggle is reported before the focus
        // goes; once the touch is over the focus must be gone.
        EXPECT_FALSE(b->isFocused());
        // Each row lists its own events only, so the log has to be taken in every round or the
        // next comparison would see old entries.
        EXPECT_EQ(c.events, take());
    }

    // A cancelled touch never toggles.
    CCTouch* t = finger(240, 160);
    // The last row left the box unselected, so a toggle on cancel would show up as selected here.
    touch(TouchBegan, t);
    touch(TouchCancelled, t);
    EXPECT_FALSE(b->getSelectedState());
    EXPECT_EQ((Log{"default:began", "default:canceled"}), take());
}

TEST_F(CheckBoxTest, DisabledCrossFollowsTheSelectedState)
{
    struct Step
    {
        const char* action;
        const char* shown;
    };
    // Background, pressed background, cross, disabled background, disabled cross.
    const Step steps[] = {
        {"select", "10100"},    {"disable", "00011"}, {"enable", "10100"},   {"unselect", "10000"},
        {"disable", "00010"},   {"select", "00011"},  {"unselect", "00010"}, {"enable", "10000"},
        {"disable", "00010"},   {"select", "00011"},  {"enable", "10100"},
    };
    // One box goes through the whole list, so each expected look depends on the steps before it.
    // The last three steps show that a selection made while disabled is kept: "00010" becomes
    // "00011", and enabling then gives "10100".
    ProbeBox* b = box();
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.action);
        const std::string a = s.action;
        if (a == "select" || a == "unselect")
            b->setSelectedState(a == "select");
        else
            b->setBright(a == "enable");
        EXPECT_EQ(s.shown, b->shown());
    }
}

TEST_F(CheckBoxTest, RenderersFitTheBoxAndClonesCopyIt)
{
    ProbeBox* b = box();
    EXPECT_EQ("(40, 40)", str(b->getSize()));
    EXPECT_EQ("(1, 1)", scale(b->cross()));
    // An empty name must leave the 20 x 20 cross in place.
    b->loadTextureFrontCross("");
    EXPECT_EQ("(20, 20)", size(b->cross()));

    b->ignoreContentAdaptWithSize(false);
    b->setSize(CCSize(80, 40));
    // Each renderer is scaled from its own picture: the 40 x 40 background needs 80/40 and 40/40,
    // the 20 x 20 cross 80/20 and 40/20.
    EXPECT_EQ("(2, 1)", scale(b->getVirtualRenderer()));
    EXPECT_EQ("(4, 2)", scale(b->cross()));

    // Selection and flip are set after the textures and the size, so the clone has to carry over
    // the current state as well as the pictures.
    b->setSelectedState(true);
    b->setFlipX(true);
    ProbeBox* copy = static_cast<ProbeBox*>(b->clone());
    EXPECT_TRUE(copy->getSelectedState());
    EXPECT_EQ("10100", copy->shown());
    EXPECT_EQ("(20, 20)", size(copy->cross()));
    EXPECT_TRUE(copy->cross()->isFlipX());
    EXPECT_EQ("(2, 1)", scale(copy->getVirtualRenderer()));
    EXPECT_EQ("CheckBox", copy->getDescription());
}

}  // namespace
