#ifndef LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H
#define LANTERN_PLATFORM_LINUX_VIEW_SDLALERTDIALOG_H

#include "cocoa/CCGeometry.h"
#include "platform/linux/HostAlerts.h"

NS_CC_BEGIN

/** The host alerts shown as modal dialogs in a window. The dialog waits on the main thread for
 *  its click, so no frame runs while it is up. */
class SDLAlertDialog
{
public:
    /** The presenter of a windowed player: on the main loop's next turn the alert is shown with
     *  its buttons (a message, or an alert without buttons, with one "OK"), and the button
     *  clicked answers it. Closing the dialog without a button answers button 0. An alert no
     *  longer waiting by then is not shown; one whose dialog cannot be opened is answered as
     *  headless. */
    static void present(const host::HostAlerts::Alert& alert);

    /** Shows the dialog and waits: the index of the button clicked, 0 when it was closed without
     *  one, -1 when it could not be shown (logged). */
    static int run(const host::HostAlerts::Alert& alert);
};

NS_CC_END

#endif
