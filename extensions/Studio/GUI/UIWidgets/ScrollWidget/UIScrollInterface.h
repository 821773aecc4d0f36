#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLINTERFACE_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLINTERFACE_H

#include "cocoa/CCGeometry.h"

namespace lantern {
namespace ui {

class Widget;

/** The touch steps of a scrolling container: its own press, move and release, and the
 *  notices of the widgets inside it. Points are world touch locations. */
class UIScrollInterface
{
public:
    virtual ~UIScrollInterface();

    virtual void handlePressLogic(const CCPoint& touchPoint) = 0;
    virtual void handleMoveLogic(const CCPoint& touchPoint) = 0;
    virtual void handleReleaseLogic(const CCPoint& touchPoint) = 0;
    /** handleState: 0 began, 1 moved, 2 ended, 3 cancelled. */
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) = 0;
};

}  // namespace ui
}  // namespace lantern

#endif
