#include <gtest/gtest.h>

#include "platform/linux/view/SDLAlertDialog.h"

using namespace lantern;
using Box = SDLAlertDialog::Box;

namespace {

int centreX(const Box& box)
{
    return box.x + box.width / 2;
}

int centreY(const Box& box)
{
    return box.y + box.height / 2;
}

}  // namespace

// The title and the message stand over the buttons, each centred; the row of buttons of one
// width is centred at the bottom.
TEST(SDLAlertDialogTest, TheTextsStandOverACentredRowOfButtons)
{
    const Box screen = {0, 0, 1024, 768};
    const Box game = {100, 100, 640, 480};
    const SDLAlertDialog::Layout layout =
        SDLAlertDialog::layout({0, 0, 300, 18}, {0, 0, 200, 32}, {{0, 0, 20, 14}, {0, 0, 90, 14}, {0, 0, 30, 14}},
                               game, screen);
    const Box& dialog = layout.dialog;
    EXPECT_EQ(dialog.width / 2, centreX(layout.title));
    EXPECT_EQ(dialog.width / 2, centreX(layout.message));
    EXPECT_LT(layout.title.y + layout.title.height, layout.message.y);
    ASSERT_EQ(3u, layout.buttons.size());
    EXPECT_LT(layout.message.y + layout.message.height, layout.buttons[0].y);
    for (const Box& button : layout.buttons) {
        EXPECT_EQ(layout.buttons[0].width, button.width);
        EXPECT_GE(button.width, 90);
        EXPECT_EQ(layout.buttons[0].y, button.y);
        EXPECT_LE(button.y + button.height, dialog.height);
    }
    EXPECT_LT(layout.buttons[0].x + layout.buttons[0].width, layout.buttons[1].x);
    EXPECT_NEAR(dialog.width / 2, centreX(layout.buttons[1]), 1);
    EXPECT_GE(dialog.width, layout.title.width);

    // Without a title the message leads.
    const SDLAlertDialog::Layout untitled = SDLAlertDialog::layout({}, {0, 0, 200, 32}, {{0, 0, 20, 14}}, game, screen);
    EXPECT_EQ(layout.title.y, untitled.message.y);
}

// The dialog is centred on the game's window, on the screen when there is none, and stays on
// the screen.
TEST(SDLAlertDialogTest, TheDialogIsCentredOnTheGameAndStaysOnTheScreen)
{
    const Box screen = {0, 0, 1024, 768};
    struct Case
    {
        const char* name;
        Box parent;
        int x;  // the dialog's centre, or -1 for the screen's edge
        int y;
    };
    const Case cases[] = {
        {"over the game", {100, 50, 640, 480}, 420, 290},
        {"no game window", {}, 512, 384},
        {"a small game at the top left", {0, 0, 160, 40}, -1, -1},
    };
    for (const Case& c : cases) {
        const Box dialog = SDLAlertDialog::layout({0, 0, 100, 18}, {}, {{0, 0, 20, 14}}, c.parent, screen).dialog;
        if (c.x >= 0) {
            EXPECT_NEAR(c.x, centreX(dialog), 1) << c.name;
            EXPECT_NEAR(c.y, centreY(dialog), 1) << c.name;
        } else {
            EXPECT_EQ(0, dialog.x) << c.name;
            EXPECT_EQ(0, dialog.y) << c.name;
        }
    }
}
