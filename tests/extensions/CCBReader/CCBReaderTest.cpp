/*
 * Exercises CCBReader on documents built byte by byte: first its primitive reads and path helpers,
 * then whole documents, refusals and damage, and finally documents that embed other documents.
 * CcbDocumentWriter produces the bytes, and the fixture feeds them to a reader directly or through
 * files written for the test. The results are checked on the returned node tree, on the
 * CCBAnimationManager stored as the root's user object, and on captured log lines. A document that
 * fails gives a null root, while an embedded document that fails leaves its CCBFile placeholder in
 * the outer tree.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBKeyframe.h"
#include "extensions/CCBReader/CCBValue.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"

namespace lantern {
namespace test {
namespace {

using extension::CCBAnimationManager;
using extension::CCBFile;
using extension::CCBKeyframe;
using extension::CCBSequence;
using extension::CCBSequenceProperty;
using extension::CCBValue;

// Appended after encoded bytes to prove where a read stopped. It is non-zero because a failed
// readByte returns 0, so the two outcomes cannot be confused.
const char kSentinel = '\xAB';

/** A reader whose cursor stands at the first byte of the given bytes. */
CCBReader* cursorOver(const std::string& bytes)
{
    // The reader goes to the autorelease pool, so tests use the returned pointer without releasing
    // it and must not keep it past the pool.
    CCBReader* pReader = new CCBReader();
    pReader->autorelease();
    CCData* pData = new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    pReader->startNestedDocument("cursor", pData, nullptr);
    // Drops only this function's reference. Callers also pass temporary strings that are destroyed
    // before the first read, so the later reads depend on the data having been copied and kept
    // alive by then.
    pData->release();
    return pReader;
}

// One row of the integer table: the encoded bytes with their unsigned reading and, where hasSigned
// is set, the signed reading of the same bits. signedValue is ignored when hasSigned is false.
struct IntegerCode
{
    const char* hex;
    uint32_t unsignedValue;
    bool hasSigned;
    int32_t signedValue;
};

class CcbPrimitivesTest : public CcbReaderTest
{
};

// Bits are taken from the lowest of each byte upwards: n zeros, a one, then n low bits, high bit
// first. The number so formed, less 1, is the value. "14" gives 0,0,1,0,1, which is binary 101 =
// 5, so 4. "C0 14" gives six zeros, then 1100101 = 101, so 100. Signed readings fold that value:
// an even v is v/2 and an odd v is -(v+1)/2, so 3 reads as -2 and 4 as 2.
TEST_F(CcbPrimitivesTest, IntegerCodesDecodeAndEncodeToWholeBytes)
{
    // The last rows cross byte borders: 255 needs 8 zeros, a one and 8 low bits, 17 bits in all,
    // which are padded to three bytes.
    const IntegerCode codes[] = {
        {"01", 0, true, 0},     {"02", 1, true, -1},   {"06", 2, true, 1},    {"04", 3, true, -2},
        {"14", 4, true, 2},     {"0C", 5, false, 0},   {"08", 7, false, 0},   {"C0 14", 100, false, 0},
        {"00 01 00", 255, false, 0},
    };
    for (const IntegerCode& code : codes)
    {
        SCOPED_TRACE(code.hex);
        const std::string bytes = hexBytes(code.hex);
        CCBReader* pReader = cursorOver(bytes + kSentinel);
        EXPECT_EQ(static_cast<int>(code.unsignedValue), pReader->readInt(false));
        // Leftover bits of the last byte must be skipped. "02" uses only three of its eight bits,
        // yet the next read has to start at the following byte.
        EXPECT_EQ(0xAB, pReader->readByte()) << "the integer did not end at a byte boundary";
        EXPECT_EQ(bytes, CcbDocumentWriter().u(code.unsignedValue).bytes());
        if (code.hasSigned)
        {
            // The first cursor has already passed the integer, so the signed reading needs a new
            // one over the same bytes.
            pReader = cursorOver(bytes + kSentinel);
            EXPECT_EQ(code.signedValue, pReader->readInt(true));
            EXPECT_EQ(0xAB, pReader->readByte());
            EXPECT_EQ(bytes, CcbDocumentWriter().s(code.signedValue).bytes());
        }
        EXPECT_FALSE(pReader->hasReadFailed());
    }
}

// The first byte selects the form: 00 to 03 stand for the constants 0, 1, -1 and 0.5, 04 is
// followed by a signed integer code, and the other selectors tried here (05, 06, FF) by four raw
// little-endian IEEE bytes. "04 C0 14" holds the unsigned code 100, whose signed reading is 50.
TEST_F(CcbPrimitivesTest, FloatCodesDecode)
{
    const struct
    {
        const char* hex;
        float value;
    } codes[] = {
        {"00", 0.0f}, {"01", 1.0f}, {"02", -1.0f}, {"03", 0.5f}, {"04 02", -1.0f}, {"04 C0 14", 50.0f},
        {"05 00 00 80 3F", 1.0f}, {"FF 00 00 20 41", 10.0f}, {"06 00 00 C0 BF", -1.5f},
    };
    for (const auto& code : codes)
    {
        SCOPED_TRACE(code.hex);
        CCBReader* pReader = cursorOver(hexBytes(code.hex) + kSentinel);
        EXPECT_EQ(code.value, pReader->readFloat());
        // Proves that each form consumes exactly its own length: one byte for a constant, five for
        // a raw float.
        EXPECT_EQ(0xAB, pReader->readByte());
        EXPECT_FALSE(pReader->hasReadFailed());
    }
    // The writer keeps the two long forms apart: fInt writes selector 04 with an integer code,
    // while f(10) writes the raw form even though 10 is a whole number.
    EXPECT_EQ(hexBytes("04 C0 14"), CcbDocumentWriter().fInt(50).bytes());
    EXPECT_EQ(hexBytes("05 00 00 20 41"), CcbDocumentWriter().f(10).bytes());
}

