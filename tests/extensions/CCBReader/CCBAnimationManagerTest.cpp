/*
 * Exercises CCBAnimationManager by writing small binary documents, reading them into node trees
 * and moving time forward in steps. CcbDocumentWriter builds the bytes, and read turns them into a
 * root whose user object is the manager. After onEnter a sequence plays by itself or through a run
 * call, and start and advance drive its tracks. The fixture holds the owner, texture and sprite
 * frames the documents refer to, while the recording classes note callbacks and completions and
 * StdoutCapture collects logged messages. Some tests build managers by hand instead, to pin down
 * which references own their object.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "LanternAudio/SimpleAudioEngine.h"
#include "LanternAudio/CDAudioManager.h"
#include "actions/CCCallFunc.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBSelectorResolver.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "platform/linux/HostAudioSession.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/AudioTestSupport.h"
#include "tests/extensions/CCBReader/CcbReaderFixture.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace test {
namespace {

using extension::CCBAnimationManager;
using extension::CCBAnimationManagerDelegate;
using extension::CCBSelectorResolver;
using extension::SEL_CCControlHandler;

typedef CcbDocumentWriter W;

/** An owner that resolves the selector "go" of callback keyframes and notes when it runs. */
class RecordingOwner : public CCObject, public CCBSelectorResolver
{
public:
    SEL_MenuHandler resolveMenuItemSelector(CCObject*, const char*) override { return nullptr; }
    SEL_CCControlHandler resolveControlSelector(CCObject*, const char*) override { return nullptr; }
    // pTarget plays no part: the selector is a member of RecordingOwner, so it only makes sense
    // when called on this object. Any name but "go" resolves to null.
    SEL_CallFuncN resolveCallFuncSelector(CCObject* pTarget, const char* pSelectorName) override
    {
        return std::string(pSelectorName) == "go" ? callfuncN_selector(RecordingOwner::go) : nullptr;
    }
    // Notes the time at the moment of the call; times and callers grow together, so equal indices
    // belong to the same callback.
    void go(CCNode* pNode)
    {
        times.push_back(*clock);
        callers.push_back(pNode);
    }

    // go dereferences this, so SetUp points it at the fixture's now before anything plays.
    const float* clock = nullptr;
    std::vector<float> times;
    std::vector<CCNode*> callers;
};

// The tests keep it on the stack and detach it with setDelegate(nullptr) at their end, as the
// manager can live on after the test body. Names are copied into strings, so the list does not
// depend on the pointers passed in.
class RecordingDelegate : public CCBAnimationManagerDelegate
{
public:
    void sequenceDidComplete(const char* name) override { completed.push_back(name); }
    std::vector<std::string> completed;
};

/** A root node with one sprite and three sequences:
 *  - "a" (id 0, 1 s): the sprite's "position" from (0, 0) with easing 0 to (10, 0) at 1 s,
 *    "visible" true then false at 0.5 s, and "rotation" written with position values (type
 *    0); callbacks "go" for the owner at 0.25 s (twice) and 0.75 s, and a sound at 0.5 s;
 *  - "b" (id 1, 2 s, chained to "c"): "opacity" from 255 to 0 over the first second;
 *  - "c" (id 2, 1 s, chained to "b"): "displayFrame" frame "fa", then "fb" at 0.5 s.
 *  The sprite stands at (3, 4) with opacity 200, visible and unrotated; nothing auto-plays. */
