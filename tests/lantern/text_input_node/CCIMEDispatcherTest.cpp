/*
 * Tests how the shared input dispatcher picks one attached delegate for text and deletion, and how
 * it passes keyboard notices to all of them. Fake delegates append each call to one global log, so
 * a test can compare the exact order of calls across several delegates. The dispatcher outlives
 * every test, so delegates have to be detached or destroyed before a test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "text_input_node/CCIMEDispatcher.h"

using namespace lantern;

namespace {

std::vector<std::string> g_log;

/** A delegate with configurable answers that logs every call as "name:call". */
class Field : public CCIMEDelegate
{
public:
    explicit Field(const char* name, bool canAttach = true, bool canDetach = true)
        : name(name), canAttach(canAttach), canDetach(canDetach)
    {
    }

    // The comma operator logs the question first and then returns the configured answer, so
    // refusals are recorded too.
    bool canAttachWithIME() override { return log("canAttach"), canAttach; }
    bool canDetachWithIME() override { return log("canDetach"), canDetach; }
    void didAttachWithIME() override { log("didAttach"); }
    void didDetachWithIME() override { log("didDetach"); }
    void insertText(const char* text, int len) override { log("insert " + std::string(text, len)); }
    void deleteBackward() override { log("delete"); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override
    {
        log("willHide");
        // Runs in the middle of the dispatcher's pass, which lets a test change the set of
        // delegates while it is being walked.
        if (onWillHide)
        {
            onWillHide();
        }
    }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo&) override { log("didShow"); }

    void log(const std::string& what) { g_log.push_back(name + ":" + what); }

    std::string name;
    bool canAttach;
    bool canDetach;
    std::function<void()> onWillHide;
};

class IMEDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    // Empties the log as it returns it, so each check sees only the calls made since the last one.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
};

TEST_F(IMEDispatcherTest, AttachSwitchAndDetachFollowTheAnswers)
{
    Field a("A");
    Field b("B");
    Field never("N", false);
    EXPECT_FALSE(never.attachWithIME());
    EXPECT_TRUE(a.attachWithIME());
    take();

    dispatcher->dispatchInsertText("hi", 2);
    // Zero length and null text are dropped by the dispatcher, so the log below has a single
    // insert.
    dispatcher->dispatchInsertText("x", 0);
    dispatcher->dispatchInsertText(nullptr, 3);
    dispatcher->dispatchDeleteBackward();
    EXPECT_EQ(take(), (std::vector<std::string>{"A:insert hi", "A:delete"}));

    // Re-attaching the attached delegate detaches it first.
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_EQ(take(), (std::vector<std::string>{"A:canDetach", "A:canAttach", "A:didDetach", "A:didAttach"}));

    // A refusal by the attached delegate ends the switch at once and leaves A attached.
    a.canDetach = false;
    EXPECT_FALSE(b.attachWithIME());
    EXPECT_EQ(take(), (std::vector<std::string>{"A:canDetach"}));  // B is not asked
    EXPECT_FALSE(a.detachWithIME());
    EXPECT_FALSE(b.detachWithIME());  // not attached: not even asked
    EXPECT_EQ(take(), (std::vector<std::string>{"A:canDetach"}));

    a.canDetach = true;
    EXPECT_TRUE(b.attachWithIME());
    EXPECT_EQ(take(), (std::vector<std::string>{"A:canDetach", "B:canAttach", "A:didDetach", "B:didAttach"}));
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_EQ(take(), (std::vector<std::string>{"B:canDetach", "B:didDetach"}));
    dispatcher->dispatchDeleteBackward();
    EXPECT_TRUE(take().empty());
}

TEST_F(IMEDispatcherTest, DestroyingTheAttachedDelegateLeavesNoneAttached)
{
    Field b("B");
    {
        Field a("A");
        EXPECT_TRUE(a.attachWithIME());
        take();
    }
    EXPECT_TRUE(take().empty());  // no didDetach from the destructor
    dispatcher->dispatchInsertText("z", 1);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(b.attachWithIME());  // nothing attached to ask
    EXPECT_EQ(take(), (std::vector<std::string>{"B:canAttach", "B:didAttach"}));
    // Leaves nothing attached in the shared dispatcher for the next test.
    EXPECT_TRUE(b.detachWithIME());
}

TEST_F(IMEDispatcherTest, KeyboardNoticesReachEveryDelegateNewestFirstAndSkipRemovedOnes)
{
    // Lives on the heap because it is destroyed partway through the test.
    Field* oldest = new Field("old");
    Field middle("mid");
    Field newest("new");
    CCIMEKeyboardNotificationInfo info = {};
    dispatcher->dispatchKeyboardDidShow(info);
    EXPECT_EQ(take(), (std::vector<std::string>{"new:didShow", "mid:didShow", "old:didShow"}));

    // The middle delegate destroys the oldest during the pass; a delegate made then is not
    // told, even when it takes the freed delegate's address.
    Field* late = nullptr;
    // Calls the destructor without freeing the memory and builds the new delegate in the same
    // place. The dispatcher then sees a known address that belongs to a different delegate, so
    // comparing addresses alone would wrongly notify it.
    middle.onWillHide = [&] {
        void* storage = oldest;
        oldest->~Field();
        oldest = nullptr;
        late = new (storage) Field("late");
    };
    dispatcher->dispatchKeyboardWillHide(info);
    EXPECT_EQ(take(), (std::vector<std::string>{"new:willHide", "mid:willHide"}));
    // The hook must not run again, since oldest is now null.
    middle.onWillHide = nullptr;
    dispatcher->dispatchKeyboardWillHide(info);
    // The new delegate comes first, as the order follows registration and not the reused address.
    EXPECT_EQ(take(), (std::vector<std::string>{"late:willHide", "new:willHide", "mid:willHide"}));
    // Also releases the storage first allocated for the oldest delegate.
    delete late;
}

}  // namespace
