/*
 * Checks that an image menu item survives a document whose block has no receiver and whose sprite
 * frame can't be found, while an ordinary property still takes effect.
 */
#include "menu_nodes/CCMenuItemImage.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

typedef CcbDocumentWriter W;

class MenuItemImageLoaderTest : public CcbDirectorTest
{
};

TEST_F(MenuItemImageLoaderTest, UnboundBlockAndMissingFramesLeaveTheItemAlone)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCMenuItemImage", {"block", "press", "isEnabled", "normalSpriteFrame", "", "missing.png"}, 3,
        [](CcbDocumentWriter& w) {
            // isEnabled stands between the two unresolved properties, so reading it as false also
            // shows that the block's name and number were consumed.
            w.property(W::kBlock, "block").str("press").u(0)
                .property(W::kCheck, "isEnabled").boolean(false)
                .property(W::kSpriteFrame, "normalSpriteFrame").str("").str("missing.png");
        });
    StdoutCapture out;
    CCMenuItemImage* pItem = dynamic_cast<CCMenuItemImage*>(read(doc.bytes()));
    out.finish();
    ASSERT_NE(nullptr, pItem);
    EXPECT_FALSE(pItem->isEnabled());
    EXPECT_FALSE(logged(out, "Unexpected property"));
    EXPECT_FALSE(logged(out, "ERROR: SpriteFrame NULL")) << "only the sprite loader reports a missing frame";
}

}  // namespace
}  // namespace test
}  // namespace lantern
