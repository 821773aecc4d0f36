/*
 * Stands between the Linux host and the engine: host events come in as method calls and leave
 * through the callbacks in m_sink. Drawing starts from a queued layout that sizes the renderer and
 * then asks the sink for a scene. Keyboard focus belongs to the view itself or to one text field,
 * and gaining or losing it posts show or hide notifications, which are converted to the engine's
 * coordinates on the way. The last notification of each pair sets m_isKeyboardShown, which in turn
 * holds back touches. No keyboard notification is posted before didMoveToWindow.
 */
#include "platform/linux/view/EAGLView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/CCCommon.h"
#include "platform/linux/HostDevice.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/view/HostTextField.h"
#include "text_input_node/CCIMEDispatcher.h"

NS_CC_BEGIN

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
// convertPixelFormat compares against this exact text, so the two must change together.
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// The view built last with success; its destructor clears this only if no later view has replaced
// it.
EAGLView* s_view = nullptr;
const int kMaxTouchesPerEvent = 10;
const float kSmallSystemFontSize = 12;

// Picks the orientation used to convert keyboard frames and to shift the view, so the rotated
// cases below apply only to system versions under 8.
host::HostDevice::Orientation fixedOrientation()
{
    // From system version 8 on, keyboard frames are always reported in portrait.
    if (std::atof(host::HostDevice::systemVersion().c_str()) >= 8.0) {
        return host::HostDevice::Orientation::Portrait;
    }
    return host::HostDevice::statusBarOrientation();
}

void swapSize(CCRect& r)
{
    std::swap(r.size.width, r.size.height);
}

}  // namespace

EAGLView* EAGLView::viewWithFrame(const CCRect& frame, GLSurface* surface, const char* pixelFormat,
                                  unsigned int depthFormat, bool preserveBackbuffer, bool multiSampling,
                                  unsigned int numberOfSamples)
{
    EAGLView* view = new EAGLView();
    view->m_frame = frame;
    view->m_isUseUITextField = true;
    view->m_pixelFormat = pixelFormat ? pixelFormat : kEAGLColorFormatRGB565;
    view->m_depthFormat = depthFormat;
    view->m_preserveBackbuffer = preserveBackbuffer;
    view->m_multiSampling = multiSampling;
    view->m_requestedSamples = numberOfSamples;
    // Runs before s_view is assigned, so a failed build leaves the earlier shared view in place.
    if (!view->setupSurface(surface)) {
        delete view;
        return nullptr;
    }
    s_view = view;
    view->m_originalRect = frame;
    // Frame sizes are in points; this factor turns them into pixels, 320 points at factor 2 being
    // 640.
    view->m_contentScaleFactor = host::HostDevice::screenScale();
    return view;
}

EAGLView* EAGLView::sharedEGLView()
{
    return s_view;
}

EAGLView::~EAGLView()
{
    std::vector<HostTextField*> fields;
    // The list is emptied first, so a field that calls removeSubview while detaching cannot
    // disturb the loop. Fields are detached here, not deleted.
    fields.swap(m_subviews);
    for (HostTextField* field : fields) {
        field->detachFromView();
    }
    m_responderField = nullptr;
    // Posts the keyboard's hide while the view is still whole, before the subscription and the
    // renderer go.
    if (m_firstResponder) {
        resignFirstResponder();
    }
    m_keyboardSubscribed = false;
    delete m_renderer;
    if (s_view == this) {
        s_view = nullptr;
    }
}

bool EAGLView::setupSurface(GLSurface* surface)
{
    m_renderer = CCES2Renderer::create(surface, m_depthFormat, convertPixelFormat(m_pixelFormat),
                                       m_multiSampling, m_requestedSamples);
    if (!m_renderer) {
        CCAssert(false, "OpenGL ES 2.O is required.");
        return false;
    }
    checkViewGLError("setupSurfaceWithSharegroup", 0);
    return true;
}

unsigned int EAGLView::convertPixelFormat(const std::string& format)
{
    // Any text other than the 565 one, an unknown name included, selects RGBA8.
    return format == "EAGLColorFormat565" ? GL_RGB565 : GL_RGBA8_OES;
}

