#ifndef LANTERN_PLATFORM_LINUX_VIEW_SDLEVENTPUMP_H
#define LANTERN_PLATFORM_LINUX_VIEW_SDLEVENTPUMP_H

#include <functional>

#include "cocoa/CCGeometry.h"

union SDL_Event;

NS_CC_BEGIN

class EAGLView;

/** Turns SDL events into the GL view's touches and text input and into life-cycle calls: the
 *  game window's minimise or hide enters the background, its restore or show is the foreground,
 *  and its close ends the game. A focus change alone is neither, and the events of other windows
 *  (an alert's dialog) move nothing. The mouse is one finger with id kMouseTouchId; its touch is
 *  cancelled when the window leaves the screen, or when the button is pressed again with no
 *  release heard (it went to another client). The cancelled press's own release, heard over the
 *  window later, begins nothing; when it went to another client, the next click is a touch of
 *  its own. */
class SDLEventPump
{
public:
    static constexpr long long kMouseTouchId = 0x4D4F5553;

    struct Lifecycle
    {
        std::function<void()> didEnterBackground;
        std::function<void()> willEnterForeground;
    };

    /** Starts and stops the window's text input as text fields take and give back the keyboard.
     *  The game's window is the view's (none for a headless view: then window events of any
     *  window count), or the SDL window of that id. */
    explicit SDLEventPump(EAGLView* view, unsigned int windowId = 0);
    ~SDLEventPump();
    SDLEventPump(const SDLEventPump&) = delete;
    SDLEventPump& operator=(const SDLEventPump&) = delete;
    Lifecycle& lifecycle() { return m_lifecycle; }

    /** Handles every pending event; false once the window was closed or quit was asked. */
    bool pumpEvents();
    /** One event; false for a quit or the close of the game's window. */
    bool handleEvent(const SDL_Event& event);
    unsigned int windowId() const { return m_windowId; }
    /** Whether the X server holds the left button now (SDL's global mouse state by default;
     *  nullptr restores it): after a cancelled press, the pump asks it to learn whether the
     *  release went to another client. */
    void setLeftButtonQuery(std::function<bool()> held);

private:
    void syncTextInput();
    void setTextInput(bool on, const CCRect* frame);
    /** Window pixels per view point: the view's content scale factor. */
    float pixelsPerPoint() const;

    /** Input that a window other than the game's had (0 names none). */
    bool fromOtherWindow(unsigned int windowId) const;
    /** Ends the mouse's touch, when one is down, with the cancelled phase: its release will not
     *  reach the game. */
    void cancelMouseTouch();
    /** After the pump's events: a cancelled press whose button is up with no release of the
     *  game's queued was released over another client. */
    void noteReleaseElsewhere();

    EAGLView* m_view;
    unsigned int m_windowId;
    Lifecycle m_lifecycle;
    bool m_mouseDown = false;
    /** Where the mouse's touch was last, in view points. */
    CCPoint m_mouseAt;
    /** The touch was cancelled with the button down and no release heard since. */
    bool m_releaseLost = false;
    /** That button was seen up after a pump: its release went to another client, and SDL takes
     *  the next click's press for the press it still holds. */
    bool m_releasedElsewhere = false;
    std::function<bool()> m_leftButtonHeld;
    bool m_inBackground = false;
    bool m_textInput = false;
    /** The field rectangle last handed to the input method. */
    CCRect m_textInputRect;
};

NS_CC_END

#endif
