/*
 * Stores the tag, colour and opacity that the element kinds have in common; init replaces the
 * constructor's defaults and cannot fail.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRichElement.h"

namespace lantern {
namespace ui {

RichElement::RichElement() : _elementType(RICH_TEXT), _elementTag(0), _elementColor(ccWHITE), _elementOpacity(0) {}

RichElement::~RichElement() {}

bool RichElement::init(int tag, const ccColor3B& color, uint8_t opacity)
{
    _elementTag = tag;
    _elementColor = color;
    _elementOpacity = opacity;
    return true;
}

}  // namespace ui
}  // namespace lantern
