/*
 * Checks reference counting, autorelease pools and script notification of CCObject, mostly through
 * probes that count their own deaths. A test gives a Probe the address of a local counter, hands
 * its reference to a pool or releases it, then reads the counter to learn when destruction
 * happened. The pool manager and the script engine are shared by the whole process, so the fixture
 * removes the engine and purges the pools after a test, and the next one starts with no pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCString.h"
#include "cocoa/CCWeakRef.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

// Counts its own destruction, and can autorelease another object while dying.
class Probe : public CCObject
{
public:
    // Keeps only the address of the counter, which must therefore outlive the probe, and does not
    // retain the second object.
    explicit Probe(int* deaths, CCObject* toAutoreleaseOnDeath = nullptr)
        : m_deaths(deaths), m_late(toAutoreleaseOnDeath) {}
    ~Probe() override
    {
        ++*m_deaths;
        if (m_late)
        {
            // Hands the creator's reference on m_late to the current pool. When a drain ends this
            // probe, the new entry arrives while that pool is being emptied.
            m_late->autorelease();
        }
    }

private:
    int* m_deaths;
    CCObject* m_late;
};

class ObjectTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The engine goes first, so objects that die in the purge no longer meet a recording
        // engine.
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
};

}  // namespace

TEST_F(ObjectTest, IdsCountUpAndNewObjectsHaveOneReference)
{
    CCObject* a = new CCObject();
    CCArray* b = new CCArray();
    CCObject* c = new CCObject();
    // One running counter serves plain objects and arrays alike, so the array made between the two
    // takes the middle id. The exact steps hold only while the CCArray constructor creates no
    // further CCObject.
    EXPECT_EQ(b->objectId, a->objectId + 1);
    EXPECT_EQ(c->objectId, b->objectId + 1);
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_TRUE(a->isSingleReference());
    EXPECT_EQ(a->scriptId, 0);
    a->release();
    b->release();
    c->release();
}

TEST_F(ObjectTest, ReleaseOfLastReferenceDestroysInsideTheCall)
{
    int deaths = 0;
    Probe* p = new Probe(&deaths);
    p->retain();
    p->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->retainCount(), 1u);
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ObjectTest, LivingCountFollowsConstructionAndDestruction)
{
    // Compared with a starting value instead of zero, because other objects may already be alive
    // in the process.
    int before = CCObject::s_livingCount;
    CCObject* a = new CCObject();
    EXPECT_EQ(CCObject::s_livingCount, before + 1);
    a->release();
    EXPECT_EQ(CCObject::s_livingCount, before);
}

TEST_F(ObjectTest, FrameLikeDrain)
{
    int deaths = 0;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    pm->push();

    Probe* dropped = new Probe(&deaths);
    dropped->autorelease();

    Probe* kept = new Probe(&deaths);
    kept->autorelease();
    CCArray* holder = new CCArray();
    // The array retains kept, which now has two references: the one the pool will release and the
    // one the array holds. The drain leaves the second, so the probe dies only with holder.
    holder->addObject(kept);

    Probe* twice = new Probe(&deaths);
    // Two references back the two autoreleases below, so the drain can release this probe twice
    // and the second release destroys it.
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    EXPECT_EQ(twice->pendingAutoreleaseCount(), 2u);
    // Entries are counted by autorelease call and not by distinct object: dropped 1, kept 1 and
    // twice 2 make 4.
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 4u);

    EXPECT_GT(CCObject::s_createdInFrameCount, 0);
    pm->pop();
    EXPECT_EQ(CCObject::s_createdInFrameCount, 0);
    EXPECT_EQ(CCObject::s_removedInFrameCount, 2);  // reset before the drain, which destroys two
    EXPECT_EQ(deaths, 2);  // dropped and twice
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->pendingAutoreleaseCount(), 0u);
    holder->release();
    EXPECT_EQ(deaths, 3);
}

TEST_F(ObjectTest, DeletingAPendingObjectLeavesThePool)
{
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    CCObject* obj = new CCObject();
    // Raises the count to 2 so that both pool entries stand for a real reference.
    obj->retain();
    obj->autorelease();
    obj->autorelease();
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 2u);
    // A direct delete skips the count, so destruction itself has to take both entries out of the
    // pool; one left behind would be released by the pop below.
    delete obj;
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 0u);
    pm->pop();  // must not touch the deleted object (ASan would report it)
}

TEST_F(ObjectTest, PopWithOneAndTwoPools)
{
    int deaths = 0;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    pm->pop();  // no pool yet: only the frame counters change
    EXPECT_EQ(pm->poolCount(), 0u);

    (new Probe(&deaths))->autorelease();  // lazy push of the first pool
    // Remembered to show after the pops that this very pool is current again.
    CCAutoreleasePool* lower = pm->getCurReleasePool();
    pm->push();
    (new Probe(&deaths))->autorelease();
    EXPECT_EQ(pm->poolCount(), 2u);

    pm->pop();  // drains and drops the top; the lower one is current, not drained
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pm->poolCount(), 1u);
    EXPECT_EQ(pm->getCurReleasePool(), lower);

    pm->pop();  // drains the single pool, which stays current
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(pm->poolCount(), 1u);
    EXPECT_EQ(pm->getCurReleasePool(), lower);
}

TEST_F(ObjectTest, AutoreleaseDuringDrainWaitsForTheNextDrain)
{
    int deaths = 0;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    Probe* late = new Probe(&deaths);
    // No pool knows late yet; its one reference waits for the destructor of first to pass it on.
    Probe* first = new Probe(&deaths, late);
    first->autorelease();

    pm->pop();  // first dies and autoreleases late
    // One death means late was only queued. Had the running drain taken it too, the counter would
    // already read 2.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(late->pendingAutoreleaseCount(), 1u);
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 1u);

    pm->pop();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 0u);
}

// Drains of growing and shrinking batches, some with objects autoreleased while draining,
// run on the two storages the pool swaps between.
TEST_F(ObjectTest, DrainsOfChangingSizesReleaseEveryObjectOnce)
{
    int deaths = 0;
    int made = 0;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    for (unsigned int batch : {1000u, 3u, 0u, 5000u, 10u, 2000u})
    {
        for (unsigned int i = 0; i < batch; ++i)
        {
            // Indices 0, 7, 14 and so on carry a second probe: a batch of 3 makes 4 objects, a
            // batch of 10 makes 12.
            CCObject* late = i % 7 == 0 ? new Probe(&deaths) : nullptr;
            (new Probe(&deaths, late))->autorelease();
            made += late ? 2 : 1;
        }
        // Second probes are queued during this pop and end in the next one. The empty batch
        // therefore still drains one object, left by the batch of 3.
        pm->pop();
    }
    pm->pop();  // the objects autoreleased by the last drain
    EXPECT_EQ(deaths, made);
    EXPECT_EQ(pm->getCurReleasePool()->pendingCount(), 0u);
}

TEST_F(ObjectTest, PurgeDrainsEveryPool)
{
    int deaths = 0;
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    (new Probe(&deaths))->autorelease();
    pm->push();
    (new Probe(&deaths))->autorelease();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ(deaths, 2);
    // After the purge sharedPoolManager() can be called again and reports no pools.
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->poolCount(), 0u);
}

TEST_F(ObjectTest, ScriptSideIsToldOnlyAboutObjectsItKnows)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCObject* unknown = new CCObject();
    unknown->release();
    EXPECT_EQ(engine->count("removeScriptObjectByCCObject"), 0);

    CCObject* known = new CCObject();
    // A scriptId other than the initial 0 is what makes this release reach the engine.
    known->scriptId = static_cast<int>(known->objectId);
    known->release();
    ASSERT_EQ(engine->count("removeScriptObjectByCCObject"), 1);
    // Compares addresses only; known is already destroyed and must not be dereferenced.
    EXPECT_EQ(engine->calls[0].object, known);

    engine->scriptType = kScriptTypeJavascript;  // kind 2 mirrors every object
    CCObject* any = new CCObject();
    // The scriptId is still 0 here, so the second notification comes from the engine's kind alone.
    any->release();
    EXPECT_EQ(engine->count("removeScriptObjectByCCObject"), 2);
}

TEST_F(ObjectTest, CopyWithoutImplementationAsserts)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCObject* obj = new CCObject();
    // The assertion message lands in the recording engine and the call still returns, with null.
    EXPECT_EQ(obj->copy(), nullptr);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "not implement");
    obj->release();
}

TEST_F(ObjectTest, WeakBlocksOfManyObjectsAreNeverShared)
{
    // More objects than a page of blocks holds, ended in an order that empties pages and
    // refills them: a block handed out twice would make a live object's reference read null.
    std::vector<CCString*> objects;
    std::vector<CCWeakRef<CCString>> refs;
    // Three rounds of 700 make 2100 entries, so neither vector reallocates and the weak references
    // stay where they were built.
    objects.reserve(2100);
    refs.reserve(2100);
    for (size_t round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 700; ++i)
        {
            objects.push_back(new CCString("x"));
            refs.emplace_back(objects.back());
        }
        // Round 0 ends indices 0, 3, 6, round 1 ends 1, 4, 7 up to 1399, always over the objects
        // of earlier rounds too. Survivors are multiples of 3 from 700 on and, from 1400 on,
        // indices with remainder 1.
        for (size_t i = round; i < objects.size(); i += 3)
        {
            if (objects[i])
            {
                objects[i]->release();
                objects[i] = nullptr;
            }
        }
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // A released slot holds null and a live one its object, so one comparison checks both
            // that ended objects read null and that live ones are still found.
            ASSERT_EQ(refs[i].get(), objects[i]) << "object " << i << " in round " << round;
        }
    }
    for (CCString* object : objects)
    {
        if (object)
            object->release();
    }
    for (const CCWeakRef<CCString>& ref : refs)
    {
        EXPECT_EQ(ref.get(), nullptr);
    }
}
