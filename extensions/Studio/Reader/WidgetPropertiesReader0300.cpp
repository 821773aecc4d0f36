#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"

#include <cstring>

#include <rapidjson/error/en.h>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

// Adds a built child the way its parent takes children: pages, list items or plain children.
void attachChild(ui::Widget* parent, ui::Widget* child)
{
    if (ui::PageView* pageView = dynamic_cast<ui::PageView*>(parent))
    {
        if (ui::Layout* page = dynamic_cast<ui::Layout*>(child))
            pageView->addPage(page);
    }
    else if (ui::ListView* listView = dynamic_cast<ui::ListView*>(parent))
    {
        listView->pushBackCustomItem(child);
    }
    else
    {
        parent->addChild(child);
    }
}

const rapidjson::Value& emptyObject()
{
    static const rapidjson::Value empty(rapidjson::kObjectType);
    return empty;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    return buildFile(dic, fullPath, fileName);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& data)
{
    if (!data.IsObject())
        return nullptr;
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const char* name = helper->getStringValue_json(data, "classname");
    const std::string classname = name != nullptr ? name : "";
    const rapidjson::Value& found = helper->getSubDictionary_json(data, "options");
    const rapidjson::Value& options = found.IsObject() ? found : emptyObject();

    ui::Widget* widget = ObjectFactory::getInstance()->createGUI(classname);
    WidgetReaderProtocol* reader = createWidgetReaderProtocol(getWidgetReaderClassName(classname));
    if (reader != nullptr)
    {
        if (widget != nullptr)
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
    }
    else
    {
        reader = createWidgetReaderProtocol(getWidgetReaderClassName(widget));
        if (reader != nullptr && widget != nullptr)
        {
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
            const char* custom = helper->getStringValue_json(options, "customProperty");
            rapidjson::Document customDoc;
            if (custom != nullptr && !DictionaryHelper::parseJson(customDoc, custom, std::strlen(custom)))
            {
                CCLog("GetParseError %s\n", rapidjson::GetParseError_En(customDoc.GetParseError()));
                customDoc.SetNull();
            }
            setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, customDoc);
        }
        else
        {
            CCLog("Widget or WidgetReader doesn't exists!!!  Please check your json file.");
        }
    }

    const int childCount = helper->getArrayCount_json(data, "children");
    for (int i = 0; i < childCount; ++i)
    {
        ui::Widget* child = widgetFromJsonDictionary(helper->getSubDictionary_json(data, "children", i));
        if (child != nullptr && widget != nullptr)
            attachChild(widget, child);
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader,
                                                                        ui::Widget* widget,
                                                                        const rapidjson::Value& options)
{
    reader->setPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType,
                                                                              ui::Widget* widget,
                                                                              const rapidjson::Value& customOptions)
{
    GUIReader* guiReader = GUIReader::shareReader();
    std::map<std::string, CCObject*> objects = guiReader->getParseObjectMap();
    std::map<std::string, SEL_ParseEvent> callbacks = guiReader->getParseCallBackMap();
    auto object = objects.find(classType);
    auto callback = callbacks.find(classType);
    if (object != objects.end() && callback != callbacks.end() && object->second != nullptr && callback->second)
        (object->second->*(callback->second))(classType, widget, customOptions);
}

ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinary(CocoLoader*, stExpCocoNode*, const char*)
{
    return nullptr;
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinary(CocoLoader*, stExpCocoNode*)
{
    return nullptr;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromBinary(WidgetReaderProtocol*, ui::Widget*, CocoLoader*,
                                                                stExpCocoNode*)
{
}

NS_CC_EXT_END
