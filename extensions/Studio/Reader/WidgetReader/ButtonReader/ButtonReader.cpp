/*
 * Applies the options of a button node to a ui::Button, from JSON or from the binary form. Both
 * ways run the base reader first, and a widget that is not a button gets nothing more. JSON keys
 * can be looked up at will, so they are applied in a fixed order. Binary options come one by one,
 * so the cap insets, scale-9 size and text colour are gathered in locals and applied after the
 * walk.
 */
#include "extensions/Studio/Reader/WidgetReader/ButtonReader/ButtonReader.h"

#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

// Pairs each image key with the button method that loads it. Both forms use this table, so an
// entry added here works for JSON and binary alike.
const WidgetReader::ImageKey<ui::Button> kImages[] = {
    {"normalData", &ui::Button::loadTextureNormal},
    {"pressedData", &ui::Button::loadTexturePressed},
    {"disabledData", &ui::Button::loadTextureDisabled},
};

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(ButtonReader)

void ButtonReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::Button* button = dynamic_cast<ui::Button*>(widget);
    if (button == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool scale9 = dic->getBooleanValue_json(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    loadImagesFromJson(button, options, kImages);
    if (scale9)
    {
        button->setCapInsets(capInsetsFromJson(options, 0.0f));
        // The size counts only if both keys exist; with one alone the button keeps the size it
        // has.
        if (dic->checkObjectExist_json(options, "scale9Width") && dic->checkObjectExist_json(options, "scale9Height"))
        {
            button->setSize(CCSizeMake(dic->getFloatValue_json(options, "scale9Width"),
                                       dic->getFloatValue_json(options, "scale9Height")));
        }
    }
    if (const char* text = dic->getStringValue_json(options, "text"))
        button->setTitleText(text);
    // A missing channel reads as 255, so a title without colour keys is white. The cast keeps the
    // low eight bits, so 256 would become 0.
    button->setTitleColor(ccc3(static_cast<uint8_t>(dic->getIntValue_json(options, "textColorR", 255)),
                               static_cast<uint8_t>(dic->getIntValue_json(options, "textColorG", 255)),
                               static_cast<uint8_t>(dic->getIntValue_json(options, "textColorB", 255))));
    button->setTitleFontSize(dic->getFloatValue_json(options, "fontSize", 14.0f));
    button->setTitleFontName(dic->getStringValue_json(options, "fontName", kDefaultFontName));
    setColorPropsFromJsonDictionary(widget, options);
}

void ButtonReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    WidgetReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::Button* button = dynamic_cast<ui::Button*>(widget);
    if (button == nullptr)
        return;
    beginSetBasicProperties(widget);
    CCRect capInsets = CCRectZero;
    CCSize scale9Size = CCSizeZero;
    bool scale9SizeMet = false;
    // Starting from white matches the JSON defaults: a file with only textColorR of 10 gives 10,
    // 255, 255.
    ccColor3B textColor = ccWHITE;
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        // Both helpers report whether they took the key, and a key that was taken skips the
        // comparisons below.
        if (capInsetFromBinary(key, value, capInsets) || loadImageFromBinary(button, cocoLoader, child, key, kImages))
            return;
        if (key == "scale9Enable")
            button->setScale9Enabled(valueToBool(value));
        else if (key == "scale9Width")
        {
            scale9Size.width = valueToFloat(value);
            scale9SizeMet = true;
        }
        else if (key == "scale9Height")
        {
            scale9Size.height = valueToFloat(value);
            scale9SizeMet = true;
        }
        else if (key == "text")
            button->setTitleText(value);
        else if (key == "textColorR")
            textColor.r = static_cast<uint8_t>(valueToInt(value));
        else if (key == "textColorG")
            textColor.g = static_cast<uint8_t>(valueToInt(value));
        else if (key == "textColorB")
            textColor.b = static_cast<uint8_t>(valueToInt(value));
        else if (key == "fontSize")
            button->setTitleFontSize(valueToFloat(value));
        else if (key == "fontName")
            button->setTitleFontName(value.c_str());
    });
    endSetBasicProperties(widget);
    // Decided after the walk, because scale9Enable may come before or after the insets and the
    // size in the file.
    if (button->isScale9Enabled())
    {
        button->setCapInsets(capInsets);
        // Without a scale-9 size in the file the button keeps the size it has, as in JSON.
        if (scale9SizeMet)
            button->setSize(scale9Size);
    }
    button->setTitleColor(textColor);
}

NS_CC_EXT_END