TEST_F(CcbPrimitivesTest, StringEndsAtEmbeddedZeroButConsumesItsLength)
{
    // The length is two bytes, high byte first, so 00 03 covers 61 00 62. The text stops at the
    // zero byte, but the cursor must still move past 62, or the next read would return 0x62
    // instead of the sentinel.
    CCBReader* pReader = cursorOver(hexBytes("00 03 61 00 62") + kSentinel);
    EXPECT_EQ("a", pReader->readUTF8());
    EXPECT_EQ(0xAB, pReader->readByte());
}

TEST_F(CcbPrimitivesTest, StringsThatDoNotFitReadAsEmpty)
{
    // No data at all, a length without its bytes, and a length longer than what is left.
    CCBReader* pEmpty = new CCBReader();
    pEmpty->autorelease();
    // A reader that was never given a document must answer a string read with an empty string
    // rather than touch missing data.
    EXPECT_EQ("", pEmpty->readUTF8());
    for (const char* hex : {"00", "00 02", "00 05 41 42"})
    {
        CCBReader* pReader = cursorOver(hexBytes(hex));
        EXPECT_EQ("", pReader->readUTF8()) << hex;
        EXPECT_TRUE(pReader->hasReadFailed()) << hex;
    }
}

// Each case starts one read that needs more than the bytes hold. The read must return its zero
// value, mark the cursor as failed and log a line, since zero alone could also be a valid result.
TEST_F(CcbPrimitivesTest, OverrunsFailTheCursor)
{
    const struct
    {
        const char* what;
        std::string bytes;
        // Selects the read that the switch below performs; the default branch handles 3.
        int op;  // 0 unsigned int, 1 float, 2 string, 3 byte
    } cases[] = {
        {"empty integer", "", 0},
        {"integer without its low bits", hexBytes("00"), 0},
        {"zero run over 32 bits", hexBytes("00 00 00 00 00 00"), 0},
        {"raw float cut short", hexBytes("05 00 00 80"), 1},
        {"integer float cut short", hexBytes("04"), 1},
        {"string length past the end", hexBytes("00 05 61 62"), 2},
        {"string without its length", hexBytes("00"), 2},
        {"byte past the end", "", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Created inside the loop so that a log line from an earlier case cannot satisfy this
        // case's check.
        StdoutCapture out;
        CCBReader* pReader = cursorOver(c.bytes);
        switch (c.op)
        {
        case 0: EXPECT_EQ(0, pReader->readInt(false)); break;
        case 1: EXPECT_EQ(0.0f, pReader->readFloat()); break;
        case 2: EXPECT_EQ("", pReader->readUTF8()); break;
        default: EXPECT_EQ(0, pReader->readByte()); break;
        }
        EXPECT_TRUE(pReader->hasReadFailed());
        // Failure is sticky: "00 05 61 62" still has unread bytes after its bad length, but a
        // later read must return 0 rather than 0x61 or 0x62.
        EXPECT_EQ(0, pReader->readByte()) << "a failed cursor reads nothing more";
        EXPECT_TRUE(logged(out, "CCBReader: ")) << "no log line";
    }
}

TEST_F(CcbPrimitivesTest, ThirtyTwoZeroBitsStillDecode)
{
    // 2^32 + 0 - 1: the largest run accepted, truncated to 32 bits.
    CcbDocumentWriter w;
    w.u(0xFFFFFFFFu);
    // 32 zeros, the one and 32 low bits make 65 bits, which are padded to nine bytes. The fifth
    // byte, 01, carries the one.
    EXPECT_EQ(hexBytes("00 00 00 00 01 00 00 00 00"), w.bytes());
    CCBReader* pReader = cursorOver(w.bytes());
    // readInt returns an int, so the unsigned 0xFFFFFFFF shows up as -1. This is a valid value and
    // not a failure, hence the check of the failure flag that follows.
    EXPECT_EQ(-1, pReader->readInt(false));
    EXPECT_FALSE(pReader->hasReadFailed());
}

TEST_F(CcbPrimitivesTest, PathHelpers)
{
    // The cut is made at a dot even when it belongs to a directory: "dir.old/file" loses "/file"
    // as well. Code that passes paths with dotted directories has to allow for this.
    EXPECT_EQ("dir", CCBReader::deletePathExtension("dir.old/file"));
    EXPECT_EQ("a/b/c", CCBReader::deletePathExtension("a/b/c.png"));
    EXPECT_EQ("plain", CCBReader::deletePathExtension("plain"));
    EXPECT_EQ("c.png", CCBReader::lastPathComponent("a/b/c.png"));
    EXPECT_EQ("c.png", CCBReader::lastPathComponent("c.png"));
    EXPECT_TRUE(CCBReader::endsWith("scene.ccbi", ".ccbi"));
    // The comparison is case-sensitive, and a suffix longer than the text, as in the next check,
    // gives false instead of reading before its start.
    EXPECT_FALSE(CCBReader::endsWith("scene.CCBI", ".ccbi"));
    EXPECT_FALSE(CCBReader::endsWith("bi", ".ccbi"));
}

// ---------------------------------------------------------------------------------------------

TEST_F(CcbReaderTest, FixturesEncodeToTheirKnownBytes)
{
    // Pins the layout that the other tests build on. After the four magic bytes come version 5
    // (0C), the JS flag (00), one string (02) and "CCNode" with its length. Then follow no
    // sequences (01), auto-play id -1 (02), and the node: class index 0, no assignment, no
    // animated sequences, no properties, no extra properties and no children, each written as 01.
    EXPECT_EQ(hexBytes("69 62 63 63 0C 00 02 00 06 43 43 4E 6F 64 65 01 02 01 01 01 01 01 01"),
              minimalDocument().bytes());
    // Two strings (06) and one property (02). The position is x = 10 as a raw float (05 00 00 20
    // 41), y = 0.5 as the constant 03, then position type 0 (01).
    EXPECT_EQ(hexBytes("69 62 63 63 0C 00 06 00 06 43 43 4E 6F 64 65 00 08 70 6F 73 69 74 69 6F 6E"
                       "01 02 01 01 01 02 01 01 02 00 05 00 00 20 41 03 01 01"),
              positionedDocument().bytes());
    // One sequence: duration 1 (01), name index 2 (06), id 0, chained id -1 (02), no callback or
    // sound keyframes, then auto-play id 0. The node animates property index 1 in sequence 0 with
    // two keyframes (06), at times 0 and 1, valued (0,0) and (10,0), both with easing 1.
    EXPECT_EQ(hexBytes("69 62 63 63 0C 00 04 00 06 43 43 4E 6F 64 65 00 08 70 6F 73 69 74 69 6F 6E"
                       "00 03 73 65 71 02 01 06 01 02 01 01 01"
                       "01 01 02 01 02 02 01 06 00 02 00 00 01 02 05 00 00 20 41 00"
                       "02 01 01 02 00 00 00 01 01"),
              animatedDocument().bytes());
    EXPECT_EQ(23u, minimalDocument().bytes().size());
    EXPECT_EQ(43u, positionedDocument().bytes().size());
    EXPECT_EQ(67u, animatedDocument().bytes().size());
}

TEST_F(CcbReaderTest, MinimalDocumentGivesPlainNodeWithItsManager)
{
    CCNode* pRoot = read(minimalDocument().bytes());
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(0u, pRoot->getChildrenCount());
    // The manager travels with the tree as the root's user object, and it must be the same object
    // that the reader reports.
    CCBAnimationManager* pManager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
    ASSERT_NE(nullptr, pManager);
    EXPECT_EQ(reader->getAnimationManager(), pManager);
    EXPECT_EQ(pRoot, pManager->getRootNode());
    EXPECT_EQ(0u, pManager->getSequences()->count());
    // Without sequences the auto-play id is -1, so nothing is started and the running sequence
    // name stays null.
    EXPECT_EQ(-1, pManager->getAutoPlaySequenceId());
    EXPECT_EQ(nullptr, pManager->getRunningSequenceName());
    EXPECT_EQ(CCSize(100, 200), pManager->getRootContainerSize());
}

// A reader keeps its owner: made its own owner it would never be freed, so it reads without one.
TEST_F(CcbReaderTest, AReaderIsNotItsOwnOwner)
{
    reader = newReader();
    StdoutCapture out;
    CCNode* pRoot = readDocument(reader, minimalDocument().bytes(), CCSize(100, 200), reader);
    EXPECT_TRUE(logged(out, "CCBReader: an owner (read without one): refused, it would close a ring of owning references"));
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(nullptr, reader->getOwner());
    // The refused owner must not have been retained: a second reference here would be the reader
    // holding itself.
    EXPECT_EQ(1u, reader->retainCount());
}

// The list of managers a read fills goes with that frame's pool: a reader kept on reads null
// there, and the ownership walk through the reader (a setter's ring check) reads no freed list.
TEST_F(CcbReaderTest, TheListOfManagersOfAReadEndsWithItsFrame)
{
    // A pool of its own makes everything the read autoreleases end at the matching pop, as it
    // would at the end of a frame.
    CCPoolManager::sharedPoolManager()->push();
    CCNode* pRoot = read(minimalDocument().bytes());
    ASSERT_NE(nullptr, pRoot);
    ASSERT_NE(nullptr, reader->getAnimationManagers());
    // The reader and the root are retained so that they outlive the pop; the two releases at the
    // end balance this.
    reader->retain();
    pRoot->retain();
    CCPoolManager::sharedPoolManager()->pop();

    EXPECT_EQ(nullptr, reader->getAnimationManagers());
    CCNode* holder = CCNode::create();
    // Storing the reader as a user object starts the ring check, which walks through the reader's
    // references. It has to accept this holder, as nothing leads from the reader back to it.
    holder->setUserObject(reader);
    EXPECT_EQ(reader, holder->getUserObject());
    // Gives up the holder's reference before the test drops its own, so that the final release is
    // not left waiting for the holder.
    holder->setUserObject(nullptr);
    pRoot->release();
    reader->release();
}

TEST_F(CcbReaderTest, PositionedDocumentMovesTheRoot)
{
    CCNode* pRoot = read(positionedDocument().bytes());
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(CCPoint(10, 0.5f), pRoot->getPosition());
}

TEST_F(CcbReaderTest, AnimatedDocumentFillsTheManager)
{
    CCNode* pRoot = read(animatedDocument().bytes());
    ASSERT_NE(nullptr, pRoot);
    // Sequence 0 is already running, but no time has passed, so the root stands at the first
    // keyframe, (0,0), and not at (10,0), which belongs to time 1.
    EXPECT_EQ(CCPoint(0, 0), pRoot->getPosition());
    CCBAnimationManager* pManager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
    ASSERT_NE(nullptr, pManager);

    ASSERT_EQ(1u, pManager->getSequences()->count());
    CCBSequence* pSeq = pManager->getSequence(0);
    ASSERT_NE(nullptr, pSeq);
    EXPECT_STREQ("seq", pSeq->getName());
    EXPECT_EQ(1.0f, pSeq->getDuration());
    EXPECT_EQ(-1, pSeq->getChainedSequenceId());
    EXPECT_EQ(nullptr, pSeq->getCallbackChannel());
    EXPECT_EQ(0, pManager->getSequenceId("seq"));
    EXPECT_EQ(0, pManager->getAutoPlaySequenceId());
    EXPECT_STREQ("seq", pManager->getRunningSequenceName());

    // Animated properties are looked up in three steps: by node, then by integer sequence id, then
    // by property name. Each lookup must be checked for null before the next one.
    CCDictionary* pSeqs = pManager->getNodeSequences(pRoot);
    ASSERT_NE(nullptr, pSeqs);
    CCDictionary* pProps = static_cast<CCDictionary*>(pSeqs->objectForKey(intptr_t(0)));
    ASSERT_NE(nullptr, pProps);
    CCBSequenceProperty* pProp = static_cast<CCBSequenceProperty*>(pProps->objectForKey(std::string("position")));
    ASSERT_NE(nullptr, pProp);
    EXPECT_EQ(0, pProp->getType());
    ASSERT_EQ(2u, pProp->getKeyframes()->count());
    CCBKeyframe* pLast = static_cast<CCBKeyframe*>(pProp->getKeyframes()->objectAtIndex(1));
    EXPECT_EQ(1.0f, pLast->getTime());
    EXPECT_EQ(1, pLast->getEasingType());
    CCArray* pValue = static_cast<CCArray*>(pLast->getValue());
    ASSERT_EQ(2u, pValue->count());
    EXPECT_EQ(10.0f, static_cast<CCBValue*>(pValue->objectAtIndex(0))->getFloatValue());

    // The base value is the position the node returns to the manager outside of keyframes: x, y
    // and, as a third element, the position type. A keyframe value for the same property has only
    // x and y.
    CCArray* pBase = dynamic_cast<CCArray*>(pManager->getBaseValue(pRoot, "position"));
    ASSERT_NE(nullptr, pBase);
    ASSERT_EQ(3u, pBase->count());
    EXPECT_EQ(0, static_cast<CCBValue*>(pBase->objectAtIndex(2))->getIntValue());
}

// Builds one sequence with id 3 and duration 2. Its callback channel has one keyframe at 0.5 with
// a name and a target type, and its sound channel one at 1 with a file and three floats. The s(3)
// after them is the auto-play id. As the header sets the JS flag, the node record carries a
// controller name right after its class.
TEST_F(CcbReaderTest, CallbackAndSoundKeyframesBecomeChannels)
{
    CcbDocumentWriter doc;
    doc.header(5, true).strings({"CCNode", "go", "s.wav", "seq", "ctl"})
        .u(1).f(2).str("seq").u(3).s(-1)
        .u(1).f(0.5f).str("go").u(1)
        .u(1).f(1).str("s.wav").f(1).f(0).f(0.5f)
        .s(3)
        .node("CCNode").str("ctl").assign(0).animated(0).properties(0, 0).children(0);
    CCNode* pRoot = read(doc.bytes());
    ASSERT_NE(nullptr, pRoot);
    CCBAnimationManager* pManager = reader->getAnimationManager();
    EXPECT_TRUE(pManager->isJSControlled());
    EXPECT_EQ("ctl", pManager->getDocumentControllerName());
    EXPECT_EQ(nullptr, pManager->getRunningSequenceName()) << "a JS-controlled document does not auto-play";

    // The argument is the sequence id and not a position in the list: the only sequence here is
    // found under 3.
    CCBSequence* pSeq = pManager->getSequence(3);
    ASSERT_NE(nullptr, pSeq);
    ASSERT_NE(nullptr, pSeq->getCallbackChannel());
    CCBKeyframe* pCallback = static_cast<CCBKeyframe*>(pSeq->getCallbackChannel()->getKeyframes()->objectAtIndex(0));
    EXPECT_EQ(0.5f, pCallback->getTime());
    CCArray* pCallbackValue = static_cast<CCArray*>(pCallback->getValue());
    EXPECT_STREQ("go", static_cast<CCString*>(pCallbackValue->objectAtIndex(0))->getCString());
    // Keyframe values of both channels are stored as strings: the target type 1 becomes "1", and
    // the sound's last float, 0.5, becomes "0.500000".
    EXPECT_STREQ("1", static_cast<CCString*>(pCallbackValue->objectAtIndex(1))->getCString());
    ASSERT_EQ(1u, pManager->getKeyframeCallbacks()->count());
    // The manager also keeps a flat list of callbacks, written as target type, colon, name.
    EXPECT_STREQ("1:go", static_cast<CCString*>(pManager->getKeyframeCallbacks()->objectAtIndex(0))->getCString());

    CCArray* pSound = static_cast<CCArray*>(
        static_cast<CCBKeyframe*>(pSeq->getSoundChannel()->getKeyframes()->objectAtIndex(0))->getValue());
    ASSERT_EQ(4u, pSound->count());
    EXPECT_STREQ("s.wav", static_cast<CCString*>(pSound->objectAtIndex(0))->getCString());
    EXPECT_STREQ("0.500000", static_cast<CCString*>(pSound->objectAtIndex(3))->getCString());

    // The two lists run in parallel: the manager at an index belongs to the node at the same
    // index.
    ASSERT_NE(nullptr, reader->getNodesWithAnimationManagers());
    ASSERT_EQ(1u, reader->getNodesWithAnimationManagers()->count());
    EXPECT_EQ(pRoot, reader->getNodesWithAnimationManagers()->objectAtIndex(0));
    EXPECT_EQ(pManager, reader->getAnimationManagersForNodes()->objectAtIndex(0));
}

TEST_F(CcbReaderTest, JsControlledOutletsAreRecorded)
{
    // The root names itself as a document outlet: the manager it holds lists it back.
    CcbDocumentWriter w;
    // The first argument of assign chooses the target: 1 records the node with the document, in
    // the manager, and 2 records it with the owner, in the reader. In both places names and nodes
    // are parallel arrays, so their order must match.
    w.header(5, true).strings({"CCNode", "", "root", "child"}).noSequences()
        .node("CCNode").str("").assign(1, "root").animated(0).properties(0, 0).children(1)
        .node("CCNode").str("").assign(2, "child").animated(0).properties(0, 0).children(0);
    CCNode* pRoot = read(w.bytes());
    ASSERT_NE(nullptr, pRoot);
    CCBAnimationManager* pManager = reader->getAnimationManager();
    ASSERT_EQ(1u, pManager->getDocumentOutletNames()->count());
    EXPECT_STREQ("root", static_cast<CCString*>(pManager->getDocumentOutletNames()->objectAtIndex(0))->getCString());
    EXPECT_EQ(pRoot, pManager->getDocumentOutletNodes()->objectAtIndex(0));
    ASSERT_EQ(1u, reader->getOwnerOutletNames()->count());
    EXPECT_STREQ("child", static_cast<CCString*>(reader->getOwnerOutletNames()->objectAtIndex(0))->getCString());
    EXPECT_EQ(pRoot->getChildren()->objectAtIndex(0), reader->getOwnerOutletNodes()->objectAtIndex(0));
}

TEST_F(CcbReaderTest, HeaderRefusals)
{
    StdoutCapture out;
    CcbDocumentWriter version4;
    // Apart from its version this document is complete, so the null result can only come from the
    // version check.
    version4.header(4).strings({"CCNode"}).noSequences().plainNode();
    std::string badMagic = minimalDocument().bytes();
    badMagic[0] = 'I';
    EXPECT_EQ(nullptr, read(version4.bytes()));
    EXPECT_EQ(nullptr, read(badMagic));
    EXPECT_EQ(nullptr, read(""));
    EXPECT_TRUE(logged(out, "WARNING! Incompatible ccbi file version (file: 4 reader: 5)"));
}

// Cuts the 23-, 43- and 67-byte fixtures at each length from 0 to one byte short. Even losing only
// the last byte, the child count 0 of the root, must fail the read: a missing count is not the
// same as no children.
TEST_F(CcbReaderTest, EveryPrefixOfEachFixtureFails)
{
    const std::string fixtures[] = {minimalDocument().bytes(), positionedDocument().bytes(),
                                    animatedDocument().bytes()};
    StdoutCapture out;
    for (const std::string& bytes : fixtures)
    {
        for (size_t n = 0; n < bytes.size(); n++)
        {
            SCOPED_TRACE(testing::Message() << bytes.size() << "-byte fixture cut to " << n);
            // An exact-size copy, so that a read past the end is caught.
            EXPECT_EQ(nullptr, read(bytes.substr(0, n)));
            // A failed read must not leave the manager pointing at a partly built root that has
            // gone away.
            EXPECT_EQ(nullptr, reader->getAnimationManager()->getRootNode());
        }
        // The uncut bytes must read, which shows that the prefixes fail because of the cut alone.
        EXPECT_NE(nullptr, read(bytes));
    }
}

/** "CCNode" records nested the given number of levels, each the only child of the one above;
 *  the string table is the given one, "CCNode" first. */
CcbDocumentWriter nestedNodes(int levels, const std::vector<std::string>& table = {"CCNode"})
{
    // The loop writes levels - 1 records, and each announces one child, so the document is
    // incomplete until the caller appends the record for the lowest level. nestedNodes(600)
    // followed by one more record makes 600 levels.
    CcbDocumentWriter w;
    w.header().strings(table).noSequences();
    for (int i = 1; i < levels; i++)
        w.node("CCNode").assign(0).animated(0).properties(0, 0).children(1);
    return w;
}

// A damaged document together with the log text that its refusal must produce.
struct Mutation
{
    const char* what;
    std::string bytes;
    const char* log;
};

// Damage anywhere must give a null root rather than a partial tree. Checking the log text as well
// ensures that each document is refused for its own reason and not for some earlier error.
TEST_F(CcbReaderTest, DamagedDocumentsFailWhole)
{
    CcbDocumentWriter cachedIndex;
    // Writes the class index directly: 200 is far outside a table that holds one string.
    cachedIndex.header().strings({"CCNode"}).noSequences().u(200).assign(0).animated(0).properties(0, 0).children(0);
    CcbDocumentWriter typeCode;
    typeCode.header().strings({"CCNode", "x"}).noSequences()
        .node("CCNode").assign(0).animated(0).properties(1, 0).property(28, "x").f(1).children(0);
    CcbDocumentWriter unknownClass;
    unknownClass.header().strings({"CCNodeX"}).noSequences().plainNode("CCNodeX");
    // The first child is valid and only the second has an unknown class, so the nodes already
    // built must be given up too.
    CcbDocumentWriter unknownChild;
    unknownChild.header().strings({"CCNode", "Nope"}).noSequences()
        .node("CCNode").assign(0).animated(0).properties(0, 0).children(2).plainNode().plainNode("Nope");
    CcbDocumentWriter hugeCount;
    hugeCount.header().strings({"CCNode"}).noSequences()
        .node("CCNode").assign(0).animated(0).properties(0, 0).children(0x7FFFFFFF).plainNode();
    CcbDocumentWriter wrappingCount;
    // 2^31 becomes negative as a signed 32-bit int. A loop up to such a count would not run at
    // all, and the document would pass as one without children.
    wrappingCount.header().strings({"CCNode"}).noSequences()
        .node("CCNode").assign(0).animated(0).properties(0, 0).children(0x80000000u);
    CcbDocumentWriter hugeStrings;
    // Announces 0x7FFFFFF0 strings but supplies one, so the table must be refused when the data
    // runs out.
    hugeStrings.header().u(0x7FFFFFF0u).utf8("CCNode");
    CcbDocumentWriter keyframeIndex;
    // One keyframe of property type 10: time 0, easing 1, then two string indexes. The first, 0,
    // is valid; the second, 77, lies outside the two-entry table.
    keyframeIndex.header().strings({"CCNode", "p"}).noSequences()
        .node("CCNode").assign(0).animated(1).u(0).u(1).str("p").u(10).u(1).f(0).u(1).u(0).u(77);

    const Mutation mutations[] = {
        {"cached index 200", cachedIndex.bytes(), "a string index is outside the string table"},
        {"type code 28", typeCode.bytes(), "Unexpected property type: '28'!"},
        {"unknown class name", unknownClass.bytes(), "no corresponding node loader for CCNodeX"},
        {"unknown class of a child", unknownChild.bytes(), "no corresponding node loader for Nope"},
        {"child count beyond the data", hugeCount.bytes(), "the document ends inside its data"},
        {"child count 2^31", wrappingCount.bytes(), "the document ends inside its data"},
        {"string count beyond the data", hugeStrings.bytes(), "the document ends inside its data"},
        {"sprite-frame keyframe index", keyframeIndex.bytes(), "a string index is outside the string table"},
        {"40,000 nested nodes", nestedNodes(40000).plainNode().bytes(), "nodes are nested deeper than 1000 levels"},
    };
    for (const Mutation& m : mutations)
    {
        SCOPED_TRACE(m.what);
        StdoutCapture out;
        EXPECT_EQ(nullptr, read(m.bytes));
        EXPECT_TRUE(logged(out, m.log));
    }
}

// With no library there is nothing to map a class name to a loader, so even "CCNode" in a valid
// document fails the read.
TEST_F(CcbReaderTest, ReaderWithoutLibraryFindsNoLoader)
{
    useLibrary = false;
    StdoutCapture out;
    EXPECT_EQ(nullptr, read(minimalDocument().bytes()));
    EXPECT_TRUE(logged(out, "no corresponding node loader for CCNode"));
}

// ".ccbi" is added unless the name already ends in it, with case taken into account: "upper.CCBI"
// leads to upper.CCBI.ccbi. The name without the suffix is not tried, so the existing file "bare"
// is not found.
TEST_F(CcbReaderTest, FileNameSuffixRules)
{
    const std::string doc = minimalDocument().bytes();
    write("scene.ccbi", doc);
    write("upper.CCBI.ccbi", doc);
    write("bare", doc);
    EXPECT_NE(nullptr, readFile("scene"));
    EXPECT_NE(nullptr, readFile("scene.ccbi"));
    EXPECT_NE(nullptr, readFile("upper.CCBI"));
    EXPECT_EQ(nullptr, readFile("bare")) << "bare.ccbi does not exist";
    EXPECT_EQ(nullptr, readFile(""));
}

// ---------------------------------------------------------------------------------------------
// Nested documents

/** A "CCBFile" record at (5, 6) with tag 7 that embeds the named document, then the given
 *  extra properties (already written by the caller). */
CcbDocumentWriter& embed(CcbDocumentWriter& w, const std::string& file, uint32_t extra = 0)
{
    // Leaves the record open. extra is only the announced count; the caller must chain that many
    // property records onto the returned writer and then close the record with children().
    return w.node("CCBFile").assign(0).animated(0).properties(3, extra)
        .property(CcbDocumentWriter::kPosition, "position").f(5).f(6).u(0)
        .property(CcbDocumentWriter::kInteger, "tag").s(7)
        .property(CcbDocumentWriter::kCCBFile, "ccbFile").str(file);
}

// Shared by the documents below, which refer to names by their index in it. A class, property or
// file name used in a new document has to be added here first.
const std::vector<std::string> kNestingTable = {"CCNode", "CCBFile", "position", "tag", "ccbFile", "inner",
                                                "anchorPoint", "skew", "a", "b", "self", "good", "Missing", "inner.ccb", "contentSize"};

// The nested root replaces the placeholder but takes over its position and tag. Extra properties
// set on the placeholder pass through only if the nested root lists them as extra: anchorPoint
// changes from 0.5 to 1, while skew, which is not listed, stays 0.
TEST_F(CcbReaderTest, NestedDocumentStandsInForItsPlaceholder)
{
    // The nested root lists "anchorPoint" as an extra property; "skew" it does not list.
    CcbDocumentWriter inner;
    inner.header().strings(kNestingTable).noSequences()
        .node("CCNode").assign(0).animated(0).properties(0, 1)
        .property(CcbDocumentWriter::kPoint, "anchorPoint").f(0.5f).f(0.5f)
        .children(1).plainNode();
    write("inner.ccbi", inner.bytes());

    CcbDocumentWriter outer;
    outer.header().strings(kNestingTable).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0)
        .children(1);
    // The inner file is written as inner.ccbi; the name "inner.ccb" must lead to it as well.
    embed(outer, "inner.ccb", 2)
        .property(CcbDocumentWriter::kPoint, "anchorPoint").f(1).f(1)
        .property(CcbDocumentWriter::kFloatXY, "skew").f(30).f(30)
        .children(0);

    CCNode* pRoot = read(outer.bytes());
    ASSERT_NE(nullptr, pRoot);
    ASSERT_EQ(1u, pRoot->getChildrenCount());
    CCNode* pNested = static_cast<CCNode*>(pRoot->getChildren()->objectAtIndex(0));
    EXPECT_EQ(nullptr, dynamic_cast<CCBFile*>(pNested)) << "the placeholder was not replaced";
    EXPECT_EQ(1u, pNested->getChildrenCount());
    EXPECT_EQ(CCPoint(5, 6), pNested->getPosition());
    EXPECT_EQ(7, pNested->getTag());
    EXPECT_EQ(CCPoint(1, 1), pNested->getAnchorPoint());
    EXPECT_EQ(0.0f, pNested->getSkewX());

    CCBAnimationManager* pOuterManager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
    CCBAnimationManager* pInnerManager = dynamic_cast<CCBAnimationManager*>(pNested->getUserObject());
    ASSERT_NE(nullptr, pOuterManager);
    ASSERT_NE(nullptr, pInnerManager);
    EXPECT_NE(pOuterManager, pInnerManager);
    EXPECT_EQ(pNested, pInnerManager->getRootNode());
    // Only the root of each document carries a manager; an ordinary child has no user object.
    EXPECT_EQ(nullptr, static_cast<CCNode*>(pNested->getChildren()->objectAtIndex(0))->getUserObject());
}

