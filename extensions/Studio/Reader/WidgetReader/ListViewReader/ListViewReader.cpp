/*
 * Adds direction, gravity and item spacing to what the scroll view reader sets, for list views in
 * JSON or binary form. The inherited step runs first, for widgets of other types too, and the list
 * settings follow when the cast succeeds.
 */
#include "extensions/Studio/Reader/WidgetReader/ListViewReader/ListViewReader.h"

#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/ccUtils.h"

NS_CC_EXT_BEGIN

namespace {

ui::ListViewGravity toGravity(int value)
{
    return WidgetReader::toEnum<ui::ListViewGravity>(value, ui::LISTVIEW_GRAVITY_CENTER_VERTICAL);
}

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(ListViewReader)

void ListViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    ui::ListView* list = dynamic_cast<ui::ListView*>(widget);
    if (list == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    // Read as a float with a default of 2.0 and then made an integer, so a missing key hands 2 to
    // toDirection.
    list->setDirection(toDirection(ccSaturatingInt(dic->getFloatValue_json(options, "direction", 2.0f))));
    list->setGravity(toGravity(dic->getIntValue_json(options, "gravity", ui::LISTVIEW_GRAVITY_TOP)));
    list->setItemsMargin(dic->getFloatValue_json(options, "itemMargin"));
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ScrollViewReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::ListView* list = dynamic_cast<ui::ListView*>(widget);
    if (list == nullptr)
        return;
    // A second pass over the same options, made after the scroll view reader's call; it picks out
    // just these three keys, and an absent one changes nothing here.
    forEachOption(cocoLoader, pCocoNode, [&](stExpCocoNode*, const std::string& key, const std::string& value) {
        if (key == "direction")
            list->setDirection(toDirection(valueToInt(value)));
        else if (key == "gravity")
            list->setGravity(toGravity(valueToInt(value)));
        else if (key == "itemMargin")
            list->setItemsMargin(valueToFloat(value));
    });
}

NS_CC_EXT_END
