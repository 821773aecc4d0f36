/*
 * Deletes the held view on replacement and destruction.
 */
#include "proj.linux/RootViewController.h"

RootViewController::~RootViewController()
{
    delete m_view;
}

void RootViewController::setView(lantern::EAGLView* view)
{
    // Passing the held view again must not delete it.
    if (view != m_view) {
        delete m_view;
        m_view = view;
    }
}
