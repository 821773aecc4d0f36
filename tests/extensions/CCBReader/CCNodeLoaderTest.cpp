/*
 * Writes small CCB documents byte by byte, reads them back and checks how the generic node loader
 * treats positions, sizes, plain properties, unknown names, animated properties, outlets and
 * custom properties. Most conversion tests put one property on a child of a root sized (100, 200),
 * so the expected numbers follow from that parent. The resolution scale is static state on the
 * reader, which the tests raise to 2 and the fixture resets.
 */
#include <functional>
#include <limits>
#include <map>

#include "extensions/CCBReader/CCBMemberVariableAssigner.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::CCBAnimationManager;
using extension::CCBMemberVariableAssigner;
using extension::CCBValue;
using extension::CCNodeLoader;
using W = CcbDocumentWriter;

// Each document here writes this one table after its header, so names and string values used by a
// new test belong in it too.
const std::vector<std::string> kTable = {"CCNode", "TestNode", "contentSize", "position", "p", "tag", "visible",
                                         "rotation", "rotationX", "rotationY", "skew", "scale", "anchorPoint",
                                         "ignoreAnchorPointForPosition", "score", "speed", "flag", "label",
                                         "", "self", "declined", "x"};

/** A root "CCNode" of content size (100, 200) with one child carrying the property that
 *  writeProperty writes (type, name, platform and value). */
std::string childDocument(const std::function<void(W&)>& writeProperty, const std::string& childClass = "CCNode")
{
    // The root's contentSize is written before the child, so the parent already has its size of
    // (100, 200) when the child's values are converted.
    W w;
    w.header().strings(kTable).noSequences()
        .node("CCNode").assign(0).animated(0).properties(1, 0)
        .property(W::kSize, "contentSize").f(100).f(200).u(0)
        .children(1)
        .node(childClass).assign(0).animated(0).properties(1, 0);
    // The child announces exactly one property, so the callback has to write one, neither more nor
    // fewer, or the bytes after it would be misread.
    writeProperty(w);
    w.children(0);
    return w.bytes();
}

class CcbNodeLoaderTest : public CcbReaderTest
{
protected:
    void TearDown() override
    {
        // The scale is static and would otherwise leak into later tests that expect a factor of 1.
        CCBReader::setResolutionScale(1.0f);
        CcbReaderTest::TearDown();
    }

    // Reads the document and returns the root's only child, or null when there is no root or not
    // exactly one child, so callers must assert first. The container of (300, 400) differs from
    // the root's size, so a conversion against the wrong one gives a wrong number.
    CCNode* child(const std::string& bytes)
    {
        CCNode* pRoot = read(bytes, CCSize(300, 400));
        if (!pRoot || pRoot->getChildrenCount() != 1)
            return nullptr;
        return static_cast<CCNode*>(pRoot->getChildren()->objectAtIndex(0));
    }
};

// With the parent at (100, 200) and (3, 4) stored, type 0 keeps the value, 1 measures y from the
// top (200 - 4 = 196), 2 also measures x from the right (100 - 3 = 97), and 3 does so for x alone.
// Type 4 is a percentage cut toward zero: 50.5% of 100 gives 50 and -1.25% of 200 gives -2, not
// -3. Type 5 multiplies by the scale of 2, and the unknown type 9 yields (0, 0).
TEST_F(CcbNodeLoaderTest, PositionTypesConvertAgainstTheParent)
{
    // These feed the percentage rows, where the result must fit an int: 1e37 and minus infinity
    // stop at the int limits, and NaN becomes 0. A bare cast of such floats would be undefined in
    // C++.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int type;
        float x, y;
        // Most rows use 0. The row with 2 shows that a position is applied even then, unlike the
        // tag in the default handler test, which is dropped.
        uint8_t platform;
        CCPoint expected;
    } cases[] = {
        {0, 3, 4, 0, CCPoint(3, 4)},
        {1, 3, 4, 0, CCPoint(3, 196)},
        {2, 3, 4, 0, CCPoint(97, 196)},
        {3, 3, 4, 0, CCPoint(97, 4)},
        {4, 50.5f, -1.25f, 0, CCPoint(50, -2)},
        {4, 1e37f, -inf, 0, CCPoint(2147483647.0f, -2147483648.0f)},
        {4, nan, 0, 0, CCPoint(0, 0)},
        {5, 3, 4, 0, CCPoint(6, 8)},
        {9, 3, 4, 0, CCPoint(0, 0)},
        {1, 3, 4, 2, CCPoint(3, 196)},  // decoded on another platform: still moves the node
    };
    CCBReader::setResolutionScale(2.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at (" << c.x << ", " << c.y << ")");
        CCNode* pChild = child(childDocument([&](W& w) {
            w.property(W::kPosition, "position", c.platform).fRaw(c.x).fRaw(c.y).u(c.type);
        }));
        ASSERT_NE(nullptr, pChild);
        EXPECT_EQ(c.expected, pChild->getPosition());
    }
}

