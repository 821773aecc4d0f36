#ifndef LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H
#define LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H

#include <vector>

#include "platform/CCPlatformMacros.h"
#include "platform/linux/HostAlerts.h"

NS_CC_BEGIN

/** The host alerts shown as modal dialogs in a window: a window of their own with the title
 *  and the message over a row of buttons, centred on the game's window. The dialog waits on the
 *  main thread for its click, so no frame runs while it is up; a quit of the main loop ends it. */
class SDLAlertDialog
{
public:
    /** What run returns for a dialog that the main loop's quit (at a signal, say) or the game's
     *  close ended unanswered. */
    static constexpr int kEnded = -2;

    /** A rectangle in pixels. */
    struct Box
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /** Where a dialog goes on the screen, and its parts in the dialog. */
    struct Layout
    {
        Box dialog;
        Box title;
        Box message;
        std::vector<Box> buttons;
    };

    /** The presenter of a windowed player: on the main loop's next turn the alert is shown with
     *  its buttons (a message, or an alert without buttons, with one "OK"), and the button
     *  clicked answers it. Closing the dialog without a button answers button 0. An alert no
     *  longer waiting by then is not shown; one whose dialog cannot be opened is answered as
     *  headless; one that kEnded ends is not answered. */
    static void present(const host::HostAlerts::Alert& alert);

    /** Shows the dialog and waits: the index of the button clicked (Return clicks the last,
     *  Escape the first), 0 when it was closed without one, -1 when it could not be shown
     *  (logged), kEnded within a fraction of a second of a quit of the main loop, or when the
     *  game was closed meanwhile (a quit, or the close of the game's window: it stays for the
     *  event pump, as do the game window's other events, a minimise say, one of each kind). */
    static int run(const host::HostAlerts::Alert& alert);

    /** Lays a dialog out for texts of those sizes (an empty one is 0 x 0) and button labels of
     *  those sizes: the title over the message over a row of buttons of one width, each
     *  centred; the dialog centred on the parent (on the screen when the parent has no size)
     *  and then moved into the screen where it would stand out of it. */
    static Layout layout(const Box& title, const Box& message, const std::vector<Box>& labels, const Box& parent,
                         const Box& screen);
};

NS_CC_END

#endif