CcbDocumentWriter spriteDocument(const std::string& sound)
{
    // The calls append fields in the order the reader takes them, so they cannot be rearranged,
    // and each count has to match the entries after it. A position keyframe is its time, easing
    // type and values: f(1).u(1).f(10).f(0) is (10, 0) at 1 s with easing type 1. A callback
    // keyframe is its time, name and target type, where 2 stands for the owner.
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "CCSprite", "position", "rotation", "visible", "opacity", "displayFrame", "a", "b",
                        "c", "sheet.plist", "fa", "fb", "go", sound})
        .u(3)
        .f(1).str("a").u(0).s(-1)
        .u(3).f(0.25f).str("go").u(2).f(0.25f).str("go").u(2).f(0.75f).str("go").u(2)
        .u(1).f(0.5f).str(sound).f(1).f(0).f(1)
        .sequence(2, "b", 1, 2)
        .sequence(1, "c", 2, 1)
        .s(-1)
        .node("CCNode").assign(0).animated(0).properties(0, 0).children(1)
        .node("CCSprite").assign(0).animated(3)
        .u(0).u(3)
        .str("position").u(W::kPosition).u(2).f(0).u(0).f(0).f(0).f(1).u(1).f(10).f(0)
        .str("visible").u(W::kCheck).u(2).f(0).u(0).boolean(true).f(0.5f).u(1).boolean(false)
        .str("rotation").u(W::kPosition).u(2).f(0).u(1).f(0).f(0).f(1).u(1).f(90).f(0)
        .u(1).u(1)
        .str("opacity").u(W::kByte).u(2).f(0).u(1).byte(255).f(1).u(1).byte(0)
        .u(2).u(1)
        .str("displayFrame").u(W::kSpriteFrame).u(2).f(0).u(1).str("sheet.plist").str("fa")
        .f(0.5f).u(1).str("sheet.plist").str("fb")
        .properties(4, 0)
        .property(W::kPosition, "position").f(3).f(4).u(0)
        .property(W::kByte, "opacity").byte(200)
        .property(W::kCheck, "visible").boolean(true)
        .property(W::kDegrees, "rotation").f(0)
        .children(0);
    return w;
}

// Holds what the sprite document needs around it. manager and sprite are borrowed from the loaded
// tree and are valid only after loadSprites has succeeded.
class AnimationManagerTest : public CcbDirectorTest
{
protected:
    void SetUp() override
    {
        CcbDirectorTest::SetUp();
        makeEngine();  // the null audio device for this process
        host::HostAudioSession::sharedInstance().reset();
        owner = new RecordingOwner();
        owner->clock = &now;
        // The frames the document names, found by name whatever becomes of the sheet.
        unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // Four RGBA pixels of 4 bytes fill the 16-byte array. The two frames are different 1 by 1
        // corners of one texture, so a test can tell which of them the sprite shows.
        texture = new CCTexture2D();
        texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2));
        frameA = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 1, 1));
        frameB = CCSpriteFrame::createWithTexture(texture, CCRect(1, 1, 1, 1));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frameA, "fa");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frameB, "fb");
    }
    void TearDown() override
    {
        // The owner and the texture go only after the base class has torn down, since loaded nodes
        // may refer to them until then. Just these two are released here because they came from
        // new; the frames are left to the cache.
        CcbDirectorTest::TearDown();
        owner->release();
        texture->release();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        // Ends the engine so that the next test starts without an audio manager; the sound test
        // needs to find none before its keyframe.
        LanternAudio::SimpleAudioEngine::end();
    }

    /** Loads the sprite document onto the stage; the root's manager goes to manager. */
    CCNode* loadSprites()
    {
        // The file is written first because its path becomes part of the document.
        sound = writeMusic("boom.wav", 0.05, false);
        CCNode* pRoot = read(spriteDocument(sound).bytes(), owner);
        if (!pRoot)
            return nullptr;
        // The root is not part of a running scene, so it is entered by hand; the actions of a node
        // that has not been entered do not run.
        pRoot->onEnter();
        manager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
        sprite = dynamic_cast<CCSprite*>(static_cast<CCNode*>(pRoot->getChildren()->objectAtIndex(0)));
        // A null result covers a failed read as well as a missing manager or sprite, so one ASSERT
        // in a test guards all three pointers.
        return manager && sprite ? pRoot : nullptr;
    }

    RecordingOwner* owner = nullptr;
    CCTexture2D* texture = nullptr;
    CCSpriteFrame* frameA = nullptr;
    CCSpriteFrame* frameB = nullptr;
    CCBAnimationManager* manager = nullptr;
    CCSprite* sprite = nullptr;
    std::string sound;
};

