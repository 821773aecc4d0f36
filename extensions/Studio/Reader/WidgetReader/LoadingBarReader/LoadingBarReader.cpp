#include "extensions/Studio/Reader/WidgetReader/LoadingBarReader/LoadingBarReader.h"

#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

ui::LoadingBarType toBarType(int value) { return WidgetReader::toEnum<ui::LoadingBarType>(value, ui::LoadingBarTypeRight); }

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(LoadingBarReader)

void LoadingBarReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::LoadingBar* bar = dynamic_cast<ui::LoadingBar*>(widget);
    if (bar == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    std::string image;
    ui::TextureResType type;
    if (resourceFromJson(options, "textureData", image, type))
        bar->loadTexture(image.c_str(), type);
    const bool scale9 = dic->getBooleanValue_json(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    if (scale9)
    {
        bar->setCapInsets(capInsetsFromJson(options, 1.0f));
        bar->setSize(CCSizeMake(dic->getFloatValue_json(options, "width"), dic->getFloatValue_json(options, "height")));
    }
    bar->setDirection(toBarType(dic->getIntValue_json(options, "direction")));
    bar->setPercent(dic->getIntValue_json(options, "percent", 100));
    setColorPropsFromJsonDictionary(widget, options);
}

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    WidgetReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::LoadingBar* bar = dynamic_cast<ui::LoadingBar*>(widget);
    if (bar == nullptr)
        return;
    beginSetBasicProperties(widget);
    CCRect capInsets = CCRectZero;
    int percent = 0;
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        if (capInsetFromBinary(key, value, capInsets))
            return;
        if (key == "textureData")
        {
            std::string image;
            ui::TextureResType type;
            if (resourceFromBinary(cocoLoader, child, image, type))
                bar->loadTexture(image.c_str(), type);
        }
        else if (key == "scale9Enable")
            bar->setScale9Enabled(valueToBool(value));
        else if (key == "direction")
            bar->setDirection(toBarType(valueToInt(value)));
        else if (key == "percent")
            percent = valueToInt(value);
    });
    endSetBasicProperties(widget);
    bar->setPercent(percent);
    if (bar->isScale9Enabled())
        bar->setCapInsets(capInsets);
}

NS_CC_EXT_END
