#include "extensions/Studio/Reader/WidgetReader/TextFieldReader/TextFieldReader.h"

#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/WidgetReader/LabelReader/LabelReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(TextFieldReader)

void TextFieldReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::TextField* field = dynamic_cast<ui::TextField*>(widget);
    if (field == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    field->setPlaceHolder(dic->getStringValue_json(options, "placeHolder", "inputs words here"));
    field->setText(dic->getStringValue_json(options, "text", "Text Field"));
    field->setFontSize(dic->getIntValue_json(options, "fontSize", 20));
    field->setFontName(dic->getStringValue_json(options, "fontName", kDefaultFontName));
    if (dic->checkObjectExist_json(options, "touchSizeWidth") && dic->checkObjectExist_json(options, "touchSizeHeight"))
    {
        field->setTouchSize(CCSizeMake(dic->getFloatValue_json(options, "touchSizeWidth"),
                                       dic->getFloatValue_json(options, "touchSizeHeight")));
    }
    const bool maxLengthEnabled = dic->getBooleanValue_json(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    if (maxLengthEnabled)
        field->setMaxLength(dic->getIntValue_json(options, "maxLength", 10));
    const bool password = dic->getBooleanValue_json(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password)
        field->setPasswordStyleText(dic->getStringValue_json(options, "passwordStyleText", "*"));
    if (dic->checkObjectExist_json(options, "areaWidth") && dic->checkObjectExist_json(options, "areaHeight"))
    {
        field->setTextAreaSize(
            CCSizeMake(dic->getFloatValue_json(options, "areaWidth"), dic->getFloatValue_json(options, "areaHeight")));
    }
    if (dic->checkObjectExist_json(options, "hAlignment"))
        field->setTextHorizontalAlignment(LabelReader::toHorizontal(dic->getIntValue_json(options, "hAlignment")));
    if (dic->checkObjectExist_json(options, "vAlignment"))
        field->setTextVerticalAlignment(LabelReader::toVertical(dic->getIntValue_json(options, "vAlignment")));
    setColorPropsFromJsonDictionary(widget, options);
}

void TextFieldReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::TextField* field = dynamic_cast<ui::TextField*>(widget);
    if (field == nullptr)
        return;
    beginSetBasicProperties(widget);
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode*, const std::string& key, const std::string& value) {
        if (key == "placeHolder")
            field->setPlaceHolder(value);
        else if (key == "text")
            field->setText(value);
        else if (key == "fontSize")
            field->setFontSize(valueToInt(value));
        else if (key == "fontName")
            field->setFontName(value);
        else if (key == "touchSizeWidth")
            field->setTouchSize(CCSizeMake(valueToFloat(value), field->getTouchSize().height));
        else if (key == "touchSizeHeight")
            field->setTouchSize(CCSizeMake(field->getTouchSize().width, valueToFloat(value)));
        else if (key == "maxLengthEnable")
            field->setMaxLengthEnabled(valueToBool(value));
        else if (key == "maxLength")
            field->setMaxLength(valueToInt(value));
        else if (key == "passwordEnable")
            field->setPasswordEnabled(valueToBool(value));
        else if (key == "passwordStyleText")
            field->setPasswordStyleText(value.c_str());
    });
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
