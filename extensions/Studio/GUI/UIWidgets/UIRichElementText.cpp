/*
 * Makes a rich text element from a string, a font name and a font size; no label exists until
 * RichText lays the element out, and a wrapped text may then become several labels.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRichElementText.h"

#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

RichElementText::RichElementText() : _elementFontSize(0) { _elementType = RICH_TEXT; }

RichElementText::~RichElementText() {}

RichElementText* RichElementText::create(int tag, const ccColor3B& color, uint8_t opacity, const char* text,
                                         const char* fontName, float fontSize)
{
    return ccCreateIfInit<RichElementText>(
        [&](RichElementText* e) { return e->init(tag, color, opacity, text, fontName, fontSize); });
}

bool RichElementText::init(int tag, const ccColor3B& color, uint8_t opacity, const char* text, const char* fontName,
                           float fontSize)
{
    if (!RichElement::init(tag, color, opacity))
        return false;
    // Both strings are copied, and null turns into an empty string, because constructing a
    // std::string from a null pointer is undefined.
    _elementText = text ? text : "";
    _elementFontName = fontName ? fontName : "";
    _elementFontSize = fontSize;
    return true;
}

}  // namespace ui
}  // namespace lantern
