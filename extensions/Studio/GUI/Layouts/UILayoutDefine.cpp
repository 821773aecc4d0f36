/*
 * Implements a plain value of four float sides, passed in the order left, top, right, bottom,
 * whose copy construction and assignment carry them over unchanged.
 */
#include "extensions/Studio/GUI/Layouts/UILayoutDefine.h"

namespace lantern {
namespace ui {

// Gets its zeros from the default constructor.
const Margin MarginZero;

Margin::Margin() : left(0), top(0), right(0), bottom(0) {}

Margin::Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

Margin::Margin(const Margin& other)
    : left(other.left), top(other.top), right(other.right), bottom(other.bottom)
{
}

Margin& Margin::operator=(const Margin& other)
{
    setMargin(other.left, other.top, other.right, other.bottom);
    return *this;
}

void Margin::setMargin(float l, float t, float r, float b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

}  // namespace ui
}  // namespace lantern
