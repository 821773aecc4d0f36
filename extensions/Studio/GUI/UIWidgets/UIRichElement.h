#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENT_H

#include <cstdint>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

namespace lantern {
namespace ui {

enum RichElementType
{
    RICH_TEXT = 0,
    RICH_IMAGE = 1,
    RICH_CUSTOM = 2
};

/** One piece of a rich text: a tag of the caller's, a colour and an opacity. */
class RichElement : public CCObject
{
public:
    RichElement();
    virtual ~RichElement();
    virtual bool init(int tag, const ccColor3B& color, uint8_t opacity);

protected:
    RichElementType _elementType;
    int _elementTag;
    ccColor3B _elementColor;
    uint8_t _elementOpacity;

    friend class RichText;
};

}  // namespace ui
}  // namespace lantern

#endif