TEST_F(CcbNodeLoaderTest, RootPositionUsesTheRootContainer)
{
    W w;
    // The root has no parent node, so type 1 measures from the top of the container given to
    // read(): 400 - 4 = 396.
    w.header().strings(kTable).noSequences().node("CCNode").assign(0).animated(0).properties(1, 0)
        .property(W::kPosition, "position").f(3).f(4).u(1).children(0);
    CCNode* pRoot = read(w.bytes(), CCSize(300, 400));
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(CCPoint(3, 396), pRoot->getPosition());
}

// Against a parent of (100, 200), type 1 takes percentages (50.5% gives 50, 10% gives 20) and type
// 2 subtracts from the parent (100 - 30 = 70, 200 - 40 = 160). Type 3 treats only the width as a
// percentage and type 4 only the height, so 50% of 200 is 100. Type 5 multiplies by the scale of
// 2. An unknown type such as 7 keeps the stored size, where an unknown position type gives zero.
TEST_F(CcbNodeLoaderTest, SizeTypesConvertAgainstTheParent)
{
    const struct
    {
        int type;
        float w, h;
        CCSize expected;
    } cases[] = {
        {0, 30, 40, CCSize(30, 40)},  {1, 50.5f, 10, CCSize(50, 20)}, {2, 30, 40, CCSize(70, 160)},
        {3, 50, 40, CCSize(50, 40)},  {4, 30, 50, CCSize(30, 100)},   {5, 30, 40, CCSize(60, 80)},
        {7, 30, 40, CCSize(30, 40)},
    };
    CCBReader::setResolutionScale(2.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size type " << c.type);
        StdoutCapture out;
        CCNode* pChild = child(childDocument([&](W& w) {
            w.property(W::kSize, "contentSize").f(c.w).f(c.h).u(c.type);
        }));
        ASSERT_NE(nullptr, pChild);
        EXPECT_EQ(c.expected, pChild->getContentSize());
        // Checks both directions: the message must appear for type 7 and must be absent for types
        // 0 to 5.
        EXPECT_EQ(c.type > 5, logged(out, "Unknown CCB type."));
    }
}

TEST_F(CcbNodeLoaderTest, DefaultHandlersSetNodeProperties)
{
    // Each row writes a single property and checks the child with its own predicate. The rotationX
    // and rotationY rows also require the other axis to stay 0, so a handler that set both would
    // fail.
    const struct
    {
        const char* what;
        std::function<void(W&)> property;
        std::function<bool(CCNode*)> check;
    } cases[] = {
        {"tag", [](W& w) { w.property(W::kInteger, "tag").s(-9); }, [](CCNode* n) { return n->getTag() == -9; }},
        {"hidden", [](W& w) { w.property(W::kCheck, "visible").byte(0); }, [](CCNode* n) { return !n->isVisible(); }},
        {"shown by any non-zero byte", [](W& w) { w.property(W::kCheck, "visible").byte(7); },
         [](CCNode* n) { return n->isVisible(); }},
        {"rotation", [](W& w) { w.property(W::kDegrees, "rotation").f(30); },
         [](CCNode* n) { return n->getRotation() == 30; }},
        {"rotationX", [](W& w) { w.property(W::kDegrees, "rotationX").f(10); },
         [](CCNode* n) { return n->getRotationX() == 10 && n->getRotationY() == 0; }},
        {"rotationY", [](W& w) { w.property(W::kDegrees, "rotationY").f(20); },
         [](CCNode* n) { return n->getRotationY() == 20 && n->getRotationX() == 0; }},
        {"skew", [](W& w) { w.property(W::kFloatXY, "skew").f(10).f(20); },
         [](CCNode* n) { return n->getSkewX() == 10 && n->getSkewY() == 20; }},
        {"anchorPoint", [](W& w) { w.property(W::kPoint, "anchorPoint").f(0.5f).f(1); },
         [](CCNode* n) { return n->getAnchorPoint() == CCPoint(0.5f, 1); }},
        {"ignoreAnchorPointForPosition", [](W& w) { w.property(W::kCheck, "ignoreAnchorPointForPosition").byte(1); },
         [](CCNode* n) { return n->isIgnoreAnchorPointForPosition(); }},
        {"scale with resolution", [](W& w) { w.property(W::kScaleLock, "scale").f(2).f(3).u(1); },
         [](CCNode* n) { return n->getScaleX() == 4 && n->getScaleY() == 6; }},
        {"scale on another platform", [](W& w) { w.property(W::kScaleLock, "scale", 2).f(2).f(3).u(0); },
         [](CCNode* n) { return n->getScaleX() == 2 && n->getScaleY() == 3; }},
        {"tag on another platform", [](W& w) { w.property(W::kInteger, "tag", 2).s(5); },
         [](CCNode* n) { return n->getTag() != 5; }},
    };
    // Only the scale row with type 1 depends on this: its stored (2, 3) becomes (4, 6), while type
    // 0 leaves (2, 3) as it is.
    CCBReader::setResolutionScale(2.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCNode* pChild = child(childDocument(c.property));
        ASSERT_NE(nullptr, pChild);
        EXPECT_TRUE(c.check(pChild));
    }
}

