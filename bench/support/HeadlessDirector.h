#ifndef LANTERN_BENCH_SUPPORT_HEADLESSDIRECTOR_H
#define LANTERN_BENCH_SUPPORT_HEADLESSDIRECTOR_H

#include <memory>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/CCEGLView.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace bench {

/** The director on a headless surface of the given size, with the 2-D projection and a
 *  manual clock that each frame advances by one frame interval; torn down again on
 *  destruction, so that the next host gets a new context with nothing of this one cached. */
class HeadlessDirector
{
public:
    HeadlessDirector(int width, int height, double frameInterval)
        : m_interval(frameInterval)
    {
        m_surface.reset(HeadlessGLSurface::create(width, height));
        if (!m_surface) return;
        ccGLInvalidateStateCache();
        m_view = new CCEGLView();
        m_view->setSurface(m_surface.get());
        CCDirector* director = CCDirector::sharedDirector();
        director->setFrameClock(&m_clock);
        director->setOpenGLView(m_view);
        director->setProjection(kCCDirectorProjection2D);
        director->setAnimationInterval(frameInterval);
    }

    ~HeadlessDirector()
    {
        if (!m_view) return;
        CCDirector* director = CCDirector::sharedDirector();
        director->getScheduler()->unscheduleAll();
        director->end();
        director->mainLoop();
        CCScriptEngineManager::purgeSharedManager();
        delete m_view;
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        ccGLInvalidateStateCache();
    }

    HeadlessDirector(const HeadlessDirector&) = delete;
    HeadlessDirector& operator=(const HeadlessDirector&) = delete;

    bool ok() const { return m_view != nullptr; }

    /** One whole frame: scheduler, clear, visit, draw and swap. */
    void frame()
    {
        m_clock.advance(m_interval);
        CCDirector::sharedDirector()->mainLoop();
    }

private:
    double m_interval;
    std::unique_ptr<HeadlessGLSurface> m_surface;
    ManualFrameClock m_clock;
    CCEGLView* m_view = nullptr;
};

}  // namespace bench
}  // namespace lantern

#endif
