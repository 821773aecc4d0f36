#include "extensions/Studio/Reader/WidgetReader/ScrollViewReader/ScrollViewReader.h"

#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/ccUtils.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(ScrollViewReader)

void ScrollViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::setPropsFromJsonDictionary(widget, options);
    ui::ScrollView* view = dynamic_cast<ui::ScrollView*>(widget);
    if (view == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    view->setInnerContainerSize(CCSizeMake(dic->getFloatValue_json(options, "innerWidth", 200.0f),
                                           dic->getFloatValue_json(options, "innerHeight", 200.0f)));
    view->setDirection(toDirection(ccSaturatingInt(dic->getFloatValue_json(options, "direction", 1.0f))));
    view->setBounceEnabled(dic->getBooleanValue_json(options, "bounceEnable"));
    setColorPropsFromJsonDictionary(widget, options);
}

void ScrollViewReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    LayoutReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::ScrollView* view = dynamic_cast<ui::ScrollView*>(widget);
    if (view == nullptr)
        return;
    CCSize inner = CCSizeZero;
    forEachOption(cocoLoader, pCocoNode, [&](stExpCocoNode*, const std::string& key, const std::string& value) {
        if (key == "innerWidth")
            inner.width = valueToFloat(value);
        else if (key == "innerHeight")
            inner.height = valueToFloat(value);
        else if (key == "direction")
            view->setDirection(toDirection(valueToInt(value)));
        else if (key == "bounceEnable")
            view->setBounceEnabled(valueToBool(value));
    });
    view->setInnerContainerSize(inner);
}

ui::SCROLLVIEW_DIR ScrollViewReader::toDirection(int value)
{
    return toEnum<ui::SCROLLVIEW_DIR>(value, ui::SCROLLVIEW_DIR_BOTH);
}

NS_CC_EXT_END
