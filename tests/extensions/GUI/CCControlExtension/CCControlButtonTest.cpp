/*
 * Exercises the control button's layout, touch events, per-state titles and backgrounds, zoom and
 * handling of bad arguments. The fixture places one button with a fixed-size label in the scene,
 * so that sizes and touch bounds can be worked out by hand. Tests send touches to it or call its
 * setters, then compare the listener's log, taken and emptied by take(), with a list made by
 * events(). Actions advance only when frame() runs, so a test decides whether the zoom has begun,
 * is under way or is over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "cocoa/CCString.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const Rgba kGrey{128, 128, 128, 255};

/** A label of a fixed size whatever its text, so that layouts come out exact. */
class FixedLabel : public CCNode, public CCLabelProtocol
{
public:
    // The label is returned autoreleased, so a caller who keeps it past the pool must retain it or
    // add it to a parent.
    static FixedLabel* create(float w, float h, const char* text = "")
    {
        FixedLabel* label = new FixedLabel();
        label->init();
        label->setContentSize(CCSize(w, h));
        label->m_text = text;
        label->autorelease();
        return label;
    }
    // Leaves the content size alone, so giving the label another title cannot shift a layout.
    void setString(const char* text) override { m_text = text; }
    // The pointer refers to the label's own string and holds only until the next setString() or
    // the label's end.
    const char* getString() override { return m_text.c_str(); }

private:
    std::string m_text;
};

// The node must implement CCLabelProtocol, since the result of the cast is used directly.
std::string text(CCNode* label)
{
    return dynamic_cast<CCLabelProtocol*>(label)->getString();
}

// A button with a 100 x 20 title over a 30 x 30 background, centred at (240, 160).
class ButtonTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        button = make(FixedLabel::create(100, 20, "OK"));
        button->setPosition(CCPoint(240, 160));
        scene->addChild(button);
        listen(button);
        frame();
        // Drops whatever was logged during setup, so each test starts from an empty log.
        take();
    }
    // Each call makes a new sprite, so that a button or state gets a background of its own.
    static CCScale9Sprite* background()
    {
        CCTexture2D* t = texture(30, 30, [](int, int) { return kGrey; });
        return CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 30, 30)));
    }
    static CCControlButton* make(CCNode* label) { return CCControlButton::create(label, background()); }
    // Builds the log expected from the listener: one entry per event, in order, with the bit in
    // decimal, so a bit of value 4 becomes "first:4".
    static Log events(std::initializer_list<unsigned int> bits)
    {
        Log out;
        for (unsigned int bit : bits)
            out.push_back("first:" + std::to_string(bit));
        return out;
    }
    CCSize backgroundSize() { return button->getBackgroundSprite()->getContentSize(); }
    /** Lets the zoom action run to its end. */
    void settle()
    {
        // An action's first step only starts it, so one of these frames may add no progress.
        for (int i = 0; i < 6; ++i)
            frame();
    }

    CCControlButton* button = nullptr;
};

// The do/while wrapper makes the two checks one statement, usable after an unbraced if. The size
// argument is evaluated twice, so it must have no side effects.
#define EXPECT_SIZE(w, h, size)          \
    do {                                 \
        EXPECT_FLOAT_EQ(w, (size).width);  \
        EXPECT_FLOAT_EQ(h, (size).height); \
    } while (0)