TEST_F(AnimationManagerTest, AutoPlayedSequenceMovesTheRootAndCompletesOnTime)
{
    CCNode* pRoot = read(animatedDocument().bytes());
    ASSERT_NE(nullptr, pRoot);
    pRoot->onEnter();
    CCBAnimationManager* pManager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
    ASSERT_NE(nullptr, pManager);
    RecordingDelegate delegate;
    pManager->setDelegate(&delegate);

    // There is no run call: the document starts its sequence itself, and start only gets time
    // going.
    start();
    EXPECT_EQ(0.0f, pRoot->getPositionX());
    advance(0.5f);
    EXPECT_NEAR(5.0f, pRoot->getPositionX(), 1e-4);
    EXPECT_STREQ("seq", pManager->getRunningSequenceName());
    EXPECT_EQ("", pManager->getLastCompletedSequenceName());
    // This step ends exactly at 1 s. With no chained sequence the running name goes back to null,
    // while the last completed name, empty until now, is set and the delegate is told once.
    advance(0.5f);
    EXPECT_NEAR(10.0f, pRoot->getPositionX(), 1e-4);
    EXPECT_EQ("seq", pManager->getLastCompletedSequenceName());
    EXPECT_EQ(nullptr, pManager->getRunningSequenceName());
    EXPECT_EQ(std::vector<std::string>{"seq"}, delegate.completed);
    pManager->setDelegate(nullptr);
    pRoot->onExit();
}

TEST_F(AnimationManagerTest, KeyframeTracksEaseSwitchAndFallBackToBaseValues)
{
    ASSERT_NE(nullptr, loadSprites());
    EXPECT_EQ(CCPoint(3, 4), sprite->getPosition());
    EXPECT_EQ(200, sprite->getOpacity());

    StdoutCapture out;
    manager->runAnimationsForSequenceNamed("a");
    start();
    // The steps reach 0.125, 0.375, 0.625 and 1.125 s. That puts the checks on both sides of the
    // visibility switch at 0.5 s and past the end at 1 s, never on a keyframe time.
    advance(0.125f);
    EXPECT_EQ(CCPoint(10, 0), sprite->getPosition()) << "easing 0 jumps to the segment's end at its start";
    EXPECT_EQ(200, sprite->getOpacity()) << "opacity is not animated in \"a\" and already at its base";
    advance(0.25f);
    EXPECT_TRUE(sprite->isVisible());
    advance(0.25f);
    EXPECT_FALSE(sprite->isVisible()) << "visibility switches at the end of its segment";
    EXPECT_EQ(0.0f, sprite->getRotation()) << "rotation keyframes with position values are skipped";
    advance(0.5f);
    out.finish();
    EXPECT_TRUE(logged(out, "unsupported property name is rotation"));
    EXPECT_TRUE(logged(out, "CCBReader: Failed to create animation for property: rotation"));
    EXPECT_EQ("a", manager->getLastCompletedSequenceName());

    // "b" brings back the base values of what only "a" animates.
    manager->runAnimationsForSequenceNamed("b");
    start();
    EXPECT_EQ(CCPoint(3, 4), sprite->getPosition());
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(0.0f, sprite->getRotation());
    // Opacity is animated in "b", so it takes the first keyframe's 255 and not the base value of
    // 200.
    EXPECT_EQ(255, sprite->getOpacity());
    advance(0.5f);
    // Halfway from 255 to 0 is 127.5, and opacity is a whole number, hence the tolerance of 1.
    EXPECT_NEAR(127, sprite->getOpacity(), 1);

    // "c" switches frames at the end of each segment.
    manager->runAnimationsForSequenceNamed("c");
    start();
    EXPECT_TRUE(sprite->isFrameDisplayed(frameA));
    // "c" does not animate opacity, so the base value is back although "b" was stopped partway
    // through its fade.
    EXPECT_EQ(200, sprite->getOpacity());
    // 0.375 s is before the second keyframe at 0.5 s and the next step, to 0.625 s, is after it.
    advance(0.375f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frameA));
    advance(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frameB));
}