TEST_F(CcbReaderTest, SelfIncludingDocumentsKeepTheirPlaceholder)
{
    // self.ccbi is a placeholder that embeds itself; a.ccbi embeds b.ccbi, which embeds a.ccbi.
    CcbDocumentWriter self;
    self.header().strings(kNestingTable).noSequences();
    embed(self, "self").children(0);
    write("self.ccbi", self.bytes());
    for (const char* name : {"a", "b"})
    {
        CcbDocumentWriter w;
        w.header().strings(kNestingTable).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0)
            .children(1);
        // Makes a pair that refer to each other, so the repetition shows up only two documents
        // down and not in the file that contains the reference.
        embed(w, name[0] == 'a' ? "b" : "a").children(0);
        write(std::string(name) + ".ccbi", w.bytes());
    }

    StdoutCapture out;
    CCNode* pSelf = readFile("self");
    ASSERT_NE(nullptr, pSelf);
    // Here the placeholder is the root itself, so refusing the inner read still yields a node,
    // with the position and tag from its own record.
    EXPECT_NE(nullptr, dynamic_cast<CCBFile*>(pSelf)) << "the placeholder is the result";
    EXPECT_EQ(CCPoint(5, 6), pSelf->getPosition());
    EXPECT_EQ(7, pSelf->getTag());

    CCNode* pA = readFile("a");
    ASSERT_NE(nullptr, pA);
    ASSERT_EQ(1u, pA->getChildrenCount());
    CCNode* pB = static_cast<CCNode*>(pA->getChildren()->objectAtIndex(0));
    EXPECT_EQ(nullptr, dynamic_cast<CCBFile*>(pB));
    ASSERT_EQ(1u, pB->getChildrenCount());
    // b replaced its placeholder inside a, and only the third step, a inside b, was refused. The
    // read ends there, with the rest of the tree intact.
    EXPECT_NE(nullptr, dynamic_cast<CCBFile*>(pB->getChildren()->objectAtIndex(0)));
    EXPECT_TRUE(logged(out, "is already being read"));
    EXPECT_TRUE(logged(out, "the empty placeholder stays"));
}

