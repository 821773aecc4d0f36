/*
 * Loads a scale-9 sprite whose document gives two competing sizes and checks that the preferred
 * one decides the result. It also checks insets, opacity and the captured log, which would show a
 * property that no loader recognised. The capture is opened before the read and finished before
 * its lines are searched.
 */
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::CCScale9Sprite;
typedef CcbDocumentWriter W;

class Scale9SpriteLoaderTest : public CcbDirectorTest
{
};

TEST_F(Scale9SpriteLoaderTest, ContentSizeIsIgnoredAndPreferredSizeAndInsetsApply)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCScale9Sprite", {"contentSize", "preferedSize", "insetLeft", "insetBottom", "opacity", "blendFunc"}, 6,
        [](CcbDocumentWriter& w) {
            w.property(W::kSize, "contentSize").f(7).f(9).u(0)
                .property(W::kSize, "preferedSize").f(30).f(12).u(0)
                .property(W::kFloat, "insetLeft").f(2)
                .property(W::kFloat, "insetBottom").f(3)
                .property(W::kByte, "opacity").byte(99)
                .property(W::kBlendFunc, "blendFunc").u(1).u(0);
        });
    StdoutCapture out;
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(read(doc.bytes()));
    out.finish();
    ASSERT_NE(nullptr, pSprite);
    EXPECT_EQ(CCSize(30, 12), pSprite->getPreferredSize());
    // Only the written 7 x 9 is ruled out here; the size the sprite ends up with is not pinned
    // down.
    EXPECT_FALSE(CCSize(7, 9) == pSprite->getContentSize());
    EXPECT_EQ(2.0f, pSprite->getInsetLeft());
    EXPECT_EQ(3.0f, pSprite->getInsetBottom());
    EXPECT_EQ(99, pSprite->getOpacity());
    // Ignoring contentSize must also be silent: the name is recognised and dropped, not passed on
    // as unknown.
    EXPECT_FALSE(logged(out, "Unexpected property")) << "every name is the scale-9 sprite's own";
}

}  // namespace
}  // namespace test
}  // namespace lantern