TEST_F(AnimationManagerTest, TweenDelaysTracksAndCompletionButNotCallbacks)
{
    ASSERT_NE(nullptr, loadSprites());
    RecordingDelegate delegate;
    manager->setDelegate(&delegate);

    // "b" over a tween of 0.5 s: opacity tweens from 200 to its first keyframe, 255, then the
    // track fades to 0 over [0.5, 1.5]; completion comes at 2.5 s.
    manager->runAnimationsForSequenceNamedTweenDuration("b", 0.5f);
    start();
    advance(0.25f);
    // Halfway through the tween from 200 to 255 is 227.5; the next check, at 1 s, is halfway
    // through the delayed fade, 127.5.
    EXPECT_NEAR(227, sprite->getOpacity(), 1);
    advance(0.75f);
    EXPECT_NEAR(127, sprite->getOpacity(), 2);
    // This reaches 2.375 s, still short of the 0.5 s tween plus the 2 s sequence, and the next
    // step passes it. The fade was over at 1.5 s, so completion follows the sequence's length and
    // not its last keyframe.
    advance(1.375f);
    EXPECT_TRUE(delegate.completed.empty());
    advance(0.25f);
    EXPECT_EQ(std::vector<std::string>{"b"}, delegate.completed);

    // "a" over a tween: the callbacks keep their own times from the start.
    manager->runAnimationsForSequenceNamedTweenDuration("a", 0.5f);
    start();
    advance(1.0f);
    // Delayed by the tween, the callbacks would come at 0.75, 0.75 and 1.25 s, and the last would
    // be missing after 1 s. The two at 0.25 s both run, so equal times are not merged. The exact
    // comparison needs advance to move in steps that land on these times.
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f, 0.75f}), owner->times);
    ASSERT_EQ(3u, owner->callers.size());
    EXPECT_EQ(sprite->getParent(), owner->callers[0]) << "callbacks run on the root";
    // At 1.625 s the 0.5 s tween and the 1 s sequence are both over.
    advance(0.625f);
    EXPECT_EQ("a", manager->getLastCompletedSequenceName());
    manager->setDelegate(nullptr);
}

TEST_F(AnimationManagerTest, ChainedSequencesLoopAndReportEachCompletion)
{
    ASSERT_NE(nullptr, loadSprites());
    RecordingDelegate delegate;
    manager->setDelegate(&delegate);
    manager->runAnimationsForSequenceNamed("b");
    start();
    // A chained sequence's actions start on the step after the completion.
    advance(5.5f);
    // "b", "c" and "b" take 2 + 1 + 2 = 5 s, so 5.5 s falls in the second run of "c". The spare
    // half second also absorbs the step lost at each change of sequence.
    EXPECT_EQ((std::vector<std::string>{"b", "c", "b"}), delegate.completed);
    EXPECT_STREQ("c", manager->getRunningSequenceName());
    manager->setDelegate(nullptr);
}

TEST_F(AnimationManagerTest, SoundKeyframeReachesTheAudioEngine)
{
    ASSERT_NE(nullptr, loadSprites());
    manager->runAnimationsForSequenceNamed("a");
    start();
    // 0.375 s and then 0.625 s lie on either side of the sound at 0.5 s. The audio manager comes
    // into being only when a sound needs it, so finding it shows that the keyframe ran.
    advance(0.375f);
    EXPECT_EQ(nullptr, LanternAudio::CDAudioManager::existingManager()) << "no sound before its keyframe";
    advance(0.25f);
    ASSERT_NE(nullptr, LanternAudio::CDAudioManager::existingManager());
    // With the file gone, the effect can only play from what the keyframe loaded.
    std::filesystem::remove(sound);
    EXPECT_NE(LanternAudio::kCDPlayRefused, LanternAudio::SimpleAudioEngine::sharedEngine()->playEffect(sound.c_str()));
}

TEST_F(AnimationManagerTest, RemovedAnimatedNodeOutlivesItsTreeUntilTheManagerGoes)
{
    CCNode* pRoot = loadSprites();
    ASSERT_NE(nullptr, pRoot);
    // Keeps the root, and with it the manager, alive when the pool is popped below.
    pRoot->retain();
    manager->runAnimationsForSequenceNamed("a");
    start();
    advance(0.25f);
    sprite->removeFromParentAndCleanup(true);
    // Popping the pool carries out the pending releases. With the parent's reference gone too, the
    // sprite now lives on the manager's own reference.
    CCPoolManager::sharedPoolManager()->pop();
    // The next play stops and restarts the sprite's actions: it must still be there.
    manager->runAnimationsForSequenceNamed("b");
    start();
    advance(0.5f);
    // On the stage the fade would have reached about 127 by now.
    EXPECT_EQ(nullptr, sprite->getParent());
    EXPECT_EQ(255, sprite->getOpacity()) << "the first frame is set; a node off the stage runs no track";
    pRoot->onExit();
    pRoot->release();  // the root, its manager, and with them the sprite go
}

