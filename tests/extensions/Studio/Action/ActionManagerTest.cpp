/*
 * Exercises loading animation blocks into the shared action manager, finding and playing actions
 * by file and name, and how long the actions and the widgets they drive live. Small helpers put a
 * block together as text; load hands it to the manager in JSON or binary form with a widget tree
 * to bind, and lookups then go through the manager. Stepping frames both advances playing actions
 * and lets the autorelease pool drop objects, so checks on destruction come after a few frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "extensions/Studio/Action/ActionPlayerFixture.h"

namespace lantern {
namespace test {
namespace {

class ActionManagerTest : public ActionPlayerFixture
{
};

/** An action of the given name and unit-time member, driving action tag 5 from x 0 to 100
 *  over frames 0 to 10. */
std::string named(const std::string& name, const std::string& unitTime = R"(, "unittime": 0.1)")
{
    // The unitTime text is pasted straight after the name, so it must be empty or start with a
    // comma. At 0.1 s per frame the ten frames last 1 s.
    return R"({"name": ")" + name + "\"" + unitTime + R"(, "actionnodelist": [{"ActionTag": 5, "actionframelist": [
        {"frameid": 0, "positionx": 0, "positiony": 0}, {"frameid": 10, "positionx": 100, "positiony": 0}]}]})";
}

std::string block(const std::string& actions) { return R"({"actionlist": [)" + actions + "]}"; }

TEST_F(ActionManagerTest, ListsAreStoredUnderTheBaseNameAndSearchedInFileOrder)
{
    for (Form form : {Form::Json, Form::Binary})
    {
        const std::string label = formName(form);
        // The directory is dropped from the key: loading "ui/main.json" stores "main.json".
        // Lookups do not strip it, so asking for the full path finds nothing.
        ASSERT_TRUE(load(form, "ui/main.json", block(named("a") + "," + named("b") + "," + named("a", R"(, "unittime": 0.7)")), root));
        ActionObject* a = action("main.json", "a");
        ActionObject* b = action("main.json", "b");
        ASSERT_NE(a, nullptr) << label;
        ASSERT_NE(b, nullptr) << label;
        EXPECT_NE(a, b) << label;
        EXPECT_STREQ(b->getName(), "b") << label;
        EXPECT_FLOAT_EQ(a->getUnitTime(), 0.1f) << label << ": the first of two of one name";
        EXPECT_EQ(action("ui/main.json", "a"), nullptr) << label;
        EXPECT_EQ(action("main.json", "c"), nullptr) << label;
        EXPECT_EQ(action("other.json", "a"), nullptr) << label;
        EXPECT_EQ(ActionManager::shareManager()->playActionByName("main.json", "c"), nullptr) << label;

        // A block without "actionlist" still counts as a load and leaves the file with no actions.
        ASSERT_TRUE(load(form, "main.json", R"({"actions": []})", root));
        EXPECT_EQ(action("main.json", "a"), nullptr) << label << ": a later load replaces the list";
    }
}

TEST_F(ActionManagerTest, ActionsKeepTheirOwnEntriesAndDefaults)
{
    // Without "unittime" a JSON action runs at 0 s per frame; a binary one keeps 0.1.
    const struct
    {
        Form form;
        const char* unitTime;
        const char* loop;
        // Numbers given as text work in the binary form, so "0.25" gives 0.25, while the loop text
        // "2" counts as false. A negative or NaN unit time becomes 0.
        float wantUnitTime;
        bool wantLoop;
    } cases[] = {
        {Form::Json, "", "", 0.0f, false},
        {Form::Binary, "", "", 0.1f, false},
        {Form::Json, R"(, "unittime": 0.5)", R"(, "loop": true)", 0.5f, true},
        {Form::Binary, R"(, "unittime": 0.5)", R"(, "loop": true)", 0.5f, true},
        {Form::Binary, R"(, "unittime": "0.25")", R"(, "loop": "2")", 0.25f, false},
        {Form::Json, R"(, "unittime": -1)", "", 0.0f, false},
        {Form::Binary, R"(, "unittime": "-1")", "", 0.0f, false},
        {Form::Binary, R"(, "unittime": "nan")", "", 0.0f, false},
    };
    for (const auto& c : cases)
    {
        const std::string label = std::string(formName(c.form)) + c.unitTime + c.loop;
        // The entry under test sits between two full ones, which shows that a missing member
        // neither borrows a neighbour's value nor disturbs the entries around it.
        const std::string entry = R"({"name": "x")" + std::string(c.unitTime) + c.loop + "}";
        ASSERT_TRUE(load(c.form, "d.json", block(named("first") + "," + entry + "," + named("third")), root)) << label;
        ActionObject* x = action("d.json", "x");
        ASSERT_NE(x, nullptr) << label;
        EXPECT_FLOAT_EQ(x->getUnitTime(), c.wantUnitTime) << label;
        EXPECT_EQ(x->getLoop(), c.wantLoop) << label;
        EXPECT_FLOAT_EQ(action("d.json", "first")->getUnitTime(), 0.1f) << label;
        EXPECT_NE(action("d.json", "third"), action("d.json", "first")) << label;
    }
    ActionObject* x = action("d.json", "x");
    // The setter itself turns NaN into 0, so a value set in code is held to the same rule as a
    // loaded one.
    x->setUnitTime(NAN);
    EXPECT_FLOAT_EQ(x->getUnitTime(), 0.0f);
}

TEST_F(ActionManagerTest, ReleaseActionsForgetsEveryFile)
{
    ASSERT_TRUE(load(Form::Json, "a.json", block(named("a")), root));
    ASSERT_TRUE(load(Form::Binary, "b.csb", block(named("b")), root));
    ActionManager::shareManager()->releaseActions();
    EXPECT_EQ(action("a.json", "a"), nullptr);
    EXPECT_EQ(action("b.csb", "b"), nullptr);
}

