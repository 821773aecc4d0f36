/*
 * Checks how a rich text lays out its elements, either on one line or wrapped to a set width, and
 * when it does so. Elements are only queued when pushed, inserted or removed; the renderers appear
 * when a frame visits the enabled text or when formatText is called. The tests then read the
 * renderers out of an inner container, as tags with positions or as label strings. Boxes of known
 * size give exact coordinates, while the text tests measure a label first and derive the line
 * width from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementCustomNode.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementText.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichText.h"
#include "label_nodes/CCLabelTTF.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class RichTextTest : public WidgetFixture
{
protected:
    // A plain node with a fixed size, so that layout results do not depend on font metrics.
    static CCNode* box(float w, float h)
    {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(w, h));
        return node;
    }
    static RichElementCustomNode* element(CCNode* node)
    {
        return RichElementCustomNode::create(0, ccWHITE, 255, node);
    }
    static RichElementText* text(const char* s)
    {
        return RichElementText::create(0, ccWHITE, 255, s, "Helvetica", 12);
    }
    /** The container of the renderers. */
    static CCNode* container(RichText* rich)
    {
        CCObject* child = nullptr;
        // The qualified call goes past any override in the widget classes to the node's own child
        // list. The loop returns at its first step, so the first child is taken as the container,
        // and null comes back when there is none.
        CCARRAY_FOREACH(rich->CCNode::getChildren(), child)
        {
            return static_cast<CCNode*>(child);
        }
        return nullptr;
    }
    /** "tag@(x, y)" for every renderer, in the container's order. */
    static std::vector<std::string> placed(RichText* rich)
    {
        std::vector<std::string> out;
        CCObject* child = nullptr;
        CCARRAY_FOREACH(container(rich)->getChildren(), child)
        {
            CCNode* n = static_cast<CCNode*>(child);
            out.push_back(std::to_string(n->getTag()) + "@" + str(n->getPosition()));
        }
        return out;
    }
    /** The texts of the labels, in order. */
    static std::vector<std::string> texts(RichText* rich)
    {
        std::vector<std::string> out;
        CCObject* child = nullptr;
        CCARRAY_FOREACH(container(rich)->getChildren(), child)
        {
            // The cast is unchecked, so use this only on a rich text made of text elements alone.
            out.push_back(static_cast<CCLabelTTF*>(child)->getString());
        }
        return out;
    }
    static RichText* wrapped(float width, float height)
    {
        RichText* rich = RichText::create();
        // Turning the flag off is what selects wrapping: the set width then limits the lines,
        // where a fresh rich text puts everything on one line.
        rich->ignoreContentAdaptWithSize(false);
        rich->setSize(CCSize(width, height));
        return rich;
    }
};

TEST_F(RichTextTest, OneLineModeSetsElementsSideBySideAtTheNextDraw)
{
    RichText* rich = RichText::create();
    rich->pushBackElement(element(box(30, 10)));
    rich->pushBackElement(element(box(20, 25)));
    scene->addChild(rich);
    // Nothing is laid out before the first frame, so the size is still zero.
    EXPECT_EQ("(0, 0)", str(rich->getContentSize()));
    frame();
    EXPECT_EQ((std::vector<std::string>{"0@(0, 0)", "1@(30, 0)"}), placed(rich));
    // The width is the sum of the elements, 30 + 20, and the height is that of the tallest, 25.
    EXPECT_EQ("(50, 25)", str(rich->getContentSize()));
    EXPECT_EQ("(50, 25)", str(rich->getSize()));
    EXPECT_EQ("RichText", rich->getDescription());
}

// An element showing the rich text itself or a node above it is refused: the node tree refuses
// to add that node, and the element list would own the rich text.
TEST_F(RichTextTest, ElementShowingItselfOrAnAncestorIsRefused)
{
    CCNode* parent = CCNode::create();
    scene->addChild(parent);
    RichText* rich = RichText::create();
    parent->addChild(rich);
    rich->pushBackElement(element(box(30, 10)));
    frame();
    // Taken after a frame, so that references held by the pool are gone and the later count can be
    // compared with it.
    const unsigned int refs = rich->retainCount();
    rich->pushBackElement(element(rich));
    rich->insertElement(element(parent), 0);
    rich->insertElement(element(scene), 1);
    frame();  // the refused elements go with the pool
    EXPECT_EQ(refs, rich->retainCount());
    EXPECT_EQ((std::vector<std::string>{"0@(0, 0)"}), placed(rich));
    EXPECT_EQ(parent, rich->getParent());
}