TEST_F(AnimationManagerTest, RefusedPlays)
{
    StdoutCapture out;
    // A manager made by hand has neither sequences nor a root. The first two plays find no
    // sequence; the third finds "s" and stops at the missing root, so the running name stays null.
    CCBAnimationManager* pLoose = new CCBAnimationManager();
    pLoose->runAnimationsForSequenceNamed("none");
    pLoose->runAnimationsForSequenceIdTweenDuration(-1, 0);
    extension::CCBSequence* pSeq = new extension::CCBSequence();
    pSeq->setName("s");
    pLoose->getSequences()->addObject(pSeq);
    // The array holds its own reference, so the one from new is given up here.
    pSeq->release();
    pLoose->runAnimationsForSequenceNamed("s");  // no root node
    EXPECT_EQ(nullptr, pLoose->getRunningSequenceName());
    pLoose->release();
    out.finish();
    EXPECT_TRUE(logged(out, "Sequence id couldn't be found"));
    EXPECT_TRUE(logged(out, "no root node"));
}

// The root holds its manager, not the other way: a manager a script keeps past its root reads
// no root, lists no root entries, refuses to play, and goes without touching the root.
TEST_F(AnimationManagerTest, AManagerKeptPastItsRootForgetsIt)
{
    CCBAnimationManager* pKept = new CCBAnimationManager();
    CCNode* pRoot = new CCNode();
    CCNode* pOther = CCNode::create();
    // The root is entered as root node, owner, outlet node and callback node. None of these may
    // hold a counted reference, or the release below would not destroy it. In the other direction
    // the user object does hold the manager.
    pKept->setRootNode(pRoot);
    pRoot->setUserObject(pKept);
    pKept->setOwner(pRoot);
    pKept->addDocumentOutletNode(pRoot);
    pKept->addDocumentCallbackNode(pRoot);
    pKept->addDocumentOutletNode(pOther);
    extension::CCBSequence* pSeq = new extension::CCBSequence();
    pSeq->setName("s");
    pKept->getSequences()->addObject(pSeq);
    pSeq->release();
    pRoot->release();
    EXPECT_EQ(nullptr, pKept->getRootNode());
    EXPECT_EQ(nullptr, pKept->getOwner());
    // Only the root's own entry is dropped from the outlet list; the other node stays.
    EXPECT_EQ(1u, pKept->getDocumentOutletNodes()->count());
    EXPECT_EQ(pOther, pKept->getDocumentOutletNodes()->objectAtIndex(0));
    EXPECT_EQ(0u, pKept->getDocumentCallbackNodes()->count());
    StdoutCapture out;
    pKept->runAnimationsForSequenceNamed("s");
    out.finish();
    EXPECT_TRUE(logged(out, "no root node"));
    // This is the last reference, the root's having gone with the root, so the manager is
    // destroyed here after its former root.
    pKept->release();
}

TEST_F(AnimationManagerTest, TheManagerIsNotItsOwnBaseValue)
{
    CCBAnimationManager* pManager = new CCBAnimationManager();
    CCNode* pNode = CCNode::create();
    StdoutCapture out;
    // Held as its own value, the manager would keep its reference count above zero for good.
    pManager->setBaseValue(pManager, pNode, "x");
    // A node that owns the manager (its user object), as a value or as the animated node.
    CCNode* pOwner = CCNode::create();
    pOwner->setUserObject(pManager);
    pManager->setBaseValue(pOwner, pNode, "x");
    pManager->setBaseValue(pNode, pOwner, "x");
    out.finish();
    // One message for each refusal, and the null values below show that nothing was stored under
    // either node.
    EXPECT_EQ(3u, out.lines().size());
    EXPECT_TRUE(logged(out, "CCBAnimationManager::setBaseValue: refused, it would close a ring of owning references"));
    EXPECT_EQ(nullptr, pManager->getBaseValue(pNode, "x"));
    EXPECT_EQ(nullptr, pManager->getBaseValue(pOwner, "x"));
    // Takes away the one legitimate reference, so a count of 1 proves that the refused calls left
    // none behind.
    pOwner->setUserObject(nullptr);
    EXPECT_EQ(1u, pManager->retainCount());
    // A node may be its own base value: it does not own the manager, so no ring closes through it.
    pManager->setBaseValue(pNode, pNode, "x");
    EXPECT_EQ(pNode, pManager->getBaseValue(pNode, "x"));
    pManager->release();
}

