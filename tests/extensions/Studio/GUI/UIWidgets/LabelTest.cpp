/*
 * Checks a system font label in its two sizing modes: taking the natural size of the text, or
 * stretching the text to a size set on the widget. Glyph sizes depend on the fonts of the machine,
 * so expected values are worked out from the renderer's measured size instead of being fixed
 * numbers. The other tests cover the enlargement while pressed, the string length and what a clone
 * takes over.
 */
#include <gtest/gtest.h>

#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class LabelTest : public WidgetFixture
{
protected:
    // An unchecked cast that relies on the label using a CCLabelTTF as its renderer.
    static CCLabelTTF* renderer(Label* label) { return static_cast<CCLabelTTF*>(label->getVirtualRenderer()); }
    static std::string scale(Label* label)
    {
        return str(renderer(label)->getScaleX(), renderer(label)->getScaleY());
    }
};

TEST_F(LabelTest, IgnoringItsSizeTheLabelTakesTheNaturalSizeOfItsText)
{
    Label* label = Label::create();
    // Holds for the empty text of a new label too.
    EXPECT_EQ(str(renderer(label)->getContentSize()), str(label->getSize()));
    label->setText("Hello");
    const CCSize natural = renderer(label)->getContentSize();
    EXPECT_GT(natural.width, 0);
    EXPECT_EQ(str(natural), str(label->getSize()));
    EXPECT_EQ("(1, 1)", scale(label));
    // While the label ignores its size, a text area has no effect: it reads back as zero and the
    // size does not move.
    label->setTextAreaSize(CCSize(30, 10));
    EXPECT_EQ("(0, 0)", str(label->getTextAreaSize()));
    EXPECT_EQ(str(natural), str(label->getSize()));
    // The widget and its renderer start with different font names. The widget's default does not
    // reach the renderer until a font is set.
    EXPECT_STREQ("Thonburi", label->getFontName());
    EXPECT_EQ(10, label->getFontSize());
    EXPECT_STREQ("Helvetica", renderer(label)->getFontName());
    EXPECT_EQ("Label", label->getDescription());
}

TEST_F(LabelTest, WithASizeOfItsOwnTheTextFillsTheWidgetsBox)
{
    Label* label = Label::create();
    label->setText("Hello");
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(200, 50));
    // With a size of its own the widget's box is the text area, so 100 x 20 is not taken and 200 x
    // 50 reads back.
    label->setTextAreaSize(CCSize(100, 20));
    EXPECT_EQ("(200, 50)", str(label->getTextAreaSize()));
    const CCSize rendered = renderer(label)->getContentSize();
    // The width is used as a divisor just below.
    ASSERT_GT(rendered.width, 0);
    EXPECT_EQ(str(200 / rendered.width, 50 / rendered.height), scale(label));
    EXPECT_EQ("(200, 50)", str(label->getSize()));
}

TEST_F(LabelTest, APressEnlargesTheTextFromItsLastFittedScale)
{
    Label* label = Label::create();
    label->setText("Hi");
    // Without the touch scale flag, focus must not change the scale.
    label->setFocused(true);
    EXPECT_EQ("(1, 1)", scale(label)) << "the flag is off";
    label->setFocused(false);

    label->setTouchScaleChangeEnabled(true);
    label->setFocused(true);
    // A press adds 0.5 to the fitted scale of 1.
    EXPECT_EQ("(1.5, 1.5)", scale(label));
    label->setFocused(false);
    EXPECT_EQ("(1, 1)", scale(label));

    // The offset is added to the fitted scale, not multiplied.
    const CCSize natural = renderer(label)->getContentSize();
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(natural.width * 2, natural.height));
    // The fitted scale is measured here because giving the label a size can also change how its
    // text is laid out. With a fit of (2, 1) a press should give (2.5, 1.5), where multiplying
    // would give (3, 1.5).
    const float sx = renderer(label)->getScaleX();
    const float sy = renderer(label)->getScaleY();
    label->setFocused(true);
    EXPECT_EQ(str(sx + 0.5f, sy + 0.5f), scale(label));
    label->setFocused(false);
    // Releasing must return to the fitted scale and not to 1.
    EXPECT_EQ(str(sx, sy), scale(label));
}

TEST_F(LabelTest, LengthCountsBytes)
{
    Label* label = Label::create();
    // Two characters of three UTF-8 bytes each, so counting characters would give 2.
    label->setText("\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(6, label->getStringLength());
}

TEST_F(LabelTest, CloneTakesFontTextAndAlignmentsAndIgnoresOtherKinds)
{
    Label* label = Label::create();
    label->setFontSize(18);
    label->setText("abc");
    label->setTextHorizontalAlignment(kCCTextAlignmentCenter);
    label->setTouchScaleChangeEnabled(true);
    Label* copy = static_cast<Label*>(label->clone());
    EXPECT_EQ(18, copy->getFontSize());
    EXPECT_STREQ("abc", copy->getStringValue());
    EXPECT_EQ(kCCTextAlignmentCenter, copy->getTextHorizontalAlignment());
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    EXPECT_STREQ("Thonburi", copy->getFontName());
    // The source ignores its size, so no text area is carried over.
    EXPECT_EQ("(0, 0)", str(copy->getTextAreaSize()));

    Label* other = Label::create();
    other->setText("keep");
    // The source is a plain Widget and not a Label, so there is nothing to copy and the text must
    // survive. The call goes through a Widget pointer, as the code that clones widgets of any kind
    // would see it.
    static_cast<Widget*>(other)->copySpecialProperties(Widget::create());
    EXPECT_STREQ("keep", other->getStringValue());
}

}  // namespace
