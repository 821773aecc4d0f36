#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUTPARAMETER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUTPARAMETER_H

#include "cocoa/CCObject.h"
#include "extensions/Studio/GUI/Layouts/UILayoutDefine.h"

namespace lantern {
namespace ui {

/** The kind of a layout parameter; a widget holds at most one parameter of each kind. */
enum LayoutParameterType
{
    LAYOUT_PARAMETER_NONE = 0,
    LAYOUT_PARAMETER_LINEAR = 1,
    LAYOUT_PARAMETER_RELATIVE = 2
};

/** What a layout needs to place one widget: a margin here, more in the kinds. The kind is
 *  fixed at construction. */
class LayoutParameter : public CCObject
{
public:
    LayoutParameter();
    virtual ~LayoutParameter();

    static LayoutParameter* create();

    void setMargin(const Margin& margin);
    const Margin& getMargin() const;
    LayoutParameterType getLayoutType() const;

    /** A new autoreleased parameter of the same kind with this one's values. */
    LayoutParameter* clone();

    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin _margin;
    LayoutParameterType _layoutParameterType;
};

}  // namespace ui
}  // namespace lantern

#endif
