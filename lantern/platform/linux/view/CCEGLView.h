#ifndef LANTERN_PLATFORM_LINUX_VIEW_CCEGLVIEW_H
#define LANTERN_PLATFORM_LINUX_VIEW_CCEGLVIEW_H

#include "platform/CCEGLViewProtocol.h"

NS_CC_BEGIN

class GLSurface;

/** The engine's GL view on Linux: the view protocol over a GL surface (a window or the
 *  headless surface). The surface is not owned; the host that made it keeps it alive while
 *  it is attached. */
class CCEGLView : public CCEGLViewProtocol
{
public:
    CCEGLView();
    virtual ~CCEGLView();

    /** The process-wide view, created on the first call. */
    static CCEGLView* sharedOpenGLView();

    /** Attaches the surface (or none) and takes its size as frame and design resolution size. */
    void setSurface(GLSurface* surface);
    GLSurface* getSurface() const { return m_pSurface; }

    /** Detaches the surface; the host stops its frame driver when it sees the view ended. */
    virtual void end() override;
    virtual bool isOpenGLReady() override;
    virtual void swapBuffers() override;
    /** Records whether text input is wanted; the host turns it into keyboard focus. */
    virtual void setIMEKeyboardState(bool bOpen) override;
    bool isIMEKeyboardOpen() const { return m_bIMEKeyboardOpen; }
    bool hasEnded() const { return m_bEnded; }

    /** Only before any design resolution is applied: sets both scales to the factor and asks
     *  the shared surface view for a new layout. */
    virtual bool setContentScaleFactor(float contentScaleFactor);

private:
    GLSurface* m_pSurface;
    bool m_bIMEKeyboardOpen;
    bool m_bEnded;
};

NS_CC_END

#endif
