/*
 * Checks labels rendered from system fonts: creation defaults, when a setter renders again, and
 * how sizes convert between points and pixels. The texture pointer serves as the witness
 * throughout: an unchanged pointer means that nothing was rendered, a new one that the text was
 * drawn again. Text definitions are compared in two forms, the scaled one used for rendering and
 * the unscaled one handed to callers. The content scale factor belongs to the shared director, so
 * the fixture sets it back to 1 after each test.
 */
#include "label_nodes/CCLabelTTF.h"

#include <limits>

#include "../sprite_nodes/SpriteFixture.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

/** Exposes the definition the label renders with. */
class ProbeLabel : public CCLabelTTF
{
public:
    // Passing true asks for the definition in pixels, with the content scale factor applied.
    ccFontDefinition rendered() { return _prepareTextDefinition(true); }
};

class LabelTTFTest : public lantern::test::SpriteFixture
{
protected:
    void TearDown() override
    {
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        SpriteFixture::TearDown();
    }
};

TEST_F(LabelTTFTest, DefaultsAndAlignmentOfTheCreators)
{
    CCLabelTTF* empty = CCLabelTTF::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->getFontName(), "Helvetica");
    EXPECT_EQ(empty->getFontSize(), 12);
    EXPECT_EQ(empty->getHorizontalAlignment(), kCCTextAlignmentLeft);
    EXPECT_EQ(empty->getVerticalAlignment(), kCCVerticalTextAlignmentTop);
    EXPECT_STREQ(empty->getString(), "");
    EXPECT_TRUE(empty->getContentSize().equals(CCSize(0, 0)));

    CCLabelTTF* centred = CCLabelTTF::create("a", "DejaVu Sans", 10);
    EXPECT_EQ(centred->getHorizontalAlignment(), kCCTextAlignmentCenter);
    // The creator centres the text, but the init with the same arguments aligns it left, so the
    // two are not interchangeable.
    CCLabelTTF* left = new CCLabelTTF();
    ASSERT_TRUE(left->initWithString("a", "DejaVu Sans", 10));
    EXPECT_EQ(left->getHorizontalAlignment(), kCCTextAlignmentLeft);
    left->release();
}

TEST_F(LabelTTFTest, SizeFollowsTheTextAndEqualValuesDoNotRender)
{
    CCLabelTTF* label = CCLabelTTF::create("Hi", "DejaVu Sans", 16);
    CCTexture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    CCSize shortSize = label->getContentSize();
    EXPECT_GT(shortSize.width, 0);
    EXPECT_GT(shortSize.height, 0);

    // All three values equal the current ones; centre is already the alignment because create()
    // chose it.
    label->setString("Hi");
    label->setFontSize(16);
    label->setHorizontalAlignment(kCCTextAlignmentCenter);
    EXPECT_EQ(label->getTexture(), first);

    label->setString("Hi there, longer");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_GT(label->getContentSize().width, shortSize.width);
    EXPECT_EQ(label->getContentSize().height, shortSize.height);

    // The text is wrapped into the 50 units of width, and the label takes its size from the
    // resulting texture.
    label->setDimensions(CCSize(50, 40));
    EXPECT_TRUE(label->getContentSize().equals(label->getTexture()->getContentSize()));
    EXPECT_LT(label->getContentSize().width, 60);

    lantern::test::StdoutCapture capture;
    // A null string is refused with a logged assertion, and the label keeps its text.
    label->setString(nullptr);
    EXPECT_NE(capture.finish().find("Assert failed: Invalid string"), std::string::npos);
    EXPECT_STREQ(label->getString(), "Hi there, longer");
}

TEST_F(LabelTTFTest, EmptyLabelStoresSettingsUntilAStringComes)
{
    CCLabelTTF* label = CCLabelTTF::create();
    label->setFontSize(20);
    label->setFontName("DejaVu Sans");
    // While the text is empty, setters only store their values: the texture stays the same and the
    // size zero. The first real string then renders with all of them, so the width of 30 set
    // earlier shows up in the result.
    CCTexture2D* placeholder = label->getTexture();
    label->setDimensions(CCSize(30, 30));
    EXPECT_EQ(label->getTexture(), placeholder);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 0)));
    EXPECT_EQ(label->getFontSize(), 20);
    label->setString("x");
    EXPECT_NE(label->getTexture(), placeholder);
    EXPECT_TRUE(label->getContentSize().equals(label->getTexture()->getContentSize()));
    EXPECT_GE(label->getContentSize().width, 30);
}

TEST_F(LabelTTFTest, ShadowStrokeAndFillRenderOnlyOnChange)
{
    CCLabelTTF* label = CCLabelTTF::create("ab", "DejaVu Sans", 12);
    CCTexture2D* t = label->getTexture();
    // Shadow and stroke are off and the fill is white by default, so these calls change nothing.
    label->disableShadow();
    label->disableStroke();
    label->setFontFillColor(ccc3(255, 255, 255));
    EXPECT_EQ(label->getTexture(), t);

    label->enableShadow(CCSize(1, -1), 0.5f, 1);
    CCTexture2D* shadowed = label->getTexture();
    EXPECT_NE(shadowed, t);
    label->enableShadow(CCSize(1, -1), 0.5f, 1);
    EXPECT_EQ(label->getTexture(), shadowed);
    // The last argument, false, stores the stroke without rendering, so the texture changes only
    // with the next call that renders.
    label->enableStroke(ccc3(1, 2, 3), 1, false);
    EXPECT_EQ(label->getTexture(), shadowed);
    label->disableShadow();
    EXPECT_NE(label->getTexture(), shadowed);
}

