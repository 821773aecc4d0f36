/*
 * Declares the rich text element that holds a string with its font, from which RichText, as a
 * friend, builds the labels.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTTEXT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTTEXT_H

#include <string>

#include "extensions/Studio/GUI/UIWidgets/UIRichElement.h"

namespace lantern {
namespace ui {

/** A text in a system font of its own. */
class RichElementText : public RichElement
{
public:
    RichElementText();
    virtual ~RichElementText();
    static RichElementText* create(int tag, const ccColor3B& color, uint8_t opacity, const char* text,
                                   const char* fontName, float fontSize);
    virtual bool init(int tag, const ccColor3B& color, uint8_t opacity, const char* text, const char* fontName,
                      float fontSize);
    using RichElement::init;

protected:
    // Kept whole: wrapping cuts a copy, so the text can be split anew at each layout.
    std::string _elementText;
    std::string _elementFontName;
    // Passed unchanged to the label; 0 until init has run.
    float _elementFontSize;

    friend class RichText;
};

}  // namespace ui
}  // namespace lantern

#endif
