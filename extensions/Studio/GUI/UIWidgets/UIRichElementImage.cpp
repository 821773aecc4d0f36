/*
 * Makes a rich text element that carries only an image path; the picture itself is loaded by
 * RichText when it lays the element out.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRichElementImage.h"

#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

RichElementImage::RichElementImage() { _elementType = RICH_IMAGE; }

RichElementImage::~RichElementImage() {}

RichElementImage* RichElementImage::create(int tag, const ccColor3B& color, uint8_t opacity, const char* filePath)
{
    return ccCreateIfInit<RichElementImage>([&](RichElementImage* e) { return e->init(tag, color, opacity, filePath); });
}

bool RichElementImage::init(int tag, const ccColor3B& color, uint8_t opacity, const char* filePath)
{
    if (!RichElement::init(tag, color, opacity))
        return false;
    // A null path becomes an empty one, for which RichText creates no sprite.
    _elementFilePath = filePath ? filePath : "";
    return true;
}

}  // namespace ui
}  // namespace lantern
