/*
 * Holds the margin and kind tag shared by the layout parameters, and the cloning sequence that
 * derived kinds plug into through two virtual methods.
 */
#include "extensions/Studio/GUI/Layouts/UILayoutParameter.h"

namespace lantern {
namespace ui {

LayoutParameter::LayoutParameter() : _margin(), _layoutParameterType(LAYOUT_PARAMETER_NONE) {}

LayoutParameter::~LayoutParameter() {}

LayoutParameter* LayoutParameter::create()
{
    LayoutParameter* parameter = new LayoutParameter();
    parameter->autorelease();
    return parameter;
}

void LayoutParameter::setMargin(const Margin& margin) { _margin = margin; }

const Margin& LayoutParameter::getMargin() const { return _margin; }

LayoutParameterType LayoutParameter::getLayoutType() const { return _layoutParameterType; }

LayoutParameter* LayoutParameter::clone()
{
    // The virtual call makes an object of the caller's real kind, and copyProperties then fills
    // it; a derived kind with values of its own must override both.
    LayoutParameter* parameter = createCloneInstance();
    parameter->copyProperties(this);
    return parameter;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model)
{
    if (model)
        _margin = model->_margin;
}

}  // namespace ui
}  // namespace lantern
