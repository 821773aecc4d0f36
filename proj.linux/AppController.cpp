/*
 * Brings the player up and down around the engine. didFinishLaunching() makes a GL surface, wraps
 * it in a view, routes the view's input to the engine, sets up the main loop and then runs the
 * application. From then on the loop's event pump drives syncKeyboard() and, with a window, the
 * SDL events, whose minimise and restore end in the background and foreground methods.
 * m_inBackground links those methods to endRunningGame(), which must not enter the background
 * twice.
 */
#include "proj.linux/AppController.h"

#include <SDL.h>

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCApplication.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostAlerts.h"
#include "platform/linux/HostApplicationNotifications.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostDevice.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostNotificationCenter.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/HostStoreKit.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/gl/SDLGLSurface.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/SDLAlertDialog.h"
#include "sources/LocalNotification.h"
#include "sources/PushBridge.h"
#include "sources/Tessaly.h"
#include "text_input_node/CCIMEDispatcher.h"

USING_NS_CC;

namespace {

// The window title; the game folder's name when unset.
const char* const kWindowTitleKey = "window.title";

}  // namespace

AppController::~AppController()
{
    // The store kit was given the address of m_account, so it is reset while that member still
    // exists.
    HostStoreKit::shared().reset();
    host::HostAlerts::shared().setPresenter(nullptr);
    // The pump was built on the view, so it goes before the view controller, and SDL's video is
    // shut down after both.
    m_pump.reset();
    m_viewController.reset();
    if (!m_options.headless && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool AppController::didFinishLaunching()
{
    GLSurface* surface = nullptr;
    if (m_options.headless) {
        surface = HeadlessGLSurface::create(m_options.width, m_options.height);
    } else {
        // Stops SDL from making mouse events out of touches, which would report one finger twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        std::string title = host::HostSettings::shared().getString(kWindowTitleKey);
        if (title.empty()) {
            std::string folder = host::HostSettings::shared().getString(host::HostPaths::kResourceRootKey);
            while (folder.size() > 1 && folder.back() == '/') {
                folder.pop_back();
            }
            // For "/games/demo/" the loop drops the last slash and this yields "demo". Without any
            // slash, npos + 1 wraps to 0 and the whole text is kept; "/" alone gives an empty
            // title, replaced by "lantern" below.
            title = folder.substr(folder.find_last_of('/') + 1);
        }
        // The drawable has the frame's points times the device scale, as the headless surface.
        const float scale = host::HostDevice::screenScale();
        // The options are in points: 320x480 at a scale of 2 asks for 640x960.
        surface = SDLGLSurface::create(title.empty() ? "lantern" : title,
                                       static_cast<int>(static_cast<float>(m_options.width) * scale),
                                       static_cast<int>(static_cast<float>(m_options.height) * scale));
    }
    if (!surface) {
        return false;
    }
    CCRect bounds(0, 0, static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    EAGLView* view = EAGLView::viewWithFrame(bounds, surface, kEAGLColorFormatRGBA8, 0x88F0, false, false, 0);
    if (!view) {
        return false;
    }
    m_viewController.reset(new RootViewController());
    m_viewController->setWantsFullScreenLayout(true);
    m_viewController->setView(view);
    view->didMoveToWindow();
    view->layoutSubviews();

    // Connected before run(), so the view's input and drawing have their targets when the
    // application starts.
    connectView(view);

    host::HostMainLoop& loop = host::HostMainLoop::shared();
    loop.setHeadless(m_options.headless);
    loop.setFixedDeltaTime(m_options.fixedDeltaTime);
    // The option parser accepts no negative delta, so a negative value means that none was given.
    // Only then does a headless run step by the animation interval; an explicit 0 still selects
    // the wall clock.
    loop.setStepByAnimationInterval(m_options.headless && m_options.fixedDeltaTime < 0);
    // Alerts show as dialogs in a window; headless, a setting answers them.
    host::HostAlerts::shared().setPresenter(m_options.headless ? host::HostAlerts::answerOnNextTurn
                                                               : SDLAlertDialog::present);
    if (!m_options.headless) {
        m_pump.reset(new SDLEventPump(view));
        // Only the window's minimise and restore: a desktop window that loses the focus still
        // shows the game, which runs on (no resign and become active).
        SDLEventPump::Lifecycle& events = m_pump->lifecycle();
        events.didEnterBackground = [this] { applicationDidEnterBackground(); };
        events.willEnterForeground = [this] { applicationWillEnterForeground(); };
        // The keyboard state is settled before the events are pumped, so typed text meets the
        // focus the game last asked for.
        loop.setEventPump([this] {
            syncKeyboard();
            return m_pump->pumpEvents();
        });
    } else {
        loop.setEventPump([this] {
            syncKeyboard();
            // There is no window to close here, so the pump's answer is constant.
            return true;
        });
    }

    // Registered ahead of run(), so the classes are known once the application starts.
    AppControllerAccount::registerClassMethods();
    PushBridge::registerClassMethods();
    Tessaly::registerClassMethods();
    LocalNotification::registerClassMethods();

    CCApplication::sharedApplication()->run();

    HostStoreKit::shared().setUp(&m_account);
    HostStoreKit::shared().start();
    return true;
}

// The sinks capture nothing and look the engine's singletons up on each call, so they hold no
// pointer to this controller or to the engine view.
void AppController::connectView(EAGLView* view)
{
    EAGLView::Sink& sink = view->sink();
    sink.touches = [](EAGLTouchPhase phase, int n, int* ids, float* xs, float* ys) {
        CCEGLView* glView = CCEGLView::sharedOpenGLView();
        switch (phase) {
        case EAGLTouchPhase::Began: glView->handleTouchesBegin(n, ids, xs, ys); break;
        case EAGLTouchPhase::Moved: glView->handleTouchesMove(n, ids, xs, ys); break;
        case EAGLTouchPhase::Ended: glView->handleTouchesEnd(n, ids, xs, ys); break;
        case EAGLTouchPhase::Cancelled: glView->handleTouchesCancel(n, ids, xs, ys); break;
        }
    };
    sink.insertText = [](const char* text, int length) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, length);
    };
    sink.deleteBackward = [] { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); };
    sink.keyboard = EAGLView::dispatchKeyboardToIME;
    // Answers through its reference parameters, with the engine view's values at the time of the
    // call.
    sink.viewMetrics = [](float& viewportY, float& scaleX, float& scaleY) {
        CCEGLView* glView = CCEGLView::sharedOpenGLView();
        viewportY = glView->getViewPortRect().origin.y;
        scaleX = glView->getScaleX();
        scaleY = glView->getScaleY();
    };
    sink.deviceKey = [](EAGLDeviceKey key) {
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(
            key == EAGLDeviceKey::Back ? kTypeBackClicked : kTypeMenuClicked);
    };
    sink.drawScene = [] {
        // A draw request that comes before the engine view has its GL state is dropped.
        if (CCEGLView::sharedOpenGLView()->isOpenGLReady()) {
            CCDirector::sharedDirector()->drawScene();
        }
    };
}

