/*
 * Shrinks the text rectangle by 5 design units per side, converted to points: at a factor of 2,
 * 200 by 60 leaves 180 by 40.
 */
#include "extensions/GUI/CCEditBox/CustomUITextField.h"

#include "extensions/GUI/CCEditBox/CCEditBoxImplLinux.h"

namespace lantern {
namespace extension {

CCRect CustomUITextField::textRectForBounds(const CCRect& bounds) const
{
    const float padding = 5 * CCEditBoxImplLinux::designToPoints();
    return CCRect(bounds.origin.x + padding, bounds.origin.y + padding, bounds.size.width - padding * 2,
                  bounds.size.height - padding * 2);
}

}  // namespace extension
}  // namespace lantern
