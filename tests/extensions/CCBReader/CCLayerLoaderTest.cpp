/*
 * Covers the layer loaders with generated documents, comparing both the resulting node and the
 * text logged while reading. One test runs the same three switches through four layer classes, the
 * other checks the gradient's own properties and one that its loader refuses.
 */
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "menu_nodes/CCMenu.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

typedef CcbDocumentWriter W;

class LayerLoaderTest : public CcbDirectorTest
{
};

TEST_F(LayerLoaderTest, MouseAndKeyboardSwitchesAreReportedOnEveryLayerKind)
{
    for (const char* className : {"CCLayer", "CCLayerColor", "CCLayerGradient", "CCMenu"})
    {
        SCOPED_TRACE(className);
        // The supported switch comes last, so it is applied only if the reader carries on after
        // the two unsupported ones.
        CcbDocumentWriter doc = nodeDocument(className, {"isMouseEnabled", "isKeyboardEnabled", "isTouchEnabled"}, 3,
                                             [](CcbDocumentWriter& w) {
                                                 w.property(W::kCheck, "isMouseEnabled").boolean(true)
                                                     .property(W::kCheck, "isKeyboardEnabled").boolean(true)
                                                     .property(W::kCheck, "isTouchEnabled").boolean(true);
                                             });
        StdoutCapture out;
        CCNode* pNode = read(doc.bytes());
        // The capture is finished before the checks, which then search the collected output.
        out.finish();
        // A failure here leaves the whole test, so the remaining class names are not tried.
        ASSERT_NE(nullptr, dynamic_cast<CCLayer*>(pNode));
        EXPECT_TRUE(logged(out, "The property 'isMouseEnabled' is not supported!"));
        EXPECT_TRUE(logged(out, "The property 'isKeyboardEnabled' is not supported!"));
        EXPECT_TRUE(pNode->isTouchEnabled());
    }
}

TEST_F(LayerLoaderTest, GradientTakesItsEndsAndVector)
{
    CcbDocumentWriter doc = nodeDocument(
        "CCLayerGradient", {"startColor", "endOpacity", "vector", "color"}, 4, [](CcbDocumentWriter& w) {
            // The start colour is three single bytes and the opacity one byte. Writing "color" as
            // well is deliberate: it is a valid colour value under a name that this loader
            // reports.
            w.property(W::kColor3, "startColor").byte(9).byte(8).byte(7)
                .property(W::kByte, "endOpacity").byte(17)
                .property(W::kPoint, "vector").f(1).f(0)
                .property(W::kColor3, "color").byte(1).byte(1).byte(1);
        });
    StdoutCapture out;
    CCLayerGradient* pLayer = dynamic_cast<CCLayerGradient*>(read(doc.bytes()));
    out.finish();
    ASSERT_NE(nullptr, pLayer);
    EXPECT_EQ(9, pLayer->getStartColor().r);
    EXPECT_EQ(17, pLayer->getEndOpacity());
    EXPECT_EQ(CCPoint(1, 0), pLayer->getVector());
    EXPECT_TRUE(logged(out, "Unexpected property: 'color'!")) << "the gradient's loader derives from the layer's";
}

}  // namespace
}  // namespace test
}  // namespace lantern
