/*
 * Gives a bitmap-font label its font file and text, from JSON or binary options. JSON options are
 * read by name, font first and then text, while binary options are applied in the order the walk
 * delivers them. A font entry that fails the checks is skipped, and the text is still set.
 */
#include "extensions/Studio/Reader/WidgetReader/LabelBMFontReader/LabelBMFontReader.h"

#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(LabelBMFontReader)

void LabelBMFontReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::LabelBMFont* label = dynamic_cast<ui::LabelBMFont*>(widget);
    if (label == nullptr)
        return;
    std::string file;
    ui::TextureResType type;
    // A sprite frame cannot serve as a font; a font needs a file name, not the directory alone.
    if (resourceFromJson(options, "fileNameData", file, type) && type == ui::UI_TEX_TYPE_LOCAL)
        label->setFntFile(file.c_str());
    // Runs whether or not a font was set; a missing key shows "Text Label".
    label->setText(DictionaryHelper::shareHelper()->getStringValue_json(options, "text", "Text Label"));
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelBMFontReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::LabelBMFont* label = dynamic_cast<ui::LabelBMFont*>(widget);
    if (label == nullptr)
        return;
    beginSetBasicProperties(widget);
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        if (key == "fileNameData")
        {
            std::string file;
            ui::TextureResType type;
            // Success and a local type do not by themselves rule out an empty name, so that is
            // tested too.
            if (resourceFromBinary(cocoLoader, child, file, type) && type == ui::UI_TEX_TYPE_LOCAL && !file.empty())
                label->setFntFile(file.c_str());
        }
        else if (key == "text")
            label->setText(value.c_str());
    });
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
