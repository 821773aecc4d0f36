#ifndef LANTERN_PLATFORM_LINUX_VIEW_SDLEVENTPUMP_H
#define LANTERN_PLATFORM_LINUX_VIEW_SDLEVENTPUMP_H

#include <functional>

#include "cocoa/CCGeometry.h"

union SDL_Event;

NS_CC_BEGIN

class EAGLView;

/** Turns SDL events into the GL view's touches and text input and into life-cycle calls:
 *  focus lost/gained are resign/become active, minimise/restore are background/foreground.
 *  The mouse is one finger with id kMouseTouchId. */
class SDLEventPump
{
public:
    static constexpr long long kMouseTouchId = 0x4D4F5553;

    struct Lifecycle
    {
        std::function<void()> willResignActive;
        std::function<void()> didBecomeActive;
        std::function<void()> didEnterBackground;
        std::function<void()> willEnterForeground;
    };

    /** Starts and stops the window's text input as text fields take and give back the keyboard. */
    explicit SDLEventPump(EAGLView* view);
    ~SDLEventPump();
    SDLEventPump(const SDLEventPump&) = delete;
    SDLEventPump& operator=(const SDLEventPump&) = delete;
    Lifecycle& lifecycle() { return m_lifecycle; }

    /** Handles every pending event; false once the window was closed or quit was asked. */
    bool pumpEvents();
    /** One event; false for a quit. */
    bool handleEvent(const SDL_Event& event);

private:
    void syncTextInput();
    void setTextInput(bool on, const CCRect* frame);
    /** Window pixels per view point: the view's content scale factor. */
    float pixelsPerPoint() const;

    EAGLView* m_view;
    Lifecycle m_lifecycle;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    bool m_textInput = false;
    /** The field rectangle last handed to the input method. */
    CCRect m_textInputRect;
};

NS_CC_END

#endif
