#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADERPROTOCOL_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADERPROTOCOL_H

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

namespace lantern {
namespace ui {
class Widget;
}
}  // namespace lantern

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** What a property reader does with the options of one widget, in either file form. */
class WidgetReaderProtocol
{
public:
    virtual ~WidgetReaderProtocol() {}
    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) = 0;
};

NS_CC_EXT_END

#endif
