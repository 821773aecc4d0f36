#ifndef LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H
#define LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "platform/linux/HostAlerts.h"

NS_CC_BEGIN

/** The host alerts shown as modal dialogs in a window. The dialog waits on the main thread for
 *  its click, so no frame runs while it is up. */
class SDLAlertDialog
{
public:
    /** What run returns for a dialog that a signal ended, or that was not shown for one. */
    static constexpr int kEnded = -2;

    /** The presenter of a windowed player: on the main loop's next turn the alert is shown with
     *  its buttons (a message, or an alert without buttons, with one "OK"), and the button
     *  clicked answers it. Closing the dialog without a button answers button 0. An alert no
     *  longer waiting by then is not shown; one whose dialog cannot be opened is answered as
     *  headless; one that a signal ends is not answered. */
    static void present(const host::HostAlerts::Alert& alert);

    /** Shows the dialog (centred on the screen) and waits: the index of the button clicked, 0
     *  when it was closed without one, -1 when it could not be shown (logged), kEnded once
     *  endForSignal was called. */
    static int run(const host::HostAlerts::Alert& alert);

    /** The dialog's text: the title on a line of its own over the message, as a window without
     *  a frame shows no name. */
    static std::string body(const host::HostAlerts::Alert& alert);

    /** From a signal handler (only async-signal-safe calls): ends the dialog that is up, in the
     *  process that shows it too, so that run returns; no dialog is shown after it. A dialog
     *  shown in this process itself waits for its click. */
    static void endForSignal();
};

NS_CC_END

#endif
