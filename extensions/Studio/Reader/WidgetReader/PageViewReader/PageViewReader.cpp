#include "extensions/Studio/Reader/WidgetReader/PageViewReader/PageViewReader.h"

#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(PageViewReader)

void PageViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::setPropsFromJsonDictionary(widget, options);
}

void PageViewReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    LayoutReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
}

NS_CC_EXT_END
