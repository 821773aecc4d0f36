/*
 * Applies check box options to a widget, from a JSON dictionary or from a binary node tree. Both
 * formats share one table that pairs an image key with the method that loads it. A widget of
 * another type is left without images.
 */
#include "extensions/Studio/Reader/WidgetReader/CheckBoxReader/CheckBoxReader.h"

#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

// A row added here is picked up by both formats.
const WidgetReader::ImageKey<ui::CheckBox> kImages[] = {
    {"backGroundBoxData", &ui::CheckBox::loadTextureBackGround},
    {"backGroundBoxSelectedData", &ui::CheckBox::loadTextureBackGroundSelected},
    {"frontCrossData", &ui::CheckBox::loadTextureFrontCross},
    {"backGroundBoxDisabledData", &ui::CheckBox::loadTextureBackGroundDisabled},
    {"frontCrossDisabledData", &ui::CheckBox::loadTextureFrontCrossDisabled},
};

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(CheckBoxReader)

void CheckBoxReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::CheckBox* box = dynamic_cast<ui::CheckBox*>(widget);
    if (box == nullptr)
        return;
    loadImagesFromJson(box, options, kImages);
    // Reached for check boxes alone, because the cast has already returned for other widgets.
    setColorPropsFromJsonDictionary(widget, options);
}

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::CheckBox* box = dynamic_cast<ui::CheckBox*>(widget);
    // Returning before beginSetBasicProperties keeps the begin and end calls paired.
    if (box == nullptr)
        return;
    beginSetBasicProperties(widget);
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string&) {
        loadImageFromBinary(box, cocoLoader, child, key, kImages);
    });
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