TEST_F(ActionManagerTest, ALayoutLetGoBeforePlayingLeavesALiveDetachedWidget)
{
    ASSERT_TRUE(load(Form::Json, "gone.json", block(named("a")), root));
    root->removeFromParent();
    // The tree may be destroyed once the scene lets go, so the pointer is cleared; mover stays
    // usable because the loaded action holds it.
    root = nullptr;
    frames(2);
    ASSERT_TRUE(moverAlive);
    ActionObject* a = ActionManager::shareManager()->playActionByName("gone.json", "a");
    ASSERT_NE(a, nullptr);
    // 20 frames of 0.125 s are 2.5 s, well past the 1 s move, so a running action would have left
    // x at 100.
    frames(20);
    EXPECT_EQ(str(mover->getPosition()), "(0, 0)") << "a detached widget shows time 0 and does not run";
    // While an action plays the scheduler holds it; without this stop, releasing the actions would
    // not free it or its widget.
    a->stop();
    ActionManager::shareManager()->releaseActions();
    frames(2);
    EXPECT_FALSE(moverAlive) << "the widget goes with its animations";

    // Loading the file again lets go of the widgets of the earlier load.
    ui::Widget* tree = buildTree();
    scene->addChild(tree);
    ASSERT_TRUE(load(Form::Binary, "again.csb", block(named("a")), tree));
    bool firstAlive = true;
    // The flag moves to a local because the next buildTree points mover at a new widget and uses
    // moverAlive for that one.
    mover->alive = &firstAlive;
    tree->removeFromParent();
    frames(2);
    EXPECT_TRUE(firstAlive);
    ASSERT_TRUE(load(Form::Binary, "again.csb", block(named("a")), buildTree()));
    frames(2);
    EXPECT_FALSE(firstAlive);
    ActionManager::purge();
    frames(2);
    EXPECT_FALSE(moverAlive) << "purging drops the rest";
}

TEST_F(ActionManagerTest, DamagedBlocksLoadAndPlayToAnEnd)
{
    // Each block loads in both forms, plays, and ends within 2 s with mover at x (binary: at
    // xBinary; the binary form writes numbers as "%.9g" text, so 2147483647 reads as 2).
    const struct
    {
        const char* what;
        std::string animation;
        float x;
        // Nine significant digits turn 2147483647 into "2.14748365e+09", and reading an integer
        // stops at the point, so the ids become 2 and -2 and the move lasts 0.4 s. Ids given as
        // quoted text keep their digits, hence 0 there.
        float xBinary;
    } cases[] = {
        {"frames out of order", block(R"({"name": "a", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5,
            "actionframelist": [{"frameid": 10, "positionx": 100, "positiony": 0},
                                {"frameid": 0, "positionx": 0, "positiony": 0}]}]})"), 100, 100},
        {"negative unit time", block(named("a", R"(, "unittime": -5)")), 100, 100},
        {"bezier with two parameters", block(R"({"name": "a", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5,
            "actionframelist": [{"frameid": 0, "positionx": 0, "positiony": 0},
                                {"frameid": 10, "tweenType": -1, "tweenParameter": [0, 1], "positionx": 100, "positiony": 0}]}]})"), 100, 100},
        {"extreme frame ids", block(R"({"name": "a", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5,
            "actionframelist": [{"frameid": 2147483647, "positionx": 100, "positiony": 0},
                                {"frameid": -2147483648, "positionx": 0, "positiony": 0}]}]})"), 0, 100},
        {"extreme frame ids as text", block(R"({"name": "a", "unittime": 0.1, "actionnodelist": [{"ActionTag": 5,
            "actionframelist": [{"frameid": "2147483647", "positionx": 100, "positiony": 0},
                                {"frameid": "-2147483648", "positionx": 0, "positiony": 0}]}]})"), 0, 0},
        {"action list of another type", R"({"actionlist": 3})", 10, 10},
        {"entries of other types", block(R"(1, "s", [], {"name": "a", "actionnodelist": [2, {"ActionTag": 5,
            "actionframelist": [null, 4, {"frameid": "x", "positionx": "y", "positiony": 3}]}]})"), 0, 0},
    };
    for (Form form : {Form::Json, Form::Binary})
    {
        for (const auto& c : cases)
        {
            const std::string label = std::string(formName(form)) + ": " + c.what;
            // Cases share one mover, so a leftover action is stopped and x is set to 10, which
            // differs from the 0 and 100 that played cases expect.
            mover->stopAllActions();
            mover->setPosition(CCPoint(10, 10));
            ASSERT_TRUE(load(form, "bad.json", c.animation, root)) << label;
            ActionObject* a = ActionManager::shareManager()->playActionByName("bad.json", "a");
            // A block that yields no action "a" has nothing to play, so its x is not compared.
            if (a == nullptr)
                continue;
            for (float t : {-1.0f, 0.0f, 0.5f, 1e9f})
                a->updateToFrameByTime(t);
            a->play();
            frames(16);
            const float x = form == Form::Json ? c.x : c.xBinary;
            // Extreme ids make one step of some 430 million seconds.
            if (std::string(c.what).find("extreme") == std::string::npos)
            {
                EXPECT_EQ(mover->numberOfRunningActions(), 0u) << label;
            }
            EXPECT_NEAR(mover->getPositionX(), x, 1e-3) << label;
            // A finished pass stays scheduled until it is stopped, so each case ends its own
            // before the next load.
            a->stop();
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
