#ifndef LANTERN_PLATFORM_LINUX_VIEW_EAGLVIEW_H
#define LANTERN_PLATFORM_LINUX_VIEW_EAGLVIEW_H

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "platform/linux/view/CCES2Renderer.h"
#include "text_input_node/CCIMEDelegate.h"

NS_CC_BEGIN

extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

enum class EAGLTouchPhase { Began, Moved, Ended, Cancelled };

/** One touch as the host reports it: a stable id and a position in the view, in points,
 *  origin top-left. */
struct EAGLTouch
{
    long long id;
    float x;
    float y;
};

/** Keyboard notification names the view observes. */
enum class EAGLKeyboardEvent { WillShow, DidShow, WillHide, DidHide };

/** The keys a phone has beside its screen. */
enum class EAGLDeviceKey { Back, Menu };

/** The GL surface view: creates the renderer over a host GL surface, presents frames, turns
 *  host touches into the arrays the view protocol takes and is the keyboard client. */
class HostTextField;

class EAGLView
{
public:
    /** Where the view's input goes; the engine-side view and the IME dispatcher fill it. */
    struct Sink
    {
        std::function<void(EAGLTouchPhase, int, int*, float*, float*)> touches;
        std::function<void(const char*, int)> insertText;
        std::function<void()> deleteBackward;
        std::function<void(EAGLKeyboardEvent, const CCIMEKeyboardNotificationInfo&)> keyboard;
        /** Viewport y (pixels) and the view protocol's scales, for keyboard frames. */
        std::function<void(float& viewportY, float& scaleX, float& scaleY)> viewMetrics;
        /** Draws one frame at once, after a layout. */
        std::function<void()> drawScene;
        /** A device key: the back key or the menu key. */
        std::function<void(EAGLDeviceKey)> deviceKey;
        /** A text field took the keyboard (its frame, view points) or gave it back. */
        std::function<void(bool on, const CCRect& frame)> textInput;
    };

    /** A view of frame (points) over surface, which it takes over; null when the renderer
     *  cannot be created ("OpenGL ES 2.O is required."). */
    static EAGLView* viewWithFrame(const CCRect& frame, GLSurface* surface, const char* pixelFormat,
                                   unsigned int depthFormat, bool preserveBackbuffer, bool multiSampling,
                                   unsigned int numberOfSamples);
    static EAGLView* sharedEGLView();
    ~EAGLView();

    static unsigned int convertPixelFormat(const std::string& format);
    /** Hands a keyboard notice to the IME dispatcher, which tells every delegate. */
    static void dispatchKeyboardToIME(EAGLKeyboardEvent event, const CCIMEKeyboardNotificationInfo& info);

    int getWidth() const;
    int getHeight() const;
    CCSize surfaceSize() const { return m_size; }
    const CCRect& frame() const { return m_frame; }
    void setFrame(const CCRect& frame) { m_frame = frame; }
    const CCRect& originalRect() const { return m_originalRect; }
    float contentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float scale);
    const std::string& pixelFormat() const { return m_pixelFormat; }
    unsigned int depthFormat() const { return m_depthFormat; }
    bool multiSampling() const { return m_multiSampling; }
    void setMultiSampling(bool on) { m_multiSampling = on; }
    CCES2Renderer* renderer() const { return m_renderer; }
    GLSurface* context() const { return m_renderer ? m_renderer->context() : nullptr; }
    bool makeContextCurrent();

    CCPoint convertPointFromViewToSurface(const CCPoint& point) const;
    CCRect convertRectFromViewToSurface(const CCRect& rect) const;

    /** Resizes the renderer to the frame, reads the backing size, draws one frame. */
    void layoutSubviews();
    /** Asks for a layout of the shared view on the next turn of the main loop, once however
     *  often it is asked before then. */
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void swapBuffers();

    void touchesBegan(const std::vector<EAGLTouch>& touches);
    void touchesMoved(const std::vector<EAGLTouch>& touches);
    void touchesEnded(const std::vector<EAGLTouch>& touches);
    void touchesCancelled(const std::vector<EAGLTouch>& touches);

    Sink& sink() { return m_sink; }

    /** The desktop's stand-ins for the device keys (Escape, Menu) arrive here. */
    void deviceKeyPressed(EAGLDeviceKey key);

    // Keyboard and text input.
    bool canBecomeFirstResponder();
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }
    void insertText(const std::string& text);
    void deleteBackward();
    void setMarkedText(const std::string& text);
    void unmarkText();
    bool hasMarkedText() const { return m_hasMarkedText; }
    bool hasText() const { return false; }
    /** Subscribes to the keyboard notifications, once. */
    void didMoveToWindow();
    bool isSubscribedToKeyboard() const { return m_keyboardSubscribed; }
    /** A keyboard notification: frames in view points and the animation duration. */
    void onUIKeyboardNotification(EAGLKeyboardEvent event, const CCRect& begin, const CCRect& end, float duration);
    bool isKeyboardShown() const { return m_isKeyboardShown; }
    const CCRect& caretRect() const { return m_caretRect; }
    /** Moves the view out of the keyboard's way by distance design points (0: back at rest). */
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    /** Posts the held keyboard-show notification again. */
    void doAnimationWhenAnotherEditBeClicked();
    void handleTouchesAfterKeyboardShow();

    // Text fields over the view, in the order added.
    void addSubview(HostTextField* field);
    /** Called by the field as it leaves. */
    void removeSubview(HostTextField* field);
    const std::vector<HostTextField*>& subviews() const { return m_subviews; }
    /** The field that has the keyboard, or null. */
    HostTextField* firstResponderTextField() const { return m_responderField; }
    /** A field asks for the keyboard: the current holder resigns, the keyboard stays up.
     *  False when the holder refuses. */
    bool textFieldWillBecomeFirstResponder(HostTextField* field);
    void textFieldDidBecomeFirstResponder(HostTextField* field);
    void textFieldDidResignFirstResponder(HostTextField* field);

    /** The keyboard's rectangle in view points while shown: "keyboard.frame" setting
     *  "x,y,w,h", default full width x 216 at the bottom. */
    CCRect simulatedKeyboardFrame() const;

private:
    EAGLView() = default;
    bool setupSurface(GLSurface* surface);
    void handleTouches(EAGLTouchPhase phase, const std::vector<EAGLTouch>& touches);
    void postKeyboard(bool show);

    CCES2Renderer* m_renderer = nullptr;  // owning
    std::string m_pixelFormat;
    unsigned int m_depthFormat = 0;
    bool m_preserveBackbuffer = false;
    CCSize m_size;
    unsigned int m_requestedSamples = 0;
    bool m_multiSampling = false;
    CCRect m_frame;
    float m_contentScaleFactor = 1;
    bool m_needsLayout = false;

    bool m_isUseUITextField = true;
    bool m_firstResponder = false;
    bool m_hasMarkedText = false;
    std::string m_markedText;
    CCRect m_caretRect;
    CCRect m_originalRect;
    bool m_hasShowNotification = false;
    CCRect m_showBegin;
    CCRect m_showEnd;
    float m_showDuration = 0;
    bool m_isKeyboardShown = false;
    bool m_keyboardSubscribed = false;
    std::vector<HostTextField*> m_subviews;
    HostTextField* m_responderField = nullptr;
    /** Set while the keyboard passes from one holder to the next: no hide, no show. */
    bool m_passingKeyboard = false;
    Sink m_sink;
};

NS_CC_END

#endif
