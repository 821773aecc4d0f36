#include "extensions/GUI/CCEditBox/CustomUITextField.h"

#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"

namespace lantern {
namespace extension {

CCRect CustomUITextField::textRectForBounds(const CCRect& bounds) const
{
    EAGLView* view = EAGLView::sharedEGLView();
    float contentScale = view && view->contentScaleFactor() != 0 ? view->contentScaleFactor() : 1.0f;
    float padding = 5 * CCEGLView::sharedOpenGLView()->getScaleX() / contentScale;
    return CCRect(bounds.origin.x + padding, bounds.origin.y + padding, bounds.size.width - padding * 2,
                  bounds.size.height - padding * 2);
}

CCRect CustomUITextField::editingRectForBounds(const CCRect& bounds) const
{
    return textRectForBounds(bounds);
}

}  // namespace extension
}  // namespace lantern
