/*
 * Each pumpEvents call first brings SDL's text input in line with the view's focused field, then
 * drains the queue through handleEvent, and last checks whether a cancelled press was let go
 * elsewhere. That check must follow the drain, since it judges by what is still queued. Mouse and
 * resize events come in pixels and are divided by pixelsPerPoint; finger events come as fractions
 * and are multiplied by the view's size. The mouse cases, cancelMouseTouch and
 * noteReleaseElsewhere share three flags that decide what the next button-up means.
 */
#include "platform/linux/view/SDLEventPump.h"

#include <SDL.h>

#include <vector>

#include "platform/linux/gl/SDLGLSurface.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextField.h"
#include "platform/linux/view/HostTextInput.h"

NS_CC_BEGIN

namespace {

void call(const std::function<void()>& f)
{
    if (f) {
        f();
    }
}

// View points become window pixels, cut toward zero: x = 10.3 at scale 1.5 is 15.45 and goes to
// SDL as 15.
void setTextInputRect(const CCRect& frame, float scale)
{
    SDL_Rect rect{static_cast<int>(frame.origin.x * scale), static_cast<int>(frame.origin.y * scale),
                  static_cast<int>(frame.size.width * scale), static_cast<int>(frame.size.height * scale)};
    SDL_SetTextInputRect(&rect);
}

// Yields 0 without a view or when its context is not an SDL window surface; the window filters
// then let events of any window through.
unsigned int windowOf(EAGLView* view)
{
    const SDLGLSurface* window = view ? dynamic_cast<const SDLGLSurface*>(view->context()) : nullptr;
    return window ? window->windowId() : 0;
}

}  // namespace

SDLEventPump::SDLEventPump(EAGLView* view, unsigned int windowId)
    : m_view(view)
    , m_windowId(windowId ? windowId : windowOf(view))
{
    // Installs the default query, so that noteReleaseElsewhere can call m_leftButtonHeld without
    // testing it.
    setLeftButtonQuery(nullptr);
    if (m_view) {
        // The callback captures this, so it must not outlive the pump; the destructor clears it.
        m_view->sink().textInput = [this](bool on, const CCRect& frame) { setTextInput(on, &frame); };
    }
}

SDLEventPump::~SDLEventPump()
{
    // The pump does not own the view: the pointer is compared with the shared view first and
    // followed only when it still is that view.
    if (m_view && EAGLView::sharedEGLView() == m_view) {
        m_view->sink().textInput = nullptr;
    }
}

float SDLEventPump::pixelsPerPoint() const
{
    const float scale = m_view ? m_view->contentScaleFactor() : 1;
    // The result is used as a divisor, so a zero or negative scale falls back to 1.
    return scale > 0 ? scale : 1;
}