// Runs with every pump and compares the wish with the actual focus, so the view is called only
// when the two differ.
void AppController::syncKeyboard()
{
    EAGLView* view = m_viewController ? m_viewController->view() : nullptr;
    if (!view) {
        return;
    }
    bool open = CCEGLView::sharedOpenGLView()->isIMEKeyboardOpen();
    if (open && !view->isFirstResponder()) {
        view->becomeFirstResponder();
    } else if (!open && view->isFirstResponder()) {
        view->resignFirstResponder();
    }
}

void AppController::applicationWillResignActive()
{
    // Observers hear of it before the director is paused; on the way back they are likewise told
    // before it resumes.
    host::HostNotificationCenter::defaultCenter().postNotification(host::kHostApplicationWillResignActive);
    CCDirector::sharedDirector()->pause();
}

void AppController::applicationDidBecomeActive()
{
    host::HostNotificationCenter::defaultCenter().postNotification(host::kHostApplicationDidBecomeActive);
    CCDirector::sharedDirector()->resume();
}

void AppController::applicationDidEnterBackground()
{
    // Set before the engine is told and read by endRunningGame().
    m_inBackground = true;
    CCApplication::sharedApplication()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    m_inBackground = false;
    CCApplication::sharedApplication()->applicationWillEnterForeground();
}

void AppController::applicationWillTerminate()
{
    host::HostNotificationCenter::defaultCenter().postNotification(host::kHostApplicationWillTerminate);
    // Flushed after the notification, so defaults that an observer writes in response are saved as
    // well.
    host::HostDefaultsStore::flushShared();
}

void AppController::endRunningGame()
{
    host::HostMainLoop& loop = host::HostMainLoop::shared();
    if (!loop.hasFrameTimer())
    {
        return;  // the director's end has run: the frame driver is gone
    }
    if (!m_inBackground)
    {
        applicationDidEnterBackground();
    }
    CCDirector::sharedDirector()->end();
    // end() takes effect in the director's next frame; the timer is fired by hand because the loop
    // may not turn again.
    loop.fireFrameTimer();
}
