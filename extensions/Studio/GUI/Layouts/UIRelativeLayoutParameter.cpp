/*
 * Extends the base parameter with an alignment and two names, and with the cloning steps that
 * carry them over. Siblings are linked by text, not by pointer: one parameter stores the name that
 * another gives as its own, so a link needs no ownership and is resolved only when someone
 * searches for it.
 */
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"

namespace lantern {
namespace ui {

RelativeLayoutParameter::RelativeLayoutParameter() : _relativeAlign(RELATIVE_ALIGN_NONE), _placed(false)
{
    _layoutParameterType = LAYOUT_PARAMETER_RELATIVE;
}

RelativeLayoutParameter::~RelativeLayoutParameter() {}

RelativeLayoutParameter* RelativeLayoutParameter::create()
{
    RelativeLayoutParameter* parameter = new RelativeLayoutParameter();
    parameter->autorelease();
    return parameter;
}

void RelativeLayoutParameter::setAlign(RelativeAlign align) { _relativeAlign = align; }

RelativeAlign RelativeLayoutParameter::getAlign() const { return _relativeAlign; }

// Null is turned into an empty text first, because assigning a null pointer to a std::string is
// undefined.
void RelativeLayoutParameter::setRelativeToWidgetName(const char* name) { _relativeWidgetName = name ? name : ""; }

// The pointer belongs to the stored string, so it must not be kept past the next set or the
// parameter's life.
const char* RelativeLayoutParameter::getRelativeToWidgetName() const { return _relativeWidgetName.c_str(); }

void RelativeLayoutParameter::setRelativeName(const char* name) { _relativeLayoutName = name ? name : ""; }

const char* RelativeLayoutParameter::getRelativeName() const { return _relativeLayoutName.c_str(); }

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    if (RelativeLayoutParameter* relative = dynamic_cast<RelativeLayoutParameter*>(model))
    {
        setAlign(relative->_relativeAlign);
        setRelativeName(relative->_relativeLayoutName.c_str());
        setRelativeToWidgetName(relative->_relativeWidgetName.c_str());
    }
}

}  // namespace ui
}  // namespace lantern