TEST_F(CcbReaderTest, NestingDeeperThanSixteenIsRefused)
{
    // d0 embeds d1 embeds ... d19: each a "CCNode" root with one embedding child.
    const int kChain = 20;
    std::vector<std::string> table = kNestingTable;
    // Runs up to and including d20: no such file is written, but d19 names it, so it must be in
    // the table.
    for (int i = 0; i <= kChain; i++)
        table.push_back("d" + std::to_string(i));
    for (int i = 0; i < kChain; i++)
    {
        CcbDocumentWriter w;
        w.header().strings(table).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0).children(1);
        embed(w, "d" + std::to_string(i + 1)).children(0);
        write("d" + std::to_string(i) + ".ccbi", w.bytes());
    }
    StdoutCapture out;
    CCNode* pNode = readFile("d0");
    ASSERT_NE(nullptr, pNode);
    int nestedRoots = 0;
    // Walks down the only children and counts the nested roots that replaced a placeholder. d0 is
    // not counted, as it is the document read first; d1 to d16 are, and the placeholder for d17
    // ends the walk.
    while (pNode->getChildrenCount())
    {
        pNode = static_cast<CCNode*>(pNode->getChildren()->objectAtIndex(0));
        if (dynamic_cast<CCBFile*>(pNode))
            break;
        nestedRoots++;
    }
    EXPECT_EQ(CCBReader::kMaxNestingDepth, nestedRoots);
    EXPECT_NE(nullptr, dynamic_cast<CCBFile*>(pNode));
    EXPECT_TRUE(logged(out, "nested deeper than 16 documents"));
}

