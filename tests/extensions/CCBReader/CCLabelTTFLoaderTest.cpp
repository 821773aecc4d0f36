/*
 * Reads a document with a single text label and checks that each written property reaches it, both
 * those of the label and the content size, which the base node loader handles.
 */
#include "label_nodes/CCLabelTTF.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

typedef CcbDocumentWriter W;

class LabelTTFLoaderTest : public CcbDirectorTest
{
};

TEST_F(LabelTTFLoaderTest, LabelPropertiesAndTheBaseContentSize)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCLabelTTF", {"string", "hello", "fontSize", "horizontalAlignment", "verticalAlignment", "dimensions",
                       "contentSize", "color"},
        7, [](CcbDocumentWriter& w) {
            // The seven properties match the count passed above; "hello" is in the table as a
            // value, not as a property name.
            w.property(W::kText, "string").str("hello")
                .property(W::kFloatScale, "fontSize").f(20).u(0)
                .property(W::kIntegerLabeled, "horizontalAlignment").s(1)
                .property(W::kIntegerLabeled, "verticalAlignment").s(2)
                .property(W::kSize, "dimensions").f(50).f(20).u(0)
                .property(W::kColor3, "color").byte(10).byte(20).byte(30)
                .property(W::kSize, "contentSize").f(64).f(32).u(0);
        });
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(read(doc.bytes()));
    ASSERT_NE(nullptr, pLabel);
    EXPECT_STREQ("hello", pLabel->getString());
    EXPECT_EQ(20.0f, pLabel->getFontSize());
    // The alignments are stored as plain integers: 1 comes out as centred horizontally and 2 as
    // bottom vertically.
    EXPECT_EQ(kCCTextAlignmentCenter, pLabel->getHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentBottom, pLabel->getVerticalAlignment());
    // The two sizes must stay apart: dimensions read (50, 20) although contentSize is (64, 32).
    EXPECT_EQ(CCSize(50, 20), pLabel->getDimensions());
    EXPECT_EQ(20, pLabel->getColor().g);
    EXPECT_EQ(CCSize(64, 32), pLabel->getContentSize()) << "contentSize falls through to the node loader";
}

}  // namespace
}  // namespace test
}  // namespace lantern