// Reached from the view's sink and from syncTextInput. A null frame with on set starts text input
// and leaves the rectangle as it was.
void SDLEventPump::setTextInput(bool on, const CCRect* frame)
{
    // Every pump comes here: the input method hears of the rectangle only when it is new.
    if (on && frame && (!m_textInput || !frame->equals(m_textInputRect))) {
        m_textInputRect = *frame;
        setTextInputRect(*frame, pixelsPerPoint());
    }
    // SDL is told only of a change of state, and on a start the rectangle has already been set
    // above.
    if (on != m_textInput) {
        m_textInput = on;
        if (on) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

bool SDLEventPump::pumpEvents()
{
    syncTextInput();
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) {
        // A quit does not stop the drain: the events queued behind it are still handled, and only
        // the result remembers it.
        if (!handleEvent(event)) {
            running = false;
        }
    }
    noteReleaseElsewhere();
    return running;
}

void SDLEventPump::setLeftButtonQuery(std::function<bool()> held)
{
    m_leftButtonHeld =
        held ? std::move(held) : [] { return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; };
}

void SDLEventPump::noteReleaseElsewhere()
{
    // The button is queried only while a cancelled press is unresolved; a button still held leaves
    // the question to a later pump.
    if (!m_releaseLost || m_releasedElsewhere || m_leftButtonHeld()) {
        return;
    }
    // The server answers the query after the events it sent before: a release of the game's
    // window that came first is in the queue now, and is the cancelled press's own.
    SDL_PumpEvents();
    SDL_Event pending;
    // Peeking leaves the release in the queue, where the next pump's handleEvent finds it with
    // m_releasedElsewhere still false and so begins no touch.
    if (SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0) {
        return;
    }
    m_releasedElsewhere = true;
}

void SDLEventPump::syncTextInput()
{
    HostTextField* field = m_view ? m_view->firstResponderTextField() : nullptr;
    CCRect frame = field ? field->frame() : CCRect();
    setTextInput(HostTextInput::hasKeyboard(m_view), field ? &frame : nullptr);
}

bool SDLEventPump::fromOtherWindow(unsigned int windowId) const
{
    // Both ids must be known to differ: with game window 1, an event of window 2 is foreign, while
    // one with id 0 is not.
    return windowId != 0 && m_windowId != 0 && windowId != m_windowId;
}

void SDLEventPump::cancelMouseTouch()
{
    if (m_mouseDown && m_view)
    {
        // The flags change before the view is called, so a touch handler that comes back into the
        // pump finds no touch down.
        m_mouseDown = false;
        m_releaseLost = true;
        m_releasedElsewhere = false;
        m_view->touchesCancelled({{kMouseTouchId, m_mouseAt.x, m_mouseAt.y}});
    }
}

bool SDLEventPump::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        // Stricter than fromOtherWindow: once the game's window is known, an event with window id
        // 0 is skipped too.
        if (m_windowId != 0 && event.window.windowID != m_windowId)
        {
            break;  // a dialog's window: its hide is not the game's
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // With a second window open (a dialog) no quit follows the game window's close.
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            cancelMouseTouch();
            // A minimise and a hide may both arrive for one departure; the flag lets the first
            // through and keeps the two life-cycle calls alternating.
            if (!m_inBackground) {
                m_inBackground = true;
                call(m_lifecycle.didEnterBackground);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (m_inBackground) {
                m_inBackground = false;
                call(m_lifecycle.willEnterForeground);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (m_view && event.window.data1 > 0 && event.window.data2 > 0) {
                // Starting from the current frame keeps its origin. A window of 1280 x 720 pixels
                // at scale 2 gives a view of 640 x 360 points.
                CCRect frame = m_view->frame();
                const float scale = pixelsPerPoint();
                frame.size = CCSize(static_cast<float>(event.window.data1) / scale,
                                    static_cast<float>(event.window.data2) / scale);
                m_view->setFrame(frame);
                m_view->layoutSubviews();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // SDL's motion and button events begin with the same fields, the device id among them, so
        // this read holds for motion as well.
        if (!m_view || event.button.which == SDL_TOUCH_MOUSEID) {
            break;  // touches arrive as finger events
        }
        if (fromOtherWindow(event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID))
        {
            break;
        }
        // The window's pixels to the view's points.
        const float scale = pixelsPerPoint();
        if (event.type == SDL_MOUSEMOTION) {
            // Motion with no button down is no touch. The position is kept because a later cancel
            // has no event of its own to take one from.
            if (m_mouseDown) {
                m_mouseAt =
                    CCPoint(static_cast<float>(event.motion.x) / scale, static_cast<float>(event.motion.y) / scale);
                m_view->touchesMoved({{kMouseTouchId, m_mouseAt.x, m_mouseAt.y}});
            }
            break;
        }
        if (event.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        std::vector<EAGLTouch> touch{{kMouseTouchId, static_cast<float>(event.button.x) / scale,
                                      static_cast<float>(event.button.y) / scale}};
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // Must come before the two resets: it ends a touch still down, so the view never gets
            // two begins for one id, but it also sets m_releaseLost, which this new press makes
            // void.
            cancelMouseTouch();
            m_releaseLost = false;
            m_releasedElsewhere = false;
            m_mouseDown = true;
            m_mouseAt = CCPoint(touch[0].x, touch[0].y);
            m_view->touchesBegan(touch);
        } else if (m_mouseDown) {
            m_mouseDown = false;
            m_view->touchesEnded(touch);
        }
        else if (m_releaseLost)
        {
            // Released over another client, the button is still held for SDL, which took this
            // click's press for it: the click is a touch of its own. Otherwise this is the
            // cancelled press's own release, heard after all, which begins nothing.
            m_releaseLost = false;
            if (m_releasedElsewhere)
            {
                m_releasedElsewhere = false;
                // The press was never heard, so both phases are given at the release's position.
                m_view->touchesBegan(touch);
                m_view->touchesEnded(touch);
            }
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (!m_view || fromOtherWindow(event.tfinger.windowID))
        {
            break;
        }
        // SDL gives finger positions as fractions of the window, so no pixel scale applies: 0.5 on
        // a view 640 points wide is 320.
        const CCSize& size = m_view->frame().size;
        std::vector<EAGLTouch> touch{{static_cast<long long>(event.tfinger.fingerId),
                                      event.tfinger.x * size.width, event.tfinger.y * size.height}};
        if (event.type == SDL_FINGERDOWN) {
            m_view->touchesBegan(touch);
        } else if (event.type == SDL_FINGERUP) {
            m_view->touchesEnded(touch);
        } else {
            m_view->touchesMoved(touch);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (!fromOtherWindow(event.text.windowID))
        {
            HostTextInput::typeText(m_view, event.text.text);
        }
        break;
    case SDL_TEXTEDITING:
        if (!fromOtherWindow(event.edit.windowID))
        {
            HostTextInput::preedit(m_view, event.edit.text);
        }
        break;
    case SDL_KEYDOWN:
        if (fromOtherWindow(event.key.windowID))
        {
            break;
        }
        // While a field has the keyboard, keys go to it alone, so Escape does not also act as the
        // back key. Backspace and Return act on key repeat; Escape needs a fresh press.
        if (HostTextInput::hasKeyboard(m_view)) {
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_BACKSPACE) {
                HostTextInput::backspace(m_view);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                HostTextInput::pressReturn(m_view);
            } else if (key == SDLK_ESCAPE && !event.key.repeat) {
                HostTextInput::escape(m_view);
            }
        } else if (m_view && !event.key.repeat) {
            // The phone's device keys: Escape is back, the Menu key (or F1) is menu.
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                m_view->deviceKeyPressed(EAGLDeviceKey::Back);
            } else if (key == SDLK_MENU || key == SDLK_APPLICATION || key == SDLK_F1) {
                m_view->deviceKeyPressed(EAGLDeviceKey::Menu);
            }
        }
        break;
    default:
        break;
    }
    // Ignored events and those of other windows end here too, so they keep the game running.
    return true;
}

NS_CC_END