TEST_F(CcbNodeLoaderTest, UnknownNamesAreReportedAndReadPast)
{
    StdoutCapture out;
    W w;
    // The two unknown properties have payloads of different shapes, two floats and three bytes.
    // The tag behind them reads as 4 only if both were consumed to their exact length.
    w.header().strings(kTable).noSequences().node("CCNode").assign(0).animated(0).properties(3, 0)
        .property(W::kPointLock, "x").f(1).f(2)
        .property(W::kColor3, "x").byte(1).byte(2).byte(3)
        .property(W::kInteger, "tag").s(4)
        .children(0);
    CCNode* pRoot = read(w.bytes());
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(4, pRoot->getTag());
    EXPECT_TRUE(logged(out, "Unexpected property: 'x'!"));
}

TEST_F(CcbNodeLoaderTest, AnimatedPropertiesRecordStoredBaseValues)
{
    W w;
    // The animated block names scale, rotation and visible with their types. The tag is written as
    // a normal property but left out of the block, which is what the last check relies on.
    w.header().strings(kTable).noSequences()
        .node("CCNode").assign(0).animated(1).u(0).u(3)
        .str("scale").u(W::kScaleLock).u(0)
        .str("rotation").u(W::kDegrees).u(0)
        .str("visible").u(W::kCheck).u(0)
        .properties(4, 0)
        .property(W::kScaleLock, "scale").f(2).f(3).u(1)
        .property(W::kDegrees, "rotation").f(45)
        .property(W::kCheck, "visible").byte(0)
        .property(W::kInteger, "tag").s(3)
        .children(0);
    CCBReader::setResolutionScale(2.0f);
    CCNode* pRoot = read(w.bytes());
    ASSERT_NE(nullptr, pRoot);
    CCBAnimationManager* pManager = reader->getAnimationManager();
    CCArray* pScale = dynamic_cast<CCArray*>(pManager->getBaseValue(pRoot, "scale"));
    ASSERT_NE(nullptr, pScale);
    // The base value keeps what was stored, x 2, y 3 and type 1, without the resolution factor.
    // The node itself gets the converted scale, 2 * 2 = 4.
    EXPECT_EQ(2.0f, static_cast<CCBValue*>(pScale->objectAtIndex(0))->getFloatValue());
    EXPECT_EQ(3.0f, static_cast<CCBValue*>(pScale->objectAtIndex(1))->getFloatValue());
    EXPECT_EQ(1, static_cast<CCBValue*>(pScale->objectAtIndex(2))->getIntValue());
    EXPECT_EQ(4.0f, pRoot->getScaleX());
    EXPECT_EQ(45.0f, static_cast<CCBValue*>(pManager->getBaseValue(pRoot, "rotation"))->getFloatValue());
    EXPECT_FALSE(static_cast<CCBValue*>(pManager->getBaseValue(pRoot, "visible"))->getBoolValue());
    EXPECT_EQ(nullptr, pManager->getBaseValue(pRoot, "tag")) << "only animated names get base values";
}

// ---------------------------------------------------------------------------------------------
// Outlets and custom properties