/** The levels from the node down through only children; the node is left at the lowest. */
int levelsDown(CCNode*& pNode)
{
    // Starts at 1 for the given node. A node with no child, or with more than one, ends the walk.
    int levels = 1;
    for (; pNode->getChildrenCount() == 1; levels++)
        pNode = static_cast<CCNode*>(pNode->getChildren()->objectAtIndex(0));
    return levels;
}

TEST_F(CcbReaderTest, NodesNestUpToTheLimitThroughNestedDocuments)
{
    // Exactly at the limit: nestedNodes leaves the last level open and plainNode fills it, so the
    // tree has kMaxNodeDepth levels and must read.
    CCNode* pNode = read(nestedNodes(CCBReader::kMaxNodeDepth).plainNode().bytes());
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(CCBReader::kMaxNodeDepth, levelsDown(pNode));

    // The levels of an outer document count in the one it embeds, the placeholder's among them:
    // 600 + 401 is one too many. Read, the nested root takes the placeholder's level.
    CcbDocumentWriter outer = nestedNodes(600, kNestingTable);
    embed(outer, "inner.ccb").children(0);
    write("inner.ccbi", nestedNodes(401, kNestingTable).plainNode().bytes());
    StdoutCapture out;
    pNode = read(outer.bytes());
    ASSERT_NE(nullptr, pNode);
    // Only the inner document is dropped: the outer one keeps its 600 levels, with the placeholder
    // as the lowest.
    EXPECT_EQ(600, levelsDown(pNode));
    EXPECT_NE(nullptr, dynamic_cast<CCBFile*>(pNode)) << "the placeholder stays";
    EXPECT_TRUE(logged(out, "nodes are nested deeper than 1000 levels"));

    // Overwrites the inner file with one level less. 600 + 400 = 1000 is within the limit, and as
    // the nested root takes the placeholder's level, the result has 600 + 400 - 1 = 999.
    write("inner.ccbi", nestedNodes(400, kNestingTable).plainNode().bytes());
    pNode = read(outer.bytes());
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(999, levelsDown(pNode));
}

