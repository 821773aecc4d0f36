#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUT_H

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {
namespace ui {

/** A container widget anchored at its lower-left corner, whose size is its own rather than
 *  its content's. With clipping enabled its children take touches only inside it. */
class Layout : public Widget
{
public:
    Layout();
    virtual ~Layout();

    static Layout* create();
    virtual bool init() override;

    /** Whether the point, in world space, lies on the layout's rectangle, edges included. */
    virtual bool hitTest(const CCPoint& pt) override;
    virtual std::string getDescription() const override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled();

protected:
    bool _clippingEnabled;
};

}  // namespace ui
}  // namespace lantern

#endif