void EAGLView::dispatchKeyboardToIME(EAGLKeyboardEvent event, const CCIMEKeyboardNotificationInfo& info)
{
    // The dispatcher gets a local copy, so a change made by a listener does not reach the caller's
    // info.
    CCIMEKeyboardNotificationInfo copy = info;
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    switch (event) {
    case EAGLKeyboardEvent::WillShow: ime->dispatchKeyboardWillShow(copy); break;
    case EAGLKeyboardEvent::DidShow: ime->dispatchKeyboardDidShow(copy); break;
    case EAGLKeyboardEvent::WillHide: ime->dispatchKeyboardWillHide(copy); break;
    case EAGLKeyboardEvent::DidHide: ime->dispatchKeyboardDidHide(copy); break;
    }
}

int EAGLView::getWidth() const
{
    // The product is cut, not rounded: 100.5 points at factor 1.5 give 150 pixels.
    return static_cast<int>(m_frame.size.width * m_contentScaleFactor);
}

int EAGLView::getHeight() const
{
    return static_cast<int>(m_frame.size.height * m_contentScaleFactor);
}

void EAGLView::setContentScaleFactor(float scale)
{
    m_contentScaleFactor = scale;
}

bool EAGLView::makeContextCurrent()
{
    GLSurface* surface = context();
    return surface && (GLSurface::current() == surface || surface->makeCurrent());
}

CCPoint EAGLView::convertPointFromViewToSurface(const CCPoint& point) const
{
    // Scales the position within the frame to the backing size that layoutSubviews stored. With a
    // 320x480 frame at the origin and a 640x960 surface, (160, 120) becomes (320, 240).
    // Subtracting the origin keeps this right while the frame is shifted for the keyboard.
    return CCPoint((point.x - m_frame.origin.x) / m_frame.size.width * m_size.width,
                   (point.y - m_frame.origin.y) / m_frame.size.height * m_size.height);
}

CCRect EAGLView::convertRectFromViewToSurface(const CCRect& rect) const
{
    CCPoint origin = convertPointFromViewToSurface(rect.origin);
    return CCRect(origin.x, origin.y, rect.size.width / m_frame.size.width * m_size.width,
                  rect.size.height / m_frame.size.height * m_size.height);
}

void EAGLView::setNeedsLayout()
{
    // Several requests before the main loop runs share one layout.
    if (m_needsLayout) {
        return;
    }
    m_needsLayout = true;
    host::HostMainLoop::shared().post([] {
        // Looks the view up when the task runs instead of capturing this, so a view destroyed
        // meanwhile is not touched. The flag is tested again because a direct layoutSubviews may
        // already have done the work.
        EAGLView* view = sharedEGLView();
        if (view && view->m_needsLayout) {
            view->layoutSubviews();
        }
    });
}

void EAGLView::layoutSubviews()
{
    // Cleared before drawing, so a layout requested from within drawScene is queued and not lost.
    m_needsLayout = false;
    m_renderer->resizeFromLayer(getWidth(), getHeight());
    // The size comes from the renderer, not from the request, because a window keeps its drawable
    // size.
    m_size = m_renderer->backingSize();
    if (m_sink.drawScene) {
        m_sink.drawScene();
    }
}

void EAGLView::swapBuffers()
{
    m_renderer->context()->swapBuffers();
    checkViewGLError("swapBuffers", 0);
}

void EAGLView::handleTouches(EAGLTouchPhase phase, const std::vector<EAGLTouch>& touches)
{
    int ids[kMaxTouchesPerEvent] = {0};
    float xs[kMaxTouchesPerEvent] = {0};
    float ys[kMaxTouchesPerEvent] = {0};
    int count = 0;
    for (const EAGLTouch& touch : touches) {
        // The arrays hold ten touches; further ones in the same event are dropped.
        if (count == kMaxTouchesPerEvent) {
            break;
        }
        // Keeps the low 32 bits of the id, so 0x100000005 is passed on as 5. Touches whose ids
        // differ only above those bits would look the same to the sink.
        ids[count] = static_cast<int>(static_cast<unsigned long long>(touch.id) & 0xFFFFFFFFu);
        xs[count] = touch.x * m_contentScaleFactor;
        ys[count] = touch.y * m_contentScaleFactor;
        ++count;
    }
    if (m_sink.touches) {
        m_sink.touches(phase, count, ids, xs, ys);
    }
}

void EAGLView::touchesBegan(const std::vector<EAGLTouch>& touches)
{
    if (m_isKeyboardShown) {
        handleTouchesAfterKeyboardShow();
        // A press that ended a field's editing, and with it the keyboard, goes on to the game:
        // a press on another edit box begins that one. The view's own keyboard keeps it.
        if (m_isKeyboardShown)
        {
            return;
        }
    }
    handleTouches(EAGLTouchPhase::Began, touches);
}

