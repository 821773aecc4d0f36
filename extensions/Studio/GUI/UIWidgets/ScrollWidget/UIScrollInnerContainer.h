#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLINNERCONTAINER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_SCROLLWIDGET_UISCROLLINNERCONTAINER_H

#include "extensions/Studio/GUI/Layouts/UILayout.h"

namespace lantern {
namespace ui {

/** The area a scroll view moves. Its children measure percent sizes and positions against the
 *  scroll view's rectangle, not against the (larger) container. */
class ScrollInnerContainer : public Layout
{
public:
    ScrollInnerContainer();
    virtual ~ScrollInnerContainer();

    static ScrollInnerContainer* create();
    /** The widget parent's size when there is one, else the container's own. */
    virtual const CCSize& getLayoutSize() override;
};

}  // namespace ui
}  // namespace lantern

#endif
