#include "platform/linux/gl/HeadlessGLSurface.h"

#include <memory>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/GLExtensions.h"

NS_CC_BEGIN

namespace {

// One EGL display serves every headless surface of the process. It stays initialised
// until the process ends: terminating it would unload the driver under any other user of
// the display.
EGLDisplay s_display = EGL_NO_DISPLAY;

EGLDisplay acquireDisplay()
{
    if (s_display != EGL_NO_DISPLAY) {
        return s_display;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        CCLog("GL: eglGetPlatformDisplayEXT is not available");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        CCLog("GL: cannot initialise the surfaceless EGL display (0x%04X)", eglGetError());
        return EGL_NO_DISPLAY;
    }
    s_display = display;
    return display;
}

EGLint attrib(EGLDisplay display, EGLConfig config, EGLint name)
{
    EGLint value = -1;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// The config of exactly the colour, depth and stencil sizes asked, with the fewest samples
// at or above those asked, else the most below them; null when none has those sizes.
EGLConfig chooseConfig(EGLDisplay display, const GLSurfaceFormat& format)
{
    const EGLint wanted[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, format.red, EGL_GREEN_SIZE, format.green, EGL_BLUE_SIZE, format.blue,
        EGL_ALPHA_SIZE, format.alpha, EGL_DEPTH_SIZE, format.depth, EGL_STENCIL_SIZE, format.stencil,
        EGL_NONE,
    };
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) {
        return nullptr;
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    EGLConfig above = nullptr;
    EGLConfig below = nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLConfig c = configs[static_cast<size_t>(i)];
        if (attrib(display, c, EGL_RED_SIZE) != format.red || attrib(display, c, EGL_GREEN_SIZE) != format.green
            || attrib(display, c, EGL_BLUE_SIZE) != format.blue || attrib(display, c, EGL_ALPHA_SIZE) != format.alpha
            || attrib(display, c, EGL_DEPTH_SIZE) != format.depth
            || attrib(display, c, EGL_STENCIL_SIZE) != format.stencil) {
            continue;
        }
        const EGLint samples = attrib(display, c, EGL_SAMPLES);
        if (samples >= format.samples) {
            if (!above || samples < attrib(display, above, EGL_SAMPLES)) {
                above = c;
            }
        } else if (!below || samples > attrib(display, below, EGL_SAMPLES)) {
            below = c;
        }
    }
    return above ? above : below;
}

GLSurfaceFormat formatOf(EGLDisplay display, EGLConfig config)
{
    GLSurfaceFormat f;
    f.red = attrib(display, config, EGL_RED_SIZE);
    f.green = attrib(display, config, EGL_GREEN_SIZE);
    f.blue = attrib(display, config, EGL_BLUE_SIZE);
    f.alpha = attrib(display, config, EGL_ALPHA_SIZE);
    f.depth = attrib(display, config, EGL_DEPTH_SIZE);
    f.stencil = attrib(display, config, EGL_STENCIL_SIZE);
    f.samples = attrib(display, config, EGL_SAMPLES);
    return f;
}

EGLSurface createPbuffer(EGLDisplay display, EGLConfig config, int width, int height)
{
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, size);
}

void* lookUpProc(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// The fence entry points, looked up once; all null when the display has no fence syncs.
struct FenceProcs
{
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
};

const FenceProcs& fenceProcs(EGLDisplay display)
{
    static const FenceProcs procs = [display]() {
        FenceProcs p;
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_KHR_fence_sync")) {
            return p;
        }
        p.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        p.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        p.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        if (!p.create || !p.wait || !p.destroy) {
            p = FenceProcs();
        }
        return p;
    }();
    return procs;
}

}  // namespace

HeadlessGLSurface* HeadlessGLSurface::create(int width, int height)
{
    std::unique_ptr<HeadlessGLSurface> surface(new HeadlessGLSurface());
    if (!surface->init(width, height)) {
        return nullptr;
    }
    return surface.release();
}

bool HeadlessGLSurface::init(int width, int height)
{
    if (width <= 0 || height <= 0) {
        CCLog("GL: invalid surface size %dx%d", width, height);
        return false;
    }
    EGLDisplay display = acquireDisplay();
    if (display == EGL_NO_DISPLAY) {
        return false;
    }
    m_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        CCLog("GL: EGL cannot bind the GL ES API");
        return false;
    }
    m_width = width;
    m_height = height;
    const GLSurfaceFormat standard;
    if (!createContext(standard)) {
        CCLog("GL: no EGL config with %s", standard.describe().c_str());
        return false;
    }
    loadGLExtensions(lookUpProc);
    return true;
}

