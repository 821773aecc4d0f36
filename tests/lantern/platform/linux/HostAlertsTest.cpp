/*
 * Checks how alerts are answered when no one can click: show queues the alert, and the presenter
 * answers it on a later turn of the main loop with the button named by a setting. The fixture
 * installs that presenter and collects the clicked indexes, so a test shows alerts, turns the loop
 * and compares the list. Alerts, loop and presenter are shared by the process and are put back
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/HostAlerts.h"
#include "platform/linux/HostMainLoop.h"
#include "support/ScopedSetting.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::host::HostAlerts;
using lantern::host::HostMainLoop;

namespace {

class HostAlertsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HostAlerts::shared().clear();
        HostAlerts::shared().setPresenter(HostAlerts::answerOnNextTurn);
    }
    void TearDown() override
    {
        HostAlerts::shared().setPresenter(nullptr);
        HostAlerts::shared().clear();
        HostMainLoop::shared().reset();
    }
    // The callback writes into this fixture, so no alert may outlive it; TearDown clears the
    // waiting one.
    void show(std::vector<std::string> buttons)
    {
        HostAlerts::shared().show(HostAlerts::Alert{"Quit?", "Leave the game?", std::move(buttons)},
                                  [this](int index) { clicks.push_back(index); });
    }
    std::vector<int> clicks;
};

}  // namespace

// Headless, the setting names the button that answers on the next turn of the main loop, once.
TEST_F(HostAlertsTest, TheSettingAnswersOnTheNextTurnWithOneLogLine)
{
    // The three buttons have the indexes 0 to 2. "3" is out of range and "yes" is no number, so
    // both fall back to button 0, and the log says why.
    struct Case
    {
        const char* setting;  // nullptr: unset
        int clicked;
        const char* log;
    } cases[] = {
        {nullptr, 0, "alert: [Quit?] answered by button 0 \"No\" (the default)"},
        {"2", 2, "alert: [Quit?] answered by button 2 \"Later\" (LANTERN_ALERT_BUTTON 2)"},
        {"3", 0, "answered by button 0 \"No\" (LANTERN_ALERT_BUTTON 3, which names no button)"},
        {"yes", 0, "answered by button 0 \"No\" (LANTERN_ALERT_BUTTON yes, which names no button)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        clicks.clear();
        // Declared outside the if so that the setting lasts through both turns and is undone at
        // the end of the round.
        std::unique_ptr<test::ScopedSetting> setting;
        if (c.setting)
        {
            setting.reset(new test::ScopedSetting(HostAlerts::kAnswerButtonKey, c.setting));
        }
        show({"No", "Yes", "Later"});
        EXPECT_TRUE(clicks.empty()) << "answered inside show";
        test::StdoutCapture capture;
        HostMainLoop::shared().turn();
        // The second turn would expose an answer given twice.
        HostMainLoop::shared().turn();
        const std::string log = capture.finish();
        EXPECT_EQ(clicks, std::vector<int>{c.clicked});
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        // First and last position agree only when the word occurs once; the check above has
        // already shown that it is there.
        EXPECT_EQ(log.find("answered"), log.rfind("answered")) << log;
        EXPECT_FALSE(HostAlerts::shared().hasWaitingAlert());
    }
}

// An alert dismissed or replaced before its turn is not answered; the one replacing it is, once.
TEST_F(HostAlertsTest, OnlyTheAlertStillWaitingIsAnswered)
{
    show({"No"});
    HostAlerts::shared().dismiss();
    test::StdoutCapture capture;
    // The answer was scheduled by show, so this turn is where a dismissed alert would wrongly be
    // clicked.
    HostMainLoop::shared().turn();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(capture.finish().find("answered"), std::string::npos);

    show({"First"});
    show({"Second", "Other"});
    HostMainLoop::shared().turn();
    // Exactly one click: a second entry would mean that the replaced alert had been answered too.
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(HostAlerts::shared().shown().back().buttons.front(), "Second");

    // An alert without a button waits: nothing can answer it.
    clicks.clear();
    test::StdoutCapture none;
    show({});
    HostMainLoop::shared().turn();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(none.finish().find("alert: [Quit?] has no button to answer it"), std::string::npos);
    EXPECT_TRUE(HostAlerts::shared().hasWaitingAlert());
}
