/*
 * Loads a scroll view and checks that its document's content size becomes the view size, that
 * bouncing can be switched off, and that an invalid direction is logged and dropped.
 */
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::CCScrollView;
typedef CcbDocumentWriter W;

class ScrollViewLoaderTest : public CcbDirectorTest
{
};

TEST_F(ScrollViewLoaderTest, ContentSizeIsTheViewSizeAndDirectionsOutOfRangeAreRefused)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCScrollView", {"contentSize", "bounces", "direction"}, 4, [](CcbDocumentWriter& w) {
            // The string table names direction once but the property count is 4, because it is
            // written twice. The valid 1 must come first: the refused 7 then has a non-default
            // value to leave in place.
            w.property(W::kSize, "contentSize").f(80).f(60).u(0)
                .property(W::kCheck, "bounces").boolean(false)
                .property(W::kIntegerLabeled, "direction").s(1)
                .property(W::kIntegerLabeled, "direction").s(7);
        });
    StdoutCapture out;
    CCScrollView* pView = dynamic_cast<CCScrollView*>(read(doc.bytes()));
    out.finish();
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(CCSize(80, 60), pView->getViewSize());
    EXPECT_FALSE(pView->isBounceable());
    EXPECT_EQ(extension::kCCScrollViewDirectionVertical, pView->getDirection());
    EXPECT_TRUE(logged(out, "direction 7 is out of range"));
}

}  // namespace
}  // namespace test
}  // namespace lantern