TEST_F(LabelTTFTest, DefinitionIsScaledForRenderingButReportedInPoints)
{
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    ProbeLabel* label = new ProbeLabel();
    ASSERT_TRUE(label->initWithString("", "DejaVu Sans", 15.5f, CCSize(100, 40), kCCTextAlignmentRight));
    label->enableShadow(CCSize(2, -2), 0.25f, 0.5f);
    label->enableStroke(ccc3(9, 8, 7), 1.5f);

    ccFontDefinition r = label->rendered();
    // At a scale of 2, lengths double: 15.5 becomes 31, the box 200 x 80, the offset (4, -4) and
    // the stroke 3. Opacity and blur are not lengths and stay as set. Scaling comes before the cut
    // to a whole number, otherwise 15 * 2 would give 30.
    EXPECT_EQ(r.m_fontSize, 31);
    EXPECT_TRUE(r.m_dimensions.equals(CCSize(200, 80)));
    EXPECT_TRUE(r.m_shadow.m_shadowOffset.equals(CCSize(4, -4)));
    EXPECT_EQ(r.m_shadow.m_shadowOpacity, 0.25f);
    EXPECT_EQ(r.m_shadow.m_shadowBlur, 0.5f);
    EXPECT_EQ(r.m_stroke.m_strokeSize, 3);

    ccFontDefinition* d = label->getTextDefinition();
    // The definition holds a whole number, so 15.5 is reported as 15, while getFontSize() still
    // returns 15.5.
    EXPECT_EQ(d->m_fontSize, 15);
    EXPECT_TRUE(d->m_dimensions.equals(CCSize(100, 40)));
    EXPECT_TRUE(d->m_shadow.m_shadowOffset.equals(CCSize(2, -2)));
    EXPECT_EQ(d->m_stroke.m_strokeSize, 1.5f);
    EXPECT_EQ(d->m_alignment, kCCTextAlignmentRight);
    EXPECT_EQ(d->m_stroke.m_strokeColor.g, 8);
    ccFontDefinition* again = label->getTextDefinition();
    // Each call builds a new object that the caller must delete. Changing it does not affect the
    // label, as the edit to 99 shows.
    EXPECT_NE(again, d);
    d->m_fontSize = 99;
    EXPECT_EQ(label->getFontSize(), 15.5f);
    delete again;

    // Round trip onto a fresh label; a disabled shadow keeps the one the label has.
    CCLabelTTF* other = CCLabelTTF::create("t", "Other", 8);
    // The false again stores the shadow without rendering, so the texture saved below is the one
    // from creation.
    other->enableShadow(CCSize(5, 5), 1, 1, false);
    d->m_shadow.m_shadowEnabled = false;
    d->m_fontFillColor = ccc3(10, 20, 30);
    CCTexture2D* before = other->getTexture();
    other->setTextDefinition(d);
    EXPECT_NE(other->getTexture(), before);
    EXPECT_EQ(other->getFontSize(), 99);
    EXPECT_STREQ(other->getFontName(), "DejaVu Sans");
    EXPECT_TRUE(other->getDimensions().equals(CCSize(100, 40)));
    ccFontDefinition* back = other->getTextDefinition();
    // The definition came with its shadow disabled, yet the label's own shadow with offset (5, 5)
    // is still in place, so applying a definition cannot switch a shadow off.
    EXPECT_TRUE(back->m_shadow.m_shadowEnabled);
    EXPECT_TRUE(back->m_shadow.m_shadowOffset.equals(CCSize(5, 5)));
    EXPECT_TRUE(back->m_stroke.m_strokeEnabled);
    EXPECT_EQ(back->m_fontFillColor.b, 30);
    other->setTextDefinition(nullptr);
    delete back;
    delete d;
    label->release();
}

TEST_F(LabelTTFTest, OutlandishFontSizesAreClampedOrDefault)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        // The kept size is limited to 65535 when stored, and the rendered size is limited again
        // after scaling: 40000 is kept, but 40000 * 2 = 80000 renders as 65535. Negative sizes and
        // NaN fall back to 12, which renders as 24, while 0 is accepted as it is.
        float given, kept;
        int rendered;  // at a content scale of 2
    } cases[] = {
        {inf, 65535, 65535},
        {std::numeric_limits<float>::max(), 65535, 65535},
        {static_cast<float>(1e308), 65535, 65535},
        {40000, 40000, 65535},
        {std::numeric_limits<float>::quiet_NaN(), 12, 24},
        {-5, 12, 24},
        {-inf, 12, 24},
        {0, 0, 0},
        {20.5f, 20.5f, 41},
    };
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        // One label gets the size through the init and the other through the setter, since both
        // ways must follow the same limits. The second starts at 10, a size no case ends with, so
        // the setter has to change it.
        ProbeLabel* created = new ProbeLabel();
        ASSERT_TRUE(created->initWithString("x", "DejaVu Sans", c.given));
        ProbeLabel* set = new ProbeLabel();
        ASSERT_TRUE(set->initWithString("x", "DejaVu Sans", 10));
        set->setFontSize(c.given);
        for (ProbeLabel* label : {created, set})
        {
            EXPECT_EQ(label->getFontSize(), c.kept);
            EXPECT_EQ(label->rendered().m_fontSize, c.rendered);
            label->release();
        }
    }
}

}  // namespace