void EAGLView::touchesMoved(const std::vector<EAGLTouch>& touches)
{
    // Moves are held back while the keyboard is up, but ends and cancels below always pass, so a
    // touch that began before the keyboard rose still gets its finish.
    if (m_isKeyboardShown) {
        return;
    }
    handleTouches(EAGLTouchPhase::Moved, touches);
}

void EAGLView::touchesEnded(const std::vector<EAGLTouch>& touches)
{
    handleTouches(EAGLTouchPhase::Ended, touches);
}

void EAGLView::touchesCancelled(const std::vector<EAGLTouch>& touches)
{
    handleTouches(EAGLTouchPhase::Cancelled, touches);
}

bool EAGLView::canBecomeFirstResponder()
{
    // Asking also discards any unfinished composition, so this is more than a query.
    m_hasMarkedText = false;
    m_markedText.clear();
    return !m_isUseUITextField;
}

// Takes the keyboard for the view itself. If a field holds it, m_passingKeyboard mutes the hide
// that field's resignation would post, and no new show is posted, so the keyboard stays up
// throughout. A field that refuses to resign makes this return false. Calling it while already
// first responder posts nothing.
bool EAGLView::becomeFirstResponder()
{
    m_isUseUITextField = false;
    if (!canBecomeFirstResponder()) {
        return false;
    }
    bool passed = false;
    if (m_responderField) {
        m_passingKeyboard = true;
        passed = m_responderField->resignFirstResponder();
        m_passingKeyboard = false;
        if (!passed) {
            return false;
        }
    }
    if (!m_firstResponder) {
        m_firstResponder = true;
        if (!passed) {
            postKeyboard(true);
        }
    }
    return true;
}

// Gives the keyboard up and turns field input back on. During a handover to a field the hide is
// left out.
bool EAGLView::resignFirstResponder()
{
    m_isUseUITextField = true;
    if (m_firstResponder) {
        m_firstResponder = false;
        if (!m_passingKeyboard) {
            postKeyboard(false);
        }
    }
    return true;
}

void EAGLView::addSubview(HostTextField* field)
{
    if (!field || field->superview() == this) {
        return;
    }
    // Leaves the old parent first, so a field is never listed by two views.
    field->removeFromSuperview();
    m_subviews.push_back(field);
    field->setSuperview(this);
}

void EAGLView::removeSubview(HostTextField* field)
{
    for (auto it = m_subviews.begin(); it != m_subviews.end(); ++it) {
        if (*it == field) {
            m_subviews.erase(it);
            break;
        }
    }
    if (field->superview() == this) {
        field->setSuperview(nullptr);
    }
    // Removing the field that holds the keyboard counts as resigning, so the keyboard is hidden
    // with it.
    if (m_responderField == field) {
        textFieldDidResignFirstResponder(field);
    }
}

// Clears the way for field: another editing field resigns first, then the view. If that field
// refuses, the view's state is left alone and false is returned. Both steps run under
// m_passingKeyboard, so neither posts a hide.
bool EAGLView::textFieldWillBecomeFirstResponder(HostTextField* field)
{
    bool ok = true;
    m_passingKeyboard = true;
    if (m_responderField && m_responderField != field) {
        ok = m_responderField->resignFirstResponder();
    }
    if (ok && m_firstResponder) {
        resignFirstResponder();
        // The keyboard the view had stays up for the field.
    }
    m_passingKeyboard = false;
    return ok;
}

void EAGLView::textFieldDidBecomeFirstResponder(HostTextField* field)
{
    m_responderField = field;
    // After a handover the keyboard is still up, and only the text input callback below is sent.
    if (!m_isKeyboardShown) {
        postKeyboard(true);
    }
    // Showing the keyboard runs sink callbacks that may move the focus, so the field is checked
    // again.
    if (m_sink.textInput && m_responderField == field) {
        m_sink.textInput(true, field->frame());
    }
}

void EAGLView::textFieldDidResignFirstResponder(HostTextField* field)
{
    // A late or repeated resignation from a field without the keyboard is ignored.
    if (m_responderField != field) {
        return;
    }
    m_responderField = nullptr;
    // In a handover the next holder keeps the keyboard, so neither a hide nor an end of text input
    // is sent.
    if (m_passingKeyboard) {
        return;
    }
    postKeyboard(false);
    if (m_sink.textInput) {
        m_sink.textInput(false, field->frame());
    }
}

void EAGLView::insertText(const std::string& text)
{
    m_hasMarkedText = false;
    m_markedText.clear();
    if (m_sink.insertText) {
        // The length is in bytes: a single é in UTF-8 counts as 2.
        m_sink.insertText(text.c_str(), static_cast<int>(text.size()));
    }
}

