/*
 * Adds a gravity to the base parameter and overrides both cloning steps, so a clone made through a
 * base pointer keeps its kind and gravity.
 */
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"

namespace lantern {
namespace ui {

LinearLayoutParameter::LinearLayoutParameter() : _gravity(LINEAR_GRAVITY_NONE)
{
    // Overwrites the LAYOUT_PARAMETER_NONE that the base constructor stored just before.
    _layoutParameterType = LAYOUT_PARAMETER_LINEAR;
}

LinearLayoutParameter::~LinearLayoutParameter() {}

LinearLayoutParameter* LinearLayoutParameter::create()
{
    LinearLayoutParameter* parameter = new LinearLayoutParameter();
    parameter->autorelease();
    return parameter;
}

void LinearLayoutParameter::setGravity(LinearGravity gravity) { _gravity = gravity; }

LinearGravity LinearLayoutParameter::getGravity() const { return _gravity; }

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model)
{
    LayoutParameter::copyProperties(model);
    // The cast yields null for a null model or another kind, leaving the current gravity
    // untouched.
    if (LinearLayoutParameter* linear = dynamic_cast<LinearLayoutParameter*>(model))
        setGravity(linear->_gravity);
}

}  // namespace ui
}  // namespace lantern
