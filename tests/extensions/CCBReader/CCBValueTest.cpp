/*
 * Checks the small records used by the CCB reader: typed values, keyframes, sequences and byte
 * buffers. Values from create() are left to the autorelease pool, which the fixture pops after
 * each test, while objects made with new are released by hand.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCBKeyframe.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCData.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

using namespace extension;

class CcbRecordsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The pop goes through the shared manager, so it has to come before the purge that
        // discards that manager.
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::purgePoolManager();
    }
};

TEST_F(CcbRecordsTest, ValuesReadBackTheirKind)
{
    EXPECT_TRUE(CCBValue::create(true)->getBoolValue());
    EXPECT_FALSE(CCBValue::create(false)->getBoolValue());
    EXPECT_EQ(255, CCBValue::create(static_cast<unsigned char>(255))->getByteValue());
    EXPECT_EQ(-7, CCBValue::create(-7)->getIntValue());
    EXPECT_EQ(-0.25f, CCBValue::create(-0.25f)->getFloatValue());
    EXPECT_EQ(kTextValue, CCBValue::create("text")->getType());
}

TEST_F(CcbRecordsTest, WrongKindReadsZeroAndLogs)
{
    StdoutCapture out;
    CCBValue* pFloat = CCBValue::create(2.5f);
    EXPECT_EQ(0, pFloat->getIntValue());
    EXPECT_FALSE(pFloat->getBoolValue());
    EXPECT_EQ(0, pFloat->getByteValue());
    EXPECT_EQ(0.0f, CCBValue::create("x")->getFloatValue());
    // One line is expected for each mismatched read above: three on the float value and one on the
    // text value.
    EXPECT_EQ(4u, out.lines().size());
}

TEST_F(CcbRecordsTest, FreshSequenceIsNotChainedToNone)
{
    CCBSequence* pSeq = new CCBSequence();
    EXPECT_EQ(0, pSeq->getChainedSequenceId());
    EXPECT_EQ(nullptr, pSeq->getCallbackChannel());
    pSeq->release();
}

TEST_F(CcbRecordsTest, SettingTheHeldObjectAgainKeepsIt)
{
    CCBKeyframe* pKeyframe = new CCBKeyframe();
    CCBSequence* pSeq = new CCBSequence();
    CCBSequenceProperty* pValue = new CCBSequenceProperty();
    CCBSequenceProperty* pChannel = new CCBSequenceProperty();
    pKeyframe->setValue(pValue);
    pSeq->setSoundChannel(pChannel);
    pValue->release();
    pChannel->release();
    // After the releases above, the holder's reference is the only one left. A setter that
    // released the old object before retaining the new one would destroy it here; the count must
    // end at 1 again.
    pKeyframe->setValue(pKeyframe->getValue());
    pSeq->setSoundChannel(pSeq->getSoundChannel());
    EXPECT_EQ(1u, pKeyframe->getValue()->retainCount());
    EXPECT_EQ(1u, pSeq->getSoundChannel()->retainCount());
    pKeyframe->release();
    pSeq->release();
}

TEST_F(CcbRecordsTest, DataCopiesItsBytes)
{
    unsigned char bytes[] = {1, 2, 3};
    CCData* pData = new CCData(bytes, 3);
    // The source changes after construction, so reading 1 and not 9 below proves the copy.
    bytes[0] = 9;
    EXPECT_EQ(3u, pData->getSize());
    EXPECT_EQ(1, pData->getBytes()[0]);
    pData->release();

    CCData* pEmpty = new CCData(nullptr, 0);
    EXPECT_EQ(0u, pEmpty->getSize());
    pEmpty->release();
}

}  // namespace
}  // namespace test
}  // namespace lantern
