/*
 * Sets up a character-atlas label from JSON or binary options. The label takes its text, image
 * file, item size and start character in a single setProperty call, so both paths gather the
 * values before making it. The call is skipped when the options give no image file or name a
 * sprite frame instead.
 */
#include "extensions/Studio/Reader/WidgetReader/LabelAtlasReader/LabelAtlasReader.h"

#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/ccUtils.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(LabelAtlasReader)

void LabelAtlasReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::LabelAtlas* atlas = dynamic_cast<ui::LabelAtlas*>(widget);
    if (atlas == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    std::string file;
    ui::TextureResType type;
    const bool named = resourceFromJson(options, "charMapFileData", file, type);
    if (type == ui::UI_TEX_TYPE_PLIST)
        CCLog("Wrong res type of LabelAtlas!");
    else if (named)
    {
        // Looked up without a default, so a null result is replaced by an empty string below.
        const char* start = dic->getStringValue_json(options, "startCharMap");
        // Options with a file alone give the text 0123456789 in items of 24 by 32.
        atlas->setProperty(dic->getStringValue_json(options, "stringValue", "0123456789"), file,
                           dic->getIntValue_json(options, "itemWidth", 24), dic->getIntValue_json(options, "itemHeight", 32),
                           start != nullptr ? start : "");
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelAtlasReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::LabelAtlas* atlas = dynamic_cast<ui::LabelAtlas*>(widget);
    if (atlas == nullptr)
        return;
    beginSetBasicProperties(widget);
    std::string text;
    std::string file;
    // Absent binary keys leave the size at 0 and the text empty; the 24 by 32 JSON defaults do not
    // apply here.
    float itemWidth = 0.0f;
    float itemHeight = 0.0f;
    std::string start;
    // Starts true so that an absent file key is caught by the empty-name test after the walk; a
    // failed read or a non-local resource clears it.
    bool imageFile = true;
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        if (key == "charMapFileData")
        {
            ui::TextureResType type;
            imageFile = resourceFromBinary(cocoLoader, child, file, type) && type == ui::UI_TEX_TYPE_LOCAL;
        }
        else if (key == "stringValue")
            text = value;
        else if (key == "itemWidth")
            itemWidth = valueToFloat(value);
        else if (key == "itemHeight")
            itemHeight = valueToFloat(value);
        else if (key == "startCharMap")
            start = value;
    });
    // Without a char-map file there is nothing to set.
    if (imageFile && !file.empty())
        atlas->setProperty(text, file, ccSaturatingInt(itemWidth), ccSaturatingInt(itemHeight), start);
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