void EAGLView::deviceKeyPressed(EAGLDeviceKey key)
{
    if (m_sink.deviceKey) {
        m_sink.deviceKey(key);
    }
}

void EAGLView::deleteBackward()
{
    m_hasMarkedText = false;
    m_markedText.clear();
    if (m_sink.deleteBackward) {
        m_sink.deleteBackward();
    }
}

void EAGLView::setMarkedText(const std::string& text)
{
    CCLogDebug("setMarkedText");
    // Composed text stays here and reaches the sink only when unmarkText commits it.
    m_markedText = text;
    m_hasMarkedText = true;
}

void EAGLView::unmarkText()
{
    CCLogDebug("unmarkText");
    if (!m_hasMarkedText) {
        return;
    }
    std::string text;
    // Moved out first because insertText clears m_markedText before it uses its argument; passing
    // the member itself would deliver an empty string.
    text.swap(m_markedText);
    insertText(text);
}

void EAGLView::didMoveToWindow()
{
    m_keyboardSubscribed = true;
}

// Returns the keyboard's frame in points with y measured from the top. The setting needs four
// numbers, such as 0,300,320,180; with fewer, or with a negative size, a full-width strip 216 high
// at the bottom is used, at y = 264 for a 480-high frame.
CCRect EAGLView::simulatedKeyboardFrame() const
{
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    std::string text = host::HostSettings::shared().getString("keyboard.frame");
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4 && w >= 0 && h >= 0) {
        return CCRect(x, y, w, h);
    }
    float height = 216;
    return CCRect(0, m_frame.size.height - height, m_frame.size.width, height);
}

void EAGLView::postKeyboard(bool show)
{
    if (!m_keyboardSubscribed) {
        return;
    }
    float duration = static_cast<float>(host::HostSettings::shared().getNumber("keyboard.duration", 0.25));
    CCRect shown = simulatedKeyboardFrame();
    // The hidden frame is the shown one moved down until its top meets the view's bottom edge.
    CCRect hidden(shown.origin.x, m_frame.size.height, shown.size.width, shown.size.height);
    // Both notifications go out at once; duration is only passed along, not waited for.
    if (show) {
        onUIKeyboardNotification(EAGLKeyboardEvent::WillShow, hidden, shown, duration);
        onUIKeyboardNotification(EAGLKeyboardEvent::DidShow, hidden, shown, duration);
    } else {
        onUIKeyboardNotification(EAGLKeyboardEvent::WillHide, shown, hidden, duration);
        onUIKeyboardNotification(EAGLKeyboardEvent::DidHide, shown, hidden, duration);
    }
}