// The outer root is itself the placeholder, so the nested root has no parent to take a size from
// and must use the container size given to the outer read.
TEST_F(CcbReaderTest, NestedRootWithoutParentUsesTheOuterContainer)
{
    CcbDocumentWriter inner;
    inner.header().strings(kNestingTable).noSequences()
        .node("CCNode").assign(0).animated(0).properties(1, 0)
        .property(CcbDocumentWriter::kSize, "contentSize").f(50).f(25).u(1)
        .children(0);
    write("inner.ccbi", inner.bytes());
    CcbDocumentWriter outer;
    outer.header().strings(kNestingTable).noSequences();
    embed(outer, "inner").children(0);

    CCNode* pRoot = read(outer.bytes(), CCSize(100, 200));
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(nullptr, dynamic_cast<CCBFile*>(pRoot));
    // Size type 1 is a percentage of the container: 50% of 100 is 50 and 25% of 200 is 50.
    EXPECT_EQ(CCSize(50, 50), pRoot->getContentSize());
    EXPECT_EQ(CCPoint(5, 6), pRoot->getPosition());
    // The outer manager must follow the replacement and name the nested root, not the placeholder
    // that it stood in for.
    EXPECT_EQ(pRoot, reader->getAnimationManager()->getRootNode());
}

TEST_F(CcbReaderTest, FailedNestedDocumentLeavesNoManagerBehind)
{
    // inner.ccbi embeds a good document, then fails: its nested manager must not be handed to
    // a node that went away with it.
    write("good.ccbi", minimalDocument().bytes());
    CcbDocumentWriter inner;
    inner.header().strings(kNestingTable).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0)
        .children(2);
    // The order matters: the good document is embedded first, so its manager already exists when
    // the unknown class "Missing" fails the rest of inner.ccbi.
    embed(inner, "good").children(0).plainNode("Missing");
    write("inner.ccbi", inner.bytes());
    CcbDocumentWriter outer;
    outer.header().strings(kNestingTable).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0)
        .children(1);
    embed(outer, "inner").children(0);

    StdoutCapture out;
    CCNode* pRoot = read(outer.bytes());
    ASSERT_NE(nullptr, pRoot);
    ASSERT_EQ(1u, pRoot->getChildrenCount());
    // The failure stays inside inner.ccbi: the outer document still reads and keeps its
    // placeholder.
    EXPECT_NE(nullptr, dynamic_cast<CCBFile*>(pRoot->getChildren()->objectAtIndex(0)));
    EXPECT_TRUE(logged(out, "no corresponding node loader for Missing"));
}

TEST_F(CcbReaderTest, AMissingFileIsNamedOnceAndNotReadAsData)
{
    CcbDocumentWriter outer;
    outer.header().strings(kNestingTable).noSequences().node("CCNode").assign(0).animated(0).properties(0, 0)
        .children(1);
    embed(outer, "Missing").children(0);
    // The same missing file is reached in two ways. Read directly it gives null; embedded, it
    // still gives the outer root. The lambdas delay the reads until the loop has its log capture
    // in place.
    const struct
    {
        const char* what;
        std::function<CCNode*()> read;
        bool gives;
    } cases[] = {
        {"the document", [&] { return readFile("Missing"); }, false},
        {"a nested document", [&] { return read(outer.bytes()); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StdoutCapture out;
        EXPECT_EQ(c.gives, c.read() != nullptr);
        const std::vector<std::string> lines = out.lines();
        // Exactly one line may name the file, so an absent file is neither passed over in silence
        // nor reported again by an outer level.
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                      return line.find("Missing.ccbi") != std::string::npos;
                  }));
        // A missing file must not be handled as an empty document, which would add a misleading
        // message about data that ends too early.
        EXPECT_FALSE(logged(out, "ends inside its data"));
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
