#include <gtest/gtest.h>

#include "platform/linux/view/SDLAlertDialog.h"

using namespace lantern;

// The title is in the dialog's text, where it is seen without a window manager to show the name.
TEST(SDLAlertDialogTest, TheBodyLeadsWithTheTitle)
{
    struct Case
    {
        const char* title;
        const char* message;
        const char* body;
    };
    const Case cases[] = {
        {"Quit?", "Leave the game?", "Quit?\n\nLeave the game?"},
        {"Quit?", "", "Quit?"},
        {"", "Leave the game?", "Leave the game?"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.body, SDLAlertDialog::body(host::HostAlerts::Alert{c.title, c.message, {"No"}})) << c.title;
    }
}