// Turns keyboard frames from view points into the engine's coordinates in order: orientation,
// points to pixels, viewport offset, then view scale. Afterwards it updates the keyboard state and
// tells the sink.
void EAGLView::onUIKeyboardNotification(EAGLKeyboardEvent event, const CCRect& beginIn, const CCRect& endIn,
                                        float duration)
{
    CCRect begin = beginIn;
    CCRect end = endIn;
    float w = m_frame.size.width;
    float h = m_frame.size.height;
    switch (fixedOrientation()) {
    case host::HostDevice::Orientation::Portrait:
        // Flips y to count from the bottom. In a 480-high view a shown frame at y = 264, 216 high,
        // gives 0, and the hidden one at 480 gives -216.
        begin.origin.y = h - begin.origin.y - begin.size.height;
        end.origin.y = h - end.origin.y - end.size.height;
        break;
    case host::HostDevice::Orientation::PortraitUpsideDown:
        begin.origin.x = w - (begin.origin.x + begin.size.width);
        end.origin.x = w - (end.origin.x + end.size.width);
        break;
    case host::HostDevice::Orientation::LandscapeRight:
        swapSize(begin);
        swapSize(end);
        std::swap(w, h);
        std::swap(begin.origin.x, begin.origin.y);
        std::swap(end.origin.x, end.origin.y);
        break;
    // Axes are swapped and y is flipped, with h now holding the frame's width. In a 320x480 view,
    // (0, 0) sized 162x480 becomes (0, 158) sized 480x162. The old x is saved first because the
    // swap overwrites it.
    case host::HostDevice::Orientation::LandscapeLeft: {
        swapSize(begin);
        swapSize(end);
        std::swap(w, h);
        float bx = begin.origin.x;
        begin.origin.x = begin.origin.y;
        begin.origin.y = h - bx - begin.size.height;
        float ex = end.origin.x;
        end.origin.x = end.origin.y;
        end.origin.y = h - ex - end.size.height;
        break;
    }
    }
    float s = m_contentScaleFactor;
    begin = CCRect(begin.origin.x * s, begin.origin.y * s, begin.size.width * s, begin.size.height * s);
    end = CCRect(end.origin.x * s, end.origin.y * s, end.size.width * s, end.size.height * s);

    float offset = 0;
    float scaleX = 1;
    float scaleY = 1;
    if (m_sink.viewMetrics) {
        m_sink.viewMetrics(offset, scaleX, scaleY);
    }
    CCLogDebug("offestY = %f", offset);
    if (offset < 0) {
        begin.origin.y += offset;
        begin.size.height -= offset;
        end.size.height -= offset;
    }
    // A zero scale skips the division and leaves the rectangles in pixels.
    if (scaleX != 0 && scaleY != 0) {
        begin = CCRect(begin.origin.x / scaleX, begin.origin.y / scaleY, begin.size.width / scaleX,
                       begin.size.height / scaleY);
        end = CCRect(end.origin.x / scaleX, end.origin.y / scaleY, end.size.width / scaleX, end.size.height / scaleY);
    }
    CCIMEKeyboardNotificationInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = duration;

    switch (event) {
    case EAGLKeyboardEvent::WillShow:
        m_hasShowNotification = true;
        // The unconverted frames are kept, so a replay goes through the whole conversion again
        // with the scale and offset of that moment.
        m_showBegin = beginIn;
        m_showEnd = endIn;
        m_showDuration = duration;
        break;
    case EAGLKeyboardEvent::DidShow:
        m_caretRect = CCRect(end.origin.x, h - (end.origin.y + end.size.height + kSmallSystemFontSize),
                             end.size.width, 0);
        break;
    case EAGLKeyboardEvent::DidHide:
        m_caretRect = CCRect();
        break;
    case EAGLKeyboardEvent::WillHide:
        break;
    }
    if (m_sink.keyboard) {
        m_sink.keyboard(event, info);
    }
    // Changes only after the sink has been told, so a callback during DidShow still finds touches
    // handled as before the keyboard came up.
    if (event == EAGLKeyboardEvent::DidShow) {
        m_isKeyboardShown = true;
    } else if (event == EAGLKeyboardEvent::DidHide) {
        m_isKeyboardShown = false;
    }
}

// Shifts the view to keep the edited text visible. A distance of 100 at scaleY 1.5 and content
// scale 2 moves it 75 points; negative distances count as 0.
void EAGLView::doAnimationWhenKeyboardMoveWithDuration(float /*duration*/, float distance)
{
    float d = distance < 0 ? 0 : distance;
    float viewportY = 0;
    float scaleX = 1;
    float scaleY = 1;
    if (m_sink.viewMetrics) {
        m_sink.viewMetrics(viewportY, scaleX, scaleY);
    }
    d *= scaleY;
    if (m_contentScaleFactor != 0) {
        d /= m_contentScaleFactor;
    }
    // Starts from the original frame, so repeated calls do not add up and a distance of 0 puts the
    // view back.
    CCRect frame = m_originalRect;
    switch (fixedOrientation()) {
    case host::HostDevice::Orientation::Portrait:
        frame.origin.y -= d;
        break;
    case host::HostDevice::Orientation::PortraitUpsideDown:
        frame.origin.y += d;
        break;
    case host::HostDevice::Orientation::LandscapeRight:
        frame.origin.x += d;
        break;
    case host::HostDevice::Orientation::LandscapeLeft:
        frame.origin.x -= d;
        break;
    }
    m_frame = frame;
}

void EAGLView::doAnimationWhenAnotherEditBeClicked()
{
    // Replays the last WillShow for a newly chosen edit box; without an earlier show there is
    // nothing to replay. No DidShow follows, so m_isKeyboardShown stays as it is.
    if (m_hasShowNotification) {
        onUIKeyboardNotification(EAGLKeyboardEvent::WillShow, m_showBegin, m_showEnd, m_showDuration);
    }
}

void EAGLView::handleTouchesAfterKeyboardShow()
{
    for (HostTextField* field : m_subviews) {
        if (std::strcmp(field->className(), "CustomUITextField") == 0 && field->isFirstResponder()) {
            field->resignFirstResponder();
            // Leaves the loop at once, since resigning may run callbacks that change m_subviews.
            break;
        }
    }
}

NS_CC_END
