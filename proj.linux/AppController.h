#ifndef LANTERN_PROJ_LINUX_APPCONTROLLER_H
#define LANTERN_PROJ_LINUX_APPCONTROLLER_H

#include <memory>

#include "platform/linux/view/SDLEventPump.h"
#include "proj.linux/PlayerOptions.h"
#include "proj.linux/RootViewController.h"
#include "sources/AppControllerAccount.h"

/** The platform's application delegate: creates the window and the GL view, starts the
 *  application object and maps the host's life-cycle events onto the engine. */
class AppController
{
public:
    explicit AppController(const PlayerOptions& options) : m_options(options) {}
    ~AppController();

    /** The launch sequence; false when no GL surface could be made. */
    bool didFinishLaunching();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    /** An end the player or the system makes (the window's close, SIGTERM or SIGINT, the last
     *  frame of --frames): the background step, unless the game is in the background already,
     *  then the director's end run through its last frame, as a script's endToLua. Nothing when
     *  the game has ended itself. */
    void endRunningGame();

    RootViewController* viewController() const { return m_viewController.get(); }
    lantern::SDLEventPump* eventPump() const { return m_pump.get(); }

private:
    /** Routes the view's touches to the engine view and its text to the IME dispatcher. */
    static void connectView(lantern::EAGLView* view);
    /** Gives or takes keyboard focus as the engine view asks. */
    void syncKeyboard();

    PlayerOptions m_options;
    std::unique_ptr<RootViewController> m_viewController;
    std::unique_ptr<lantern::SDLEventPump> m_pump;
    /** The store kit's delegate and the scripts' account listener. */
    AppControllerAccount m_account;
    bool m_inBackground = false;
};

#endif