/** Records what the reader hands it; declines the name "declined". */
struct Recorder : public CCBMemberVariableAssigner
{
    bool assignMemberVariable(CCObject* pTarget, const char* pName, CCNode* pNode) override
    {
        // The call is recorded before the answer is given, so a test can see that a declined name
        // was offered here too. A repeated name overwrites the earlier entry.
        members[pName] = pNode;
        return std::string(pName) != "declined";
    }
    bool assignCustomProperty(CCObject* pTarget, const char* pName, CCBValue* pValue) override
    {
        custom[pName] = pValue;
        return std::string(pName) != "declined";
    }
    // Both maps hold plain pointers without retaining, so an entry is usable only while something
    // else keeps its object alive.
    std::map<std::string, CCNode*> members;
    std::map<std::string, CCBValue*> custom;
};

// A node that is its own assigner, so the reader can offer outlets and custom properties to the
// node it has just built.
class AssignerNode : public CCNode, public Recorder
{
};

class AssignerNodeLoader : public CCNodeLoader
{
protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override
    {
        AssignerNode* pNode = new AssignerNode();
        // Gives up the reference from new, so the caller receives a node that it doesn't have to
        // release.
        pNode->autorelease();
        return pNode;
    }
};

TEST_F(CcbNodeLoaderTest, OutletsAndCustomPropertiesGoToTheNodeThenTheReadersAssigner)
{
    AssignerNodeLoader* pLoader = new AssignerNodeLoader();
    library->registerCCNodeLoader("TestNode", pLoader);
    // The library took its own reference on registration, so it alone keeps the loader alive from
    // here.
    pLoader->release();

    W w;
    // The root writes seven properties, among them "speed" twice, one name that the recorder
    // declines and one empty name. The child asks to be assigned to the root under "declined" and
    // also writes a "score", of 9, which must not replace the root's 5.
    w.header().strings(kTable).noSequences()
        .node("TestNode").assign(1, "self").animated(0).properties(7, 0)
        .property(W::kInteger, "score").s(5)
        .property(W::kFloat, "speed").f(1)
        .property(W::kFloat, "speed").f(2)
        .property(W::kCheck, "flag").byte(1)
        .property(W::kString, "label").str("label")
        .property(W::kInteger, "declined").s(1)
        .property(W::kInteger, "").s(1)
        .children(1).node("CCNode").assign(1, "declined").animated(0).properties(1, 0)
        .property(W::kInteger, "score").s(9)
        .children(0);

    Recorder fallback;
    CCBReader* pReader = new CCBReader(library, &fallback);
    pReader->autorelease();
    // The data object copies the bytes, so the pointer taken from the writer needs to stay valid
    // only for this statement.
    CCData* pData = new CCData(reinterpret_cast<const unsigned char*>(w.bytes().data()), w.bytes().size());
    StdoutCapture out;
    AssignerNode* pRoot = dynamic_cast<AssignerNode*>(pReader->readNodeGraphFromData(pData, nullptr, CCSize(1, 1)));
    pData->release();
    ASSERT_NE(nullptr, pRoot);

    EXPECT_EQ(pRoot, pRoot->members["self"]) << "assignment type 1 on the root targets the root";
    EXPECT_EQ(5, pRoot->custom["score"]->getIntValue());
    EXPECT_EQ(2.0f, pRoot->custom["speed"]->getFloatValue()) << "the later of two same-named values stays";
    EXPECT_TRUE(pRoot->custom["flag"]->getBoolValue());
    EXPECT_EQ(extension::kTextValue, pRoot->custom["label"]->getType());
    // Absence is tested with count(), since operator[] would insert an empty entry. The same care
    // on the fallback's custom map keeps the size check at the end meaningful.
    EXPECT_EQ(0u, pRoot->custom.count(""));
    EXPECT_TRUE(logged(out, "Unexpected property: ''!"));

    // Declined by the node: the reader's assigner is asked next.
    EXPECT_EQ(1u, fallback.custom.count("declined"));
    EXPECT_EQ(0u, fallback.custom.count("score"));
    ASSERT_EQ(1u, fallback.members.count("declined"));
    // The root was asked first and declined, so the child itself, not the root, arrives at the
    // fallback under that name.
    EXPECT_EQ(pRoot->getChildren()->objectAtIndex(0), fallback.members["declined"]);
    // The child is no assigner: its custom property reaches nobody.
    EXPECT_EQ(1u, fallback.custom.size());
}

}  // namespace
}  // namespace test
}  // namespace lantern
