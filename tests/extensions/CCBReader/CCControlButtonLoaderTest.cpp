/*
 * Builds a one-button CCB document in memory, reads it through the fixture and checks what the
 * control button loader set. Names with a bar and a number address one control state, while names
 * that the loader doesn't know pass on to more general handling, down to the custom properties.
 */
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::CCControlButton;
typedef CcbDocumentWriter W;

class ControlButtonLoaderTest : public CcbDirectorTest
{
};

TEST_F(ControlButtonLoaderTest, StateSuffixesAddressStatesAndOtherNamesFallThrough)
{
    // The string table lists the text values "hi", "off" and "x" beside the property names. The 10
    // is the number of properties that the callback writes, so both must change when a property is
    // added.
    CcbDocumentWriter doc = nodeDocument(
        "CCControlButton",
        {"title|2", "hi", "title|3", "off", "title|4", "x", "enabled", "zoomOnTouchDown", "labelAnchorPoint",
         "anchorPoint", "preferedSize", "titleColor|1", "titleTTFSize|2"},
        10, [](CcbDocumentWriter& w) {
            // By the checks below, suffix 1 is the normal state, 2 the highlighted and 3 the
            // disabled one.
            w.property(W::kString, "title|2").str("hi")
                .property(W::kString, "title|3").str("off")
                .property(W::kString, "title|4").str("x")
                .property(W::kCheck, "enabled").boolean(false)
                .property(W::kCheck, "zoomOnTouchDown").boolean(false)
                .property(W::kPoint, "labelAnchorPoint").f(0.25f).f(0.75f)
                .property(W::kPoint, "anchorPoint").f(0).f(1)
                .property(W::kSize, "preferedSize").f(40).f(20).u(0)
                .property(W::kColor3, "titleColor|1").byte(1).byte(2).byte(3)
                .property(W::kFloatScale, "titleTTFSize|2").f(18).u(0);
        });
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(read(doc.bytes()));
    ASSERT_NE(nullptr, pButton);
    EXPECT_STREQ("hi", pButton->getTitleForState(extension::CCControlStateHighlighted)->getCString());
    EXPECT_STREQ("off", pButton->getTitleForState(extension::CCControlStateDisabled)->getCString());
    // No title was written for suffix 1, so the normal title stays empty; the "x" under suffix 4
    // must not end up here.
    EXPECT_STREQ("", pButton->getTitleForState(extension::CCControlStateNormal)->getCString());
    // Custom properties are looked up on the loader registered in the library, not on the button.
    CCDictionary* pCustom = library->getCCNodeLoader("CCControlButton")->getCustomProperties();
    EXPECT_NE(nullptr, pCustom->objectForKey(std::string("title|4"))) << "\"|4\" is no state: a custom property";
    EXPECT_FALSE(pButton->isEnabled());
    EXPECT_FALSE(pButton->getZoomOnTouchDown());
    EXPECT_EQ(CCPoint(0.25f, 0.75f), pButton->getLabelAnchorPoint());
    EXPECT_EQ(CCPoint(0, 1), pButton->getAnchorPoint());
    EXPECT_EQ(CCSize(40, 20), pButton->getPreferredSize());
    ccColor3B color = pButton->getTitleColorForState(extension::CCControlStateNormal);
    EXPECT_EQ(1, color.r);
    EXPECT_EQ(3, color.b);
    EXPECT_EQ(18.0f, pButton->getTitleTTFSizeForState(extension::CCControlStateHighlighted));
}

}  // namespace
}  // namespace test
}  // namespace lantern
