#include "proj.linux/AppController.h"

#include <SDL.h>

#include "CCDirector.h"
#include "platform/CCApplication.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/gl/SDLGLSurface.h"

USING_NS_CC;

AppController::~AppController()
{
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
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        surface = SDLGLSurface::create("lantern", m_options.width, m_options.height);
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

    host::HostMainLoop& loop = host::HostMainLoop::shared();
    loop.setHeadless(m_options.headless);
    loop.setFixedDeltaTime(m_options.fixedDeltaTime);
    if (!m_options.headless) {
        m_pump.reset(new SDLEventPump(view));
        SDLEventPump::Lifecycle& events = m_pump->lifecycle();
        events.willResignActive = [this] { applicationWillResignActive(); };
        events.didBecomeActive = [this] { applicationDidBecomeActive(); };
        events.didEnterBackground = [this] { applicationDidEnterBackground(); };
        events.willEnterForeground = [this] { applicationWillEnterForeground(); };
        loop.setEventPump([this] { return m_pump->pumpEvents(); });
    }

    CCApplication::sharedApplication()->run();
    return true;
}

void AppController::applicationWillResignActive()
{
    CCLog("lantern: application will resign active");
}

void AppController::applicationDidBecomeActive()
{
    CCLog("lantern: application did become active");
}

void AppController::applicationDidEnterBackground()
{
    CCApplication::sharedApplication()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    CCApplication::sharedApplication()->applicationWillEnterForeground();
}

void AppController::applicationWillTerminate()
{
    host::HostDefaultsStore::flushShared();
}