TEST_F(ButtonTest, ADefaultButtonHasAnEmptyTitleAndAMarginSizedEmptyBackground)
{
    CCControlButton* plain = CCControlButton::create();
    ASSERT_NE(nullptr, plain);
    EXPECT_STREQ("", plain->getCurrentTitle()->getCString());
    EXPECT_STREQ("Helvetica", plain->getTitleTTFForState(CCControlStateNormal));
    EXPECT_EQ(12.0f, plain->getTitleTTFSizeForState(CCControlStateNormal));
    EXPECT_EQ(8, plain->getHorizontalOrigin());
    EXPECT_EQ(2, plain->getVerticalMargin());
    // No batch node shows that the default background has no image behind it, although it still
    // takes part in the layout.
    EXPECT_EQ(nullptr, plain->getBackgroundSprite()->getBatchNode());
    // The size of an empty TTF label depends on the font, so it is measured here and only the
    // margins are fixed: 2 x 8 = 16 across and 2 x 2 = 4 down.
    const CCSize title = plain->getTitleLabel()->boundingBox().size;
    EXPECT_SIZE(title.width + 16, title.height + 4, plain->getBackgroundSprite()->getContentSize());
    EXPECT_SIZE(title.width + 16, title.height + 4, plain->getContentSize());

    EXPECT_TRUE(plain->getZoomOnTouchDown());
    EXPECT_TRUE(plain->doesAdjustBackgroundImage());
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(plain->isPushed());
    EXPECT_EQ(CCControlStateNormal, plain->getState());
    EXPECT_FALSE(plain->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(CCPoint(0.5f, 0.5f).equals(plain->getAnchorPoint()));
    EXPECT_TRUE(CCPoint(0.5f, 0.5f).equals(plain->getLabelAnchorPoint()));
    // No colour was set for Highlighted, so this also checks the fallback to Normal's.
    const ccColor3B white = plain->getTitleColorForState(CCControlStateHighlighted);
    // No channel exceeds 255, so the sum reaches 765, and the difference 255, only if all three
    // are full.
    EXPECT_EQ(255, white.r + white.g + white.b - 510);
}

TEST_F(ButtonTest, LayoutSizesTheBackgroundToTheTitleOrThePreferredSize)
{
    struct Case
    {
        const char* name;
        std::function<void(CCControlButton*)> setUp;
        // The two expected sizes differ when the title is larger than the background: the button
        // takes the larger width and the larger height of the two.
        CCSize background;
        CCSize button;
    };
    // With the default margins the 100 x 20 title gives 100 + 2 x 8 = 116 by 20 + 2 x 2 = 24. At
    // the integer limit, twice INT_MAX plus the title rounds to 4294967296 in float, for both
    // width and height. A preferred width of 0 takes the title's bare 100, without margins.
    const Case cases[] = {
        {"title plus margins", [](CCControlButton*) {}, CCSize(116, 24), CCSize(116, 24)},
        {"margins 20, 10", [](CCControlButton* b) { b->setMargins(20, 10); }, CCSize(140, 40), CCSize(140, 40)},
        // Twice the largest margin does not fit an int; the sizes are worked out in float.
        {"margins at the integer limit", [](CCControlButton* b) { b->setMargins(INT_MAX, INT_MAX); },
         CCSize(4294967296.0f, 4294967296.0f), CCSize(4294967296.0f, 4294967296.0f)},
        {"preferred 200 x 50", [](CCControlButton* b) { b->setPreferredSize(CCSize(200, 50)); }, CCSize(200, 50),
         CCSize(200, 50)},
        {"preferred kept for a longer title",
         [](CCControlButton* b) {
             // The background stays at 200 x 50 while the button grows to max(200, 300) by max(50,
             // 20), that is 300 x 50.
             b->setPreferredSize(CCSize(200, 50));
             b->setTitleLabelForState(FixedLabel::create(300, 20), CCControlStateNormal);
         },
         CCSize(200, 50), CCSize(300, 50)},
        {"preferred width 0 takes the title's", [](CCControlButton* b) { b->setPreferredSize(CCSize(0, 50)); },
         CCSize(100, 50), CCSize(100, 50)},
        {"zero preferred size adjusts again",
         [](CCControlButton* b) {
             // The first call turns the adjusting off; the zero size has to turn it on again and
             // bring the margins back.
             b->setPreferredSize(CCSize(200, 50));
             b->setPreferredSize(CCSizeZero);
         },
         CCSize(116, 24), CCSize(116, 24)},
        {"a background added later takes the preferred size",
         [](CCControlButton* b) {
             // The sprite arrives after the size was set and must still take it. The button
             // becomes max(60, 100) by max(70, 20), that is 100 x 70.
             b->setPreferredSize(CCSize(60, 70));
             b->setBackgroundSpriteForState(background(), CCControlStateNormal);
         },
         CCSize(60, 70), CCSize(100, 70)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new button for each row keeps one row's margins or preferred size out of the next.
        CCControlButton* b = make(FixedLabel::create(100, 20, "OK"));
        c.setUp(b);
        EXPECT_SIZE(c.background.width, c.background.height, b->getBackgroundSprite()->getContentSize());
        EXPECT_SIZE(c.button.width, c.button.height, b->getContentSize());
        // Both are centred on the button.
        EXPECT_TRUE(CCPoint(c.button.width / 2, c.button.height / 2).equals(b->getBackgroundSprite()->getPosition()));
        EXPECT_TRUE(CCPoint(c.button.width / 2, c.button.height / 2).equals(b->getTitleLabel()->getPosition()));
    }
    CCControlButton* b = make(FixedLabel::create(100, 20));
    b->setMargins(20, 10);
    EXPECT_EQ(20, b->getHorizontalOrigin());
    EXPECT_EQ(10, b->getVerticalMargin());
    b->setPreferredSize(CCSize(200, 50));
    // A non-zero preferred size switches off fitting the background to the title.
    EXPECT_FALSE(b->doesAdjustBackgroundImage());
    EXPECT_SIZE(200, 50, b->getBackgroundSprite()->getPreferredSize());
}

TEST_F(ButtonTest, PressDragAndReleaseSendTheTouchEventsAndMoveTheState)
{
    // The button covers (182, 148) to (298, 172).
    CCTouch* t = finger(240, 160);
    // The bounds are half of 116 x 24 on either side of (240, 160). No frame() runs in this test,
    // so the zoom is not stepped and they hold; at a scale of 1.1 the right edge would be near
    // 303.8 and the step at x = 300 would fall inside.
    send(Began, t);
    EXPECT_EQ(events({CCControlEventTouchDown}), take());
    EXPECT_TRUE(button->isPushed());
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(CCControlStateHighlighted, button->getState());

    // The rows must stay in order, since each event depends on where the previous one left the
    // finger. Going out gives an exit, staying out gives drag outside, and coming back gives an
    // enter.
    const struct
    {
        float x, y;
        unsigned int event;
        CCControlState state;
    } steps[] = {
        {250, 165, CCControlEventTouchDragInside, CCControlStateHighlighted},
        {240, 200, CCControlEventTouchDragExit, CCControlStateNormal},
        {300, 160, CCControlEventTouchDragOutside, CCControlStateNormal},
        {298, 172, CCControlEventTouchDragEnter, CCControlStateHighlighted},  // the edge is inside
        {183, 149, CCControlEventTouchDragInside, CCControlStateHighlighted},
    };
    for (const auto& s : steps)
    {
        move(t, s.x, s.y);
        send(Moved, t);
        EXPECT_EQ(events({s.event}), take()) << s.x << "," << s.y;
        EXPECT_EQ(s.state, button->getState());
    }
    send(Ended, t);
    EXPECT_EQ(events({CCControlEventTouchUpInside}), take());
    EXPECT_FALSE(button->isPushed());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(CCControlStateNormal, button->getState());

    CCTouch* away = finger(240, 160);
    send(Began, away);
    move(away, 100, 100);
    send(Moved, away);
    send(Ended, away);
    EXPECT_EQ(events({CCControlEventTouchDown, CCControlEventTouchDragExit, CCControlEventTouchUpOutside}), take());

    CCTouch* cancelled = finger(240, 160);
    send(Began, cancelled);
    send(Cancelled, cancelled);
    EXPECT_EQ(events({CCControlEventTouchDown, CCControlEventTouchCancel}), take());
    EXPECT_FALSE(button->isPushed());
    EXPECT_EQ(CCControlStateNormal, button->getState());
}

TEST_F(ButtonTest, TouchesOutsideOrOnAHiddenButtonAreNotClaimed)
{
    // One point left of the button's edge at x = 182.
    CCTouch* t = finger(181, 160);
    EXPECT_FALSE(button->ccTouchBegan(t, nullptr));
    move(t, 240, 160);
    EXPECT_TRUE(button->ccTouchBegan(t, nullptr));
    // Ends the accepted touch, and the take() after it clears its events, so that the final check
    // sees only later ones.
    button->ccTouchEnded(t, nullptr);
    take();

    button->setVisible(false);
    EXPECT_FALSE(button->ccTouchBegan(t, nullptr));
    button->setVisible(true);

    CCNode* holder = CCNode::create();
    scene->addChild(holder);
    // Holds the button while it has no parent; removing it could otherwise drop the last reference
    // before the holder takes it.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();
    // The button itself is still visible here, so the refusal has to come from its hidden parent.
    holder->setVisible(false);
    EXPECT_FALSE(button->ccTouchBegan(t, nullptr));
    holder->setVisible(true);
    EXPECT_TRUE(button->ccTouchBegan(t, nullptr));
    button->ccTouchCancelled(t, nullptr);

    button->setEnabled(false);
    EXPECT_FALSE(button->ccTouchBegan(t, nullptr));
    // Of the attempts since the last take(), only the one under the visible holder was claimed,
    // and the refused ones logged nothing.
    EXPECT_EQ(events({CCControlEventTouchDown, CCControlEventTouchCancel}), take());
}

TEST_F(ButtonTest, PressingZoomsTo1_1AndReleasingBackTo1)
{
    CCTouch* t = finger(240, 160);
    send(Began, t);
    frame();  // the action's first step starts it
    frame();
    // After two frames the zoom is part of the way, which shows that it is animated and not set at
    // once.
    EXPECT_GT(button->getScale(), 1.0f);
    EXPECT_LT(button->getScale(), 1.1f);
    settle();
    EXPECT_FLOAT_EQ(1.1f, button->getScale());
    send(Ended, t);
    settle();
    EXPECT_FLOAT_EQ(1.0f, button->getScale());

    // Highlighting by code zooms only an enabled, unselected button.
    button->setSelected(true);
    button->setHighlighted(true);
    settle();
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
    button->setSelected(false);
    button->setEnabled(false);
    button->setHighlighted(true);
    settle();
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
    button->setEnabled(true);

    button->setZoomOnTouchDown(false);
    send(Began, t);
    settle();
    EXPECT_FLOAT_EQ(1.0f, button->getScale());
    // A scale of 1 could also come from an action that has no effect, so the absence of the tagged
    // action is checked too.
    EXPECT_EQ(nullptr, button->getActionByTag(CCControlButton::kZoomActionTag));
    send(Ended, t);
}

TEST_F(ButtonTest, AButtonDisabledDuringItsTouchFiresNoReleaseAndStaysDisabled)
{
    // Disabled, then moved and lifted inside.
    CCTouch* t = finger(240, 160);
    send(Began, t);
    // The button is disabled between press and release, while it still holds the touch.
    button->setEnabled(false);
    move(t, 245, 160);
    send(Moved, t);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(CCControlStateDisabled, button->getState());
    send(Ended, t);
    EXPECT_EQ(CCControlStateDisabled, button->getState());
    EXPECT_FALSE(button->isPushed());
    // Neither the drag nor the release is reported, and disabling adds no cancel event; only the
    // press remains.
    EXPECT_EQ(events({CCControlEventTouchDown}), take());

    // Disabled while held, lifted outside without a move.
    button->setEnabled(true);
    send(Began, t);
    button->setEnabled(false);
    // Changes the touch's position without sending a move, so the release is the first the button
    // hears of it.
    move(t, 10, 10);
    send(Ended, t);
    EXPECT_EQ(events({CCControlEventTouchDown}), take());
    EXPECT_EQ(CCControlStateDisabled, button->getState());

    // Enabled again, it fires as before.
    button->setEnabled(true);
    // The finger was left at (10, 10) and must be back on the button for the press to be claimed.
    move(t, 240, 160);
    send(Began, t);
    send(Ended, t);
    EXPECT_EQ(events({CCControlEventTouchDown, CCControlEventTouchUpInside}), take());
}

TEST_F(ButtonTest, EachStateShowsItsOwnEntriesOrNormals)
{
    const ccColor3B red = {255, 0, 0};
    button->setTitleForState(CCString::create("Held"), CCControlStateHighlighted);
    button->setTitleColorForState(red, CCControlStateHighlighted);
    button->setTitleForState(CCString::create("Picked"), CCControlStateSelected);
    CCScale9Sprite* pressed = background();
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    // A background for a state that is not current becomes a child at once but stays hidden until
    // that state is shown.
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(button, pressed->getParent());

    CCTouch* t = finger(240, 160);
    send(Began, t);
    EXPECT_STREQ("Held", button->getCurrentTitle()->getCString());
    EXPECT_EQ("Held", text(button->getTitleLabel()));
    EXPECT_EQ(255, button->getTitleLabel()->getColor().r);
    // Green tells the colours apart, as red is 255 in both the red and the default white.
    EXPECT_EQ(0, button->getTitleLabel()->getColor().g);
    EXPECT_EQ(pressed, button->getBackgroundSprite());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(button->getBackgroundSpriteForState(CCControlStateNormal)->isVisible());
    send(Ended, t);
    EXPECT_EQ("OK", text(button->getTitleLabel()));
    EXPECT_EQ(255, button->getTitleLabel()->getColor().g);
    EXPECT_FALSE(pressed->isVisible());

    // Selected is never the current state, so its title never shows.
    button->setSelected(true);
    EXPECT_EQ("OK", text(button->getTitleLabel()));
    // Disabled falls back to Normal's entries.
    button->setEnabled(false);
    EXPECT_EQ("OK", text(button->getTitleLabel()));
    EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal), button->getBackgroundSprite());
    button->setEnabled(true);

    // Replacing a label takes the old one off the button.
    CCNode* old = button->getTitleLabelForState(CCControlStateNormal);
    // Keeps the old label alive after the button lets go of it, so that its parent can still be
    // asked for.
    old->retain();
    FixedLabel* replacement = FixedLabel::create(40, 10);
    button->setTitleLabelForState(replacement, CCControlStateNormal);
    EXPECT_EQ(nullptr, old->getParent());
    old->release();
    EXPECT_EQ(replacement, button->getTitleLabel());
    // The label was created with empty text, so "OK" shows that the state's title is written into
    // a new label.
    EXPECT_EQ("OK", text(replacement));
    // 40 + 2 x 8 = 56 and 10 + 2 x 2 = 14: a new label also triggers a new layout.
    EXPECT_SIZE(56, 14, button->getBackgroundSprite()->getContentSize());
    // The same label again stays on the button.
    button->setTitleLabelForState(replacement, CCControlStateNormal);
    EXPECT_EQ(button, replacement->getParent());
}