/** A delegate that is a node, so that it can own the manager (as its user object). */
class NodeDelegate : public CCNode, public CCBAnimationManagerDelegate
{
public:
    void sequenceDidComplete(const char*) override {}
};

TEST_F(AnimationManagerTest, ADelegateIsHeldUnlessItOwnsTheManager)
{
    CCBAnimationManager* pManager = new CCBAnimationManager();
    NodeDelegate* pKept = new NodeDelegate();
    pManager->setDelegate(pKept);
    // One reference from new and one held by the manager.
    EXPECT_EQ(2u, pKept->retainCount());
    NodeDelegate* pOwner = new NodeDelegate();
    pOwner->setUserObject(pManager);
    StdoutCapture out;
    pManager->setDelegate(pOwner);
    out.finish();
    EXPECT_TRUE(logged(out, "CCBAnimationManager::setDelegate: refused, it would close a ring of owning references"));
    // A refused delegate changes nothing: the earlier one stays set and held, and the refused one
    // gains no reference.
    EXPECT_EQ(pKept, pManager->getDelegate());
    EXPECT_EQ(1u, pOwner->retainCount());
    // Gives back the user object's reference, so that the release of the manager below is its last
    // and frees the kept delegate too.
    pOwner->setUserObject(nullptr);
    pOwner->release();
    pManager->release();
    EXPECT_EQ(1u, pKept->retainCount());
    pKept->release();
}

/** A root "CCNode" whose sequence "s" (1 s) animates the given property of the root, typed as
 *  given, with one keyframe written by the caller; the root has no base values. */
CcbDocumentWriter oneKeyframeDocument(const std::string& name, uint32_t type, float time,
                                      void (*value)(CcbDocumentWriter&), uint32_t keyframes = 1)
{
    CcbDocumentWriter w;
    // s(0) makes sequence 0 play by itself, so a test with this document needs no run call.
    w.header().strings({"CCNode", "s", name}).u(1).sequence(1, "s", 0).s(0)
        .node("CCNode").assign(0).animated(1).u(0).u(1).str(name).u(type).u(keyframes);
    // Keyframe i stands at time * i: a single one is at 0 s, and with time 0.5 a second one is at
    // 0.5 s. All carry the same value and easing type 1.
    for (uint32_t i = 0; i < keyframes; i++)
    {
        w.f(time * float(i)).u(1);
        value(w);
    }
    w.properties(0, 0).children(0);
    return w;
}

TEST_F(AnimationManagerTest, MismatchedOrMissingValuesAreLoggedAndLeaveTheNode)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        void (*value)(CcbDocumentWriter&);
        uint32_t keyframes;
        const char* log;
    };
    // The cases that fail to create an animation have two keyframes, since a segment needs a start
    // and an end; with one, only the first value is set. The lambdas capture nothing, which lets
    // them convert to plain function pointers.
    const Case cases[] = {
        {"position", W::kDegrees, [](CcbDocumentWriter& w) { w.f(5); }, 1, "unsupported property name is position"},
        {"position", W::kPosition, [](CcbDocumentWriter& w) { w.f(5).f(5); }, 1,
         "No baseValue found for property: position"},
        {"scale", W::kScaleLock, [](CcbDocumentWriter& w) { w.f(2).f(2); }, 2,
         "No baseValue found for property: scale"},
        {"opacity", W::kDegrees, [](CcbDocumentWriter& w) { w.f(5); }, 2,
         "CCBReader: Failed to create animation for property: opacity"},
        {"visible", W::kByte, [](CcbDocumentWriter& w) { w.byte(0); }, 2,
         "CCBReader: Failed to create animation for property: visible"},
        {"color", W::kCheck, [](CcbDocumentWriter& w) { w.boolean(false); }, 1, "unsupported property name is color"},
        {"skew", W::kColor3, [](CcbDocumentWriter& w) { w.byte(1).byte(2).byte(3); }, 2,
         "CCBReader: Failed to create animation for property: skew"},
        {"tag", W::kDegrees, [](CcbDocumentWriter& w) { w.f(5); }, 2, "unsupported property name is tag"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        // Capturing begins before the read, so messages from loading and from playing are both
        // caught.
        StdoutCapture out;
        CCNode* pRoot = read(oneKeyframeDocument(c.name, c.type, 0.5f, c.value, c.keyframes).bytes());
        ASSERT_NE(nullptr, pRoot);
        pRoot->onEnter();
        start();
        advance(1.0f);
        out.finish();
        EXPECT_TRUE(logged(out, c.log));
        // These are the values of a fresh node; the written ones, such as position (5, 5) or scale
        // 2, must not get through.
        EXPECT_EQ(CCPoint(0, 0), pRoot->getPosition());
        EXPECT_EQ(1.0f, pRoot->getScaleX());
        EXPECT_TRUE(pRoot->isVisible());
        EXPECT_EQ(0.0f, pRoot->getSkewX());
        pRoot->onExit();
    }
}

