#ifndef LANTERN_PROJ_LINUX_ROOTVIEWCONTROLLER_H
#define LANTERN_PROJ_LINUX_ROOTVIEWCONTROLLER_H

#include "platform/linux/view/EAGLView.h"

/** The window's root view controller: owns the GL view; portrait only, no status bar. */
class RootViewController
{
public:
    RootViewController() = default;
    ~RootViewController();
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    void setView(lantern::EAGLView* view);
    lantern::EAGLView* view() const { return m_view; }
    void setWantsFullScreenLayout(bool on) { m_fullScreen = on; }

    /** Portrait (1) and portrait upside down (2). */
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1 || orientation == 2; }
    static int supportedInterfaceOrientations() { return 2; }
    static bool shouldAutorotate() { return true; }
    static bool prefersStatusBarHidden() { return true; }

private:
    lantern::EAGLView* m_view = nullptr;
    bool m_fullScreen = false;
};

#endif
