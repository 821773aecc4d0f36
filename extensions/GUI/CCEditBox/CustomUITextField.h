#ifndef LANTERN_EXTENSIONS_GUI_CCEDITBOX_CUSTOMUITEXTFIELD_H
#define LANTERN_EXTENSIONS_GUI_CCEDITBOX_CUSTOMUITEXTFIELD_H

#include "platform/linux/view/HostTextField.h"

namespace lantern {
namespace extension {

/** The edit box's text field: its text sits 5 design points inside the frame on every side. */
class CustomUITextField : public HostTextField
{
public:
    explicit CustomUITextField(const CCRect& frame) : HostTextField(frame) {}

    virtual const char* className() const override { return "CustomUITextField"; }
    virtual CCRect textRectForBounds(const CCRect& bounds) const override;
};

}  // namespace extension
}  // namespace lantern

#endif