TEST_F(AnimationManagerTest, DisplayFrameOnANodeThatIsNoSpriteDoesNothing)
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "s", "displayFrame", "sheet.plist", "fa", "fb"}).u(1).sequence(1, "s", 0).s(0)
        .node("CCNode").assign(0).animated(1).u(0).u(1).str("displayFrame").u(W::kSpriteFrame).u(2)
        .f(0).u(1).str("sheet.plist").str("fa").f(0.5f).u(1).str("sheet.plist").str("fb")
        .properties(0, 0).children(0);
    CCNode* pRoot = read(w.bytes());
    ASSERT_NE(nullptr, pRoot);
    pRoot->onEnter();
    start();
    advance(1.0f);
    // The root is a plain CCNode, so the frames have nowhere to go, but a track without effect
    // must not keep the sequence from completing.
    EXPECT_EQ("s", dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject())->getLastCompletedSequenceName());
    pRoot->onExit();
}

TEST_F(AnimationManagerTest, OutOfOrderKeyframesRunSegmentsOfNoTime)
{
    // Keyframes at 0.5 s and then 0.25 s: the second segment takes no time.
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "s", "rotation"}).u(1).sequence(1, "s", 0).s(0)
        .node("CCNode").assign(0).animated(1).u(0).u(1).str("rotation").u(W::kDegrees).u(3)
        .f(0).u(1).f(0).f(0.5f).u(1).f(10).f(0.25f).u(1).f(20)
        .properties(1, 0).property(W::kDegrees, "rotation").f(0).children(0);
    CCNode* pRoot = read(w.bytes());
    ASSERT_NE(nullptr, pRoot);
    pRoot->onEnter();
    start();
    advance(0.25f);
    // Halfway through the first segment, from 0 to 10 over 0.5 s.
    EXPECT_NEAR(5.0f, pRoot->getRotation(), 1e-4);
    // 0.625 s is past 0.5 s, where the second segment would last 0.25 - 0.5 s. Treated as no time
    // at all, it goes straight to its end value, 20.
    advance(0.375f);
    EXPECT_EQ(20.0f, pRoot->getRotation());
    pRoot->onExit();
}