TEST_F(ButtonTest, FontAccessorsAnswerOnlyForTheirKindOfLabel)
{
    // The fixture's label is neither a TTF nor a bitmap font label, so the getters answer with an
    // empty string or 0, and setting a size changes nothing.
    EXPECT_STREQ("", button->getTitleTTFForState(CCControlStateNormal));
    EXPECT_EQ(0.0f, button->getTitleTTFSizeForState(CCControlStateNormal));
    EXPECT_STREQ("", button->getTitleBMFontForState(CCControlStateNormal));
    button->setTitleTTFSizeForState(30, CCControlStateNormal);
    EXPECT_EQ(0.0f, button->getTitleTTFSizeForState(CCControlStateNormal));

    // Highlighted had no label of its own. Naming a font gives it a TTF label at the default size
    // of 12 with Normal's title, "OK".
    button->setTitleTTFForState("Arial", CCControlStateHighlighted);
    EXPECT_STREQ("Arial", button->getTitleTTFForState(CCControlStateHighlighted));
    EXPECT_EQ(12.0f, button->getTitleTTFSizeForState(CCControlStateHighlighted));
    button->setTitleTTFSizeForState(20, CCControlStateHighlighted);
    EXPECT_EQ(20.0f, button->getTitleTTFSizeForState(CCControlStateHighlighted));
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabelForState(CCControlStateHighlighted));
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("OK", label->getString());
    EXPECT_STREQ("", button->getTitleBMFontForState(CCControlStateHighlighted));
}

