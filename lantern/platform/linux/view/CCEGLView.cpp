/*
 * Connects the engine's view protocol to one borrowed GL surface. Attaching a surface feeds its
 * size to setFrameSize and clears the ended flag, while end() drops the pointer without deleting
 * anything and raises the flag for the host. Between the two, a swap goes through the shared
 * EAGLView when it draws on the same surface, and straight to the surface otherwise.
 */
#include "platform/linux/view/CCEGLView.h"

#include "platform/CCCommon.h"
#include "platform/linux/gl/GLSurface.h"
#include "platform/linux/view/EAGLView.h"

NS_CC_BEGIN

CCEGLView::CCEGLView() : m_pSurface(nullptr), m_bIMEKeyboardOpen(false), m_bEnded(false) {}

CCEGLView::~CCEGLView() {}

CCEGLView* CCEGLView::sharedOpenGLView()
{
    static CCEGLView* s_view = new CCEGLView();
    return s_view;
}

void CCEGLView::setSurface(GLSurface* surface)
{
    m_pSurface = surface;
    m_bEnded = false;
    if (surface)
    {
        setFrameSize((float)surface->getWidth(), (float)surface->getHeight());
    }
}

void CCEGLView::end()
{
    m_pSurface = nullptr;
    m_bEnded = true;
}

bool CCEGLView::isOpenGLReady()
{
    return m_pSurface != nullptr;
}

void CCEGLView::swapBuffers()
{
    if (!m_pSurface)
    {
        return;
    }
    // The shared view presents its own surface and checks for a GL error after it.
    EAGLView* view = EAGLView::sharedEGLView();
    if (view && view->context() == m_pSurface)
    {
        view->swapBuffers();
    }
    else
    {
        m_pSurface->swapBuffers();
    }
}

void CCEGLView::setIMEKeyboardState(bool bOpen)
{
    m_bIMEKeyboardOpen = bOpen;
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor)
{
    CCAssertOrReturn(m_eResolutionPolicy == kResolutionUnKnown, "m_eResolutionPolicy == kResolutionUnKnown", false);
    m_fScaleX = m_fScaleY = contentScaleFactor;
    if (EAGLView* view = EAGLView::sharedEGLView())
    {
        // Only queues a layout on the main loop; nothing is resized or drawn inside this call.
        view->setNeedsLayout();
    }
    return true;
}

NS_CC_END
