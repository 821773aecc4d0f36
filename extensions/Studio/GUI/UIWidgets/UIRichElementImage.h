/*
 * Declares the rich text element that names an image file, which RichText reads directly as a
 * friend.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTIMAGE_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTIMAGE_H

#include <string>

#include "extensions/Studio/GUI/UIWidgets/UIRichElement.h"

namespace lantern {
namespace ui {

/** An image file. */
class RichElementImage : public RichElement
{
public:
    RichElementImage();
    virtual ~RichElementImage();
    static RichElementImage* create(int tag, const ccColor3B& color, uint8_t opacity, const char* filePath);
    virtual bool init(int tag, const ccColor3B& color, uint8_t opacity, const char* filePath);
    using RichElement::init;

protected:
    // A copy of the caller's path. An empty path is allowed, and the element then takes no room in
    // the layout.
    std::string _elementFilePath;

    friend class RichText;
};

}  // namespace ui
}  // namespace lantern

#endif