TEST_F(AnimationManagerTest, SceneOfEveryFamilyLoadsAndPlaysWithCallbacksAndSounds)
{
    sound = writeMusic("boom.wav", 0.05, false);
    CcbDocumentWriter w;
    w.header().strings({"CCLayer", "CCSprite", "CCLabelTTF", "CCMenu", "CCMenuItemImage", "CCControlButton",
                        "CCParticleSystemQuad", "CCScale9Sprite", "intro", "opacity", "go", sound})
        .u(1).f(1).str("intro").u(0).s(-1)
        .u(1).f(0.5f).str("go").u(2)
        .u(1).f(0.25f).str(sound).f(1).f(0).f(1)
        .s(0)
        .node("CCLayer").assign(0).animated(0).properties(0, 0).children(5)
        .node("CCSprite").assign(0).animated(0).properties(0, 0).children(0)
        .node("CCLabelTTF").assign(0).animated(1).u(0).u(1)
        .str("opacity").u(W::kByte).u(2).f(0).u(1).byte(0).f(1).u(1).byte(255)
        .properties(1, 0).property(W::kByte, "opacity").byte(255).children(0)
        .node("CCMenu").assign(0).animated(0).properties(0, 0).children(1)
        .node("CCMenuItemImage").assign(0).animated(0).properties(0, 0).children(0)
        .node("CCControlButton").assign(0).animated(0).properties(0, 0).children(0)
        .node("CCParticleSystemQuad").assign(0).animated(0).properties(0, 0).children(1)
        .node("CCScale9Sprite").assign(0).animated(0).properties(0, 0).children(0);
    CCNode* pRoot = read(w.bytes(), owner);
    ASSERT_NE(nullptr, dynamic_cast<CCLayer*>(pRoot));
    // The layer has five direct children; the menu item and the scale-9 sprite sit below the menu
    // and the particle system.
    ASSERT_EQ(5u, pRoot->getChildrenCount());
    pRoot->onEnter();
    CCNode* pLabel = static_cast<CCNode*>(pRoot->getChildren()->objectAtIndex(1));
    start();
    // By 0.5 s the sound keyframe at 0.25 s has passed and the callback is just due, while the
    // label is halfway from 0 to 255.
    advance(0.5f);
    EXPECT_NEAR(127, pLabel->getOpacity(), 1);
    EXPECT_EQ(std::vector<float>{0.5f}, owner->times);
    EXPECT_NE(nullptr, LanternAudio::CDAudioManager::existingManager());
    advance(0.5f);
    EXPECT_EQ("intro",
              dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject())->getLastCompletedSequenceName());
    pRoot->onExit();
}

/** Counts its calls. */
class CallCounter : public CCObject
{
public:
    void call() { count++; }
    int count = 0;
};

TEST_F(AnimationManagerTest, JsControlledCallbackKeyframesRunTheRegisteredCallFunction)
{
    CcbDocumentWriter w;
    w.header(5, true).strings({"CCNode", "go", "s", "", "nothing"})
        .u(1).f(1).str("s").u(0).s(-1)
        .u(2).f(0).str("go").u(1).f(0.5f).str("nothing").u(1)
        .u(0)
        .s(-1)
        .node("CCNode").str("").assign(0).animated(0).properties(0, 0).children(0);
    CCNode* pRoot = read(w.bytes(), owner);
    ASSERT_NE(nullptr, pRoot);
    pRoot->onEnter();
    CCBAnimationManager* pManager = dynamic_cast<CCBAnimationManager*>(pRoot->getUserObject());
    ASSERT_NE(nullptr, pManager);
    CallCounter* pRootCalls = new CallCounter();
    CallCounter* pOwnerCalls = new CallCounter();
    // The key is the keyframe's target type, a colon and the callback name. Both keyframes have
    // type 1, so "1:go" is found and "2:go" is not. "nothing" has no entry at all and must not
    // disturb the play.
    pManager->setCallFunc(CCCallFunc::create(pRootCalls, callfunc_selector(CallCounter::call)), "1:go");
    pManager->setCallFunc(CCCallFunc::create(pOwnerCalls, callfunc_selector(CallCounter::call)), "2:go");

    // The sequence lasts 1 s, so the first play is over before the second begins, and the callback
    // at 0 s runs in each.
    for (int play = 0; play < 2; play++)
    {
        pManager->runAnimationsForSequenceNamed("s");
        start();
        advance(1.0f);
    }
    EXPECT_EQ(2, pRootCalls->count) << "each play runs a copy of the call function";
    EXPECT_EQ(0, pOwnerCalls->count) << "the key holds the keyframe's target type";
    EXPECT_TRUE(owner->times.empty()) << "no resolver is asked in a JS-controlled document";
    pRoot->onExit();
    // Drops the registered call functions while the counters they point at still exist.
    pManager->getKeyframeCallFuncs()->removeAllObjects();
    pRootCalls->release();
    pOwnerCalls->release();
}

}  // namespace
}  // namespace test
}  // namespace lantern