bool HeadlessGLSurface::createContext(const GLSurfaceFormat& wanted)
{
    EGLDisplay display = m_display;
    EGLConfig config = chooseConfig(display, wanted);
    if (!config) {
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        CCLog("GL: cannot create a GL ES 2.0 context (0x%04X)", eglGetError());
        return false;
    }
    EGLSurface pbuffer = createPbuffer(display, config, m_width, m_height);
    if (pbuffer == EGL_NO_SURFACE) {
        CCLog("GL: cannot create a %dx%d pbuffer (0x%04X)", m_width, m_height, eglGetError());
        eglDestroyContext(display, context);
        return false;
    }
    destroyContext();
    m_config = config;
    m_context = context;
    m_surface = pbuffer;
    m_format = formatOf(display, config);
    return makeCurrent();
}

void HeadlessGLSurface::destroyContext()
{
    EGLDisplay display = m_display;
    if (m_context && eglGetCurrentContext() == m_context) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (current() == this) {
            setCurrent(nullptr);
        }
    }
    if (m_surface) eglDestroySurface(display, m_surface);
    if (m_context) eglDestroyContext(display, m_context);
    m_surface = nullptr;
    m_context = nullptr;
}

bool HeadlessGLSurface::setFormat(const GLSurfaceFormat& wanted)
{
    EGLConfig config = chooseConfig(m_display, wanted);
    if (!config) {
        return false;
    }
    if (config == m_config) {
        return true;
    }
    return createContext(wanted);
}

HeadlessGLSurface::~HeadlessGLSurface()
{
    dropPendingFrame();
    if (m_display) {
        destroyContext();
    }
}

bool HeadlessGLSurface::makeCurrent()
{
    if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
        CCLog("GL: eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    setCurrent(this);
    return true;
}

void HeadlessGLSurface::releaseCurrent()
{
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (current() == this) {
        setCurrent(nullptr);
    }
}

void HeadlessGLSurface::dropPendingFrame()
{
    for (void*& frame : m_pendingFrames) {
        if (frame && m_display) {
            fenceProcs(m_display).destroy(m_display, frame);
        }
        frame = nullptr;
    }
}

void HeadlessGLSurface::swapBuffers()
{
    // A pbuffer has a single buffer, so the frame stays readable where it was drawn; the
    // swap only ends the frame. Without it the rasteriser keeps binning every frame into one
    // scene that is never finished, and memory and frame time grow with it.
    glFlush();
    // Nothing presents a pbuffer, so nothing holds the loop back as a window's swap chain does:
    // with a flush alone the frames queue up in the driver faster than its threads draw them,
    // each holding its binned scene, and the process grows as far as the driver lets the queue
    // run. Like a swap chain of three buffers, the end of a frame waits for the one before the
    // previous: the rasteriser draws the previous frame while the loop makes the next.
    const FenceProcs& fences = fenceProcs(m_display);
    if (!fences.create || eglGetCurrentContext() != m_context) {
        return;
    }
    EGLSyncKHR ended = fences.create(m_display, EGL_SYNC_FENCE_KHR, nullptr);
    if (m_pendingFrames[0]) {
        fences.wait(m_display, m_pendingFrames[0], 0, EGL_FOREVER_KHR);
        fences.destroy(m_display, m_pendingFrames[0]);
    }
    for (int i = 1; i < kFramesInFlight; ++i) {
        m_pendingFrames[i - 1] = m_pendingFrames[i];
    }
    m_pendingFrames[kFramesInFlight - 1] = ended != EGL_NO_SYNC_KHR ? ended : nullptr;
}

void HeadlessGLSurface::setSwapInterval(int /*interval*/)
{
}

bool HeadlessGLSurface::resize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        CCLog("GL: invalid surface size %dx%d", width, height);
        return false;
    }
    if (width == m_width && height == m_height) {
        return true;
    }
    EGLSurface pbuffer = createPbuffer(m_display, m_config, width, height);
    if (pbuffer == EGL_NO_SURFACE) {
        CCLog("GL: cannot create a %dx%d pbuffer (0x%04X)", width, height, eglGetError());
        return false;
    }
    EGLSurface old = m_surface;
    m_surface = pbuffer;
    m_width = width;
    m_height = height;
    const bool wasCurrent = eglGetCurrentContext() == m_context;
    if (wasCurrent) {
        makeCurrent();
    }
    eglDestroySurface(m_display, old);
    return true;
}

NS_CC_END