TEST_F(RichTextTest, WrappedModeBreaksLinesDownFromTheTop)
{
    RichText* rich = wrapped(100, 200);
    rich->setVerticalSpace(5);
    for (CCSize s : {CCSize(40, 10), CCSize(40, 20), CCSize(40, 10), CCSize(120, 30), CCSize(10, 5)})
        rich->pushBackElement(element(box(s.width, s.height)));
    // Each line's y is the last one less the gap and its own height: 200 - 5 - 20 = 175, 175 - 5 -
    // 10 = 160, 160 - 5 - 30 = 125, 125 - 5 - 5 = 115. A third 40 would make 120 on a line of 100,
    // so it wraps. Boxes on one line share their bottom edge, and tags grow by 10 per line and by
    // 1 within it.
    rich->formatText();
    // Lines of heights 20, 10, 30 and 5, each with 5 above it; the wide box stands alone.
    EXPECT_EQ((std::vector<std::string>{"0@(0, 175)", "1@(40, 175)", "10@(0, 160)", "20@(0, 125)", "30@(0, 115)"}),
              placed(rich));
    EXPECT_EQ("(100, 200)", str(rich->getContentSize()));
}

TEST_F(RichTextTest, ChangesShowOnlyAtTheNextFormattingOfAnEnabledText)
{
    RichText* rich = wrapped(100, 100);
    rich->pushBackElement(element(box(10, 20)));
    scene->addChild(rich);
    frame();
    EXPECT_EQ(std::vector<std::string>{"0@(0, 80)"}, placed(rich));

    // A new gap alone does not ask for formatting, so the box stays at 100 - 20 = 80 even after a
    // frame.
    rich->setVerticalSpace(5);
    frame();
    EXPECT_EQ(std::vector<std::string>{"0@(0, 80)"}, placed(rich));

    rich->setEnabled(false);
    rich->pushBackElement(element(box(10, 20)));
    frame();
    EXPECT_EQ(std::vector<std::string>{"0@(0, 80)"}, placed(rich));
    // The element pushed while disabled was kept waiting. The first frame after enabling formats
    // both, and the gap set earlier now counts too: 100 - 5 - 20 = 75.
    rich->setEnabled(true);
    frame();
    EXPECT_EQ((std::vector<std::string>{"0@(0, 75)", "1@(10, 75)"}), placed(rich));

    rich->removeElement(0);
    rich->formatText();
    EXPECT_EQ(std::vector<std::string>{"0@(0, 75)"}, placed(rich));
}

TEST_F(RichTextTest, TextSplitsInProportionBetweenCharacters)
{
    const float whole = CCLabelTTF::create("aaaaaaaaaa", "Helvetica", 12)->getContentSize().width;
    ASSERT_GT(whole, 0);
    // A line takes 0.55 of the ten characters, that is 5.5, which is cut down to 5 whole ones. The
    // remaining five need only half the full width and fit on the second line.
    RichText* rich = wrapped(whole * 0.55f, 100);
    rich->pushBackElement(text("aaaaaaaaaa"));
    rich->formatText();
    EXPECT_EQ((std::vector<std::string>{"aaaaa", "aaaaa"}), texts(rich));

    // Six three-byte characters, half of them fitting.
    const float cjk = CCLabelTTF::create("\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad",
                                         "Helvetica", 12)->getContentSize().width;
    // Here 0.55 of six characters is 3.3, so three go on each line and no character is cut between
    // its bytes.
    rich = wrapped(cjk * 0.55f, 100);
    rich->pushBackElement(text("\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad"));
    rich->formatText();
    EXPECT_EQ((std::vector<std::string>{"\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad"}),
              texts(rich));
}

TEST_F(RichTextTest, TextWiderThanAnyLinePutsOneCharacterOnEachLine)
{
    // Even with no room at all a line must take one character, or splitting would never end. The
    // string mixes characters of one, two and three bytes to show that each stays whole.
    for (float width : {0.0f, 1.0f, -10.0f})
    {
        SCOPED_TRACE(width);
        RichText* rich = wrapped(width, 100);
        rich->pushBackElement(text("a\xc3\xa9\xe4\xb8\xad"));
        rich->pushBackElement(element(box(5, 5)));
        rich->formatText();
        std::vector<std::string> tags;
        for (const std::string& p : placed(rich))
            tags.push_back(p.substr(0, p.find('@')));
        EXPECT_EQ((std::vector<std::string>{"0", "10", "20", "30"}), tags);
        CCLabelTTF* last = static_cast<CCLabelTTF*>(container(rich)->getChildByTag(20));
        EXPECT_STREQ("\xe4\xb8\xad", last->getString());
    }
}

}  // namespace
