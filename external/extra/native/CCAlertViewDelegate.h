#ifndef LANTERN_EXTERNAL_EXTRA_NATIVE_CCALERTVIEWDELEGATE_H
#define LANTERN_EXTERNAL_EXTRA_NATIVE_CCALERTVIEWDELEGATE_H

namespace lantern {
namespace extra {

/** Native code told of a click on an alert button (counted from 0). */
class CCAlertViewDelegate
{
public:
    virtual ~CCAlertViewDelegate() {}
    virtual void onAlertButtonClicked(int buttonIndex) = 0;
};

}  // namespace extra
}  // namespace lantern

#endif