TEST_F(ButtonTest, ColourAndOpacityReachEveryBackground)
{
    CCScale9Sprite* pressed = background();
    button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
    const ccColor3B blue = {0, 0, 255};
    button->setColor(blue);
    button->setOpacity(100);
    // The highlighted background is hidden at this point, yet it must take the colour and opacity
    // as well, or pressing would show the old ones.
    for (CCScale9Sprite* s : {pressed, button->getBackgroundSpriteForState(CCControlStateNormal)})
    {
        EXPECT_EQ(255, s->getColor().b);
        EXPECT_EQ(0, s->getColor().r);
        EXPECT_EQ(100, s->getOpacity());
    }
}

TEST_F(ButtonTest, NullArgumentsAreReportedAndLeaveAnInertButton)
{
    // A null label is reported through the assert handler, but create() still returns a button,
    // one that takes no touches.
    CCControlButton* noLabel = CCControlButton::create(nullptr, background());
    ASSERT_NE(nullptr, noLabel);
    EXPECT_FALSE(noLabel->isTouchEnabled());
    EXPECT_EQ(nullptr, noLabel->getTitleLabel());
    // The setters and the layout must cope with the missing label; the title stays empty even
    // after one is set.
    noLabel->setTitleForState(CCString::create("x"), CCControlStateNormal);
    noLabel->setBackgroundSpriteForState(background(), CCControlStateNormal);
    noLabel->needsLayout();
    EXPECT_STREQ("", noLabel->getTitleForState(CCControlStateNormal)->getCString());

    CCControlButton* noBackground = CCControlButton::create(FixedLabel::create(10, 10), nullptr);
    ASSERT_NE(nullptr, noBackground);
    EXPECT_EQ(nullptr, noBackground->getBackgroundSprite());

    // A plain node is not a label, so it is turned down and the button has no title label.
    CCControlButton* notALabel = CCControlButton::create(CCNode::create(), background());
    ASSERT_NE(nullptr, notALabel);
    EXPECT_EQ(nullptr, notALabel->getTitleLabel());

    const auto asserts = engine->callsNamed("handleAssert");
    // One report for each of the three create() calls, in that order; the setters called on the
    // first button add none.
    ASSERT_EQ(3u, asserts.size());
    EXPECT_EQ("Label must not be nil.", asserts[0].str);
    EXPECT_EQ("Background sprite must not be nil.", asserts[1].str);
}

}  // namespace
