/*
 * Turns a widget file, in JSON or binary form, into a tree of widgets. Each form has a recursive
 * walk that creates a node's widget from its class name, finds a property reader, applies the
 * options and then attaches the built children. If the class name yields no reader, one is chosen
 * from the widget itself and a registered callback receives the custom properties. The binary
 * entry loads the sprite sheets and stores the design size ahead of the walk, and sets up the
 * animations after it, because they need the finished root. The setters at the end apply
 * old-format keys and take no part in the walks.
 */
#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"

#include <cstring>

#include <rapidjson/error/en.h>

#include "CCDirector.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

namespace {

// Adds a built child the way its parent takes children: pages, list items or plain children.
void attachChild(ui::Widget* parent, ui::Widget* child)
{
    // The special parents are tested first, because the plain addChild at the end would accept
    // them too. A page view takes Layout children only, so a child of another kind does not join
    // the tree.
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

// A custom widget's property text as a document: empty when missing or broken.
void parseCustomProperty(rapidjson::Document& doc, const char* text)
{
    // A null text skips the parse and leaves the document as the caller built it, which for a
    // fresh document is a JSON null. The text must end in a zero byte, since its length comes from
    // strlen.
    if (text != nullptr && !DictionaryHelper::parseJson(doc, text, std::strlen(text)))
    {
        CCLog("GetParseError %s\n", rapidjson::GetParseError_En(doc.GetParseError()));
        // A broken text ends as the same JSON null as a missing one, so a callback has a single
        // empty case to handle, and that case is not an object.
        doc.SetNull();
    }
}

// Node kinds of the binary form.
const int kObjectType = 3;
// Both values equal those of rapidjson's own type enum, but they are compared with node types of
// the binary loader. Inside this namespace the bare name kObjectType means the constant above, so
// the rapidjson one has to be qualified.
const int kArrayType = 4;

// The text of the first "customProperty" option, or null when there is none.
const char* findCustomProperty(CocoLoader* cocoLoader, stExpCocoNode* options)
{
    // Null options or a missing child array give a count of 0, so the loop is skipped and the
    // result is null.
    stExpCocoNode* children = options != nullptr ? options->GetChildArray(cocoLoader) : nullptr;
    const int count = children != nullptr ? options->GetChildNum() : 0;
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(children[i].GetName(cocoLoader), "customProperty") == 0)
            return children[i].GetValue(cocoLoader);
    }
    return nullptr;
}

const rapidjson::Value& emptyObject()
{
    // Static, so the returned reference stays valid after the call. It stands in for missing
    // options without a copy, which rapidjson values do not allow.
    static const rapidjson::Value empty(rapidjson::kObjectType);
    return empty;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    return buildFile(dic, fullPath, fileName, true);
}

// Builds one node and, through recursion, everything below it. The options are applied before the
// children are attached, so a parent is already set up when they arrive.
ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& data)
{
    // This also covers the recursion: a child entry that is, say, a number gives null here, and
    // the loop below passes over it.
    if (!data.IsObject())
        return nullptr;
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const char* name = helper->getStringValue_json(data, "classname");
    // A std::string must not be built from a null pointer, so a missing class name becomes an
    // empty one and goes through the same lookups.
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
        // The class name has no reader of its own, so the overload that takes the widget picks
        // one. A widget handled here is treated as custom.
        reader = createWidgetReaderProtocol(getWidgetReaderClassName(widget));
        if (reader != nullptr && widget != nullptr)
        {
            // The standard options go first, so the custom callback finds a configured widget and
            // can override what the reader has set.
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
            const char* custom = helper->getStringValue_json(options, "customProperty");
            rapidjson::Document customDoc;
            parseCustomProperty(customDoc, custom);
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
        // Children are built even if this node has no widget, but then there is nothing to attach
        // them to.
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
    // The maps are held as local copies, so the iterators stay valid even if the callback
    // registers or removes entries in the reader while it runs.
    GUIReader* guiReader = GUIReader::shareReader();
    std::map<std::string, CCObject*> objects = guiReader->getParseObjectMap();
    std::map<std::string, SEL_ParseEvent> callbacks = guiReader->getParseCallBackMap();
    auto object = objects.find(classType);
    auto callback = callbacks.find(classType);
    // The target object and the member function are registered separately under the class name.
    // Unless both are present and not null, the custom properties are passed over silently.
    if (object != objects.end() && callback != callbacks.end() && object->second != nullptr && callback->second)
        (object->second->*(callback->second))(classType, widget, customOptions);
}

ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode,
                                                               const char* fileName)
{
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    const size_t slash = fullPath.rfind('/');
    // Keeps the final slash, so "ui/menu/login.csb" gives "ui/menu/" and a sheet named
    // "icons.plist" becomes "ui/menu/icons.plist". A path without a slash gives an empty prefix.
    _filePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    stExpCocoNode* members = pCocoNode->GetChildArray(cocoLoader);
    const int count = members != nullptr ? pCocoNode->GetChildNum() : 0;
    float width = 0.0f;
    float height = 0.0f;
    ui::Widget* root = nullptr;
    // Members are handled in file order. The textures and both design sizes must therefore stand
    // before widgetTree, whose branch uses the sizes read so far and builds widgets that may need
    // the sheets' frames.
    for (int i = 0; i < count; ++i)
    {
        stExpCocoNode* member = members + i;
        const std::string key = member->GetName(cocoLoader);
        if (key == "textures")
        {
            stExpCocoNode* textures = member->GetChildArray(cocoLoader);
            const int n = textures != nullptr ? member->GetChildNum() : 0;
            for (int t = 0; t < n; ++t)
            {
                const std::string sheet = _filePath + textures[t].GetValue(cocoLoader);
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
            }
        }
        else if (key == "designWidth")
        {
            width = WidgetReader::valueToFloat(member->GetValue(cocoLoader));
        }
        else if (key == "designHeight")
        {
            height = WidgetReader::valueToFloat(member->GetValue(cocoLoader));
        }
        else if (key == "widgetTree")
        {
            // Both sides must be positive. A width of 960 with a height of 0 counts as no design
            // size, and the window size is stored in its place.
            if (width <= 0.0f || height <= 0.0f)
            {
                CCLog("Read design size error!\n");
                GUIReader::shareReader()->storeFileDesignSize(fileName, CCDirector::sharedDirector()->getWinSize());
            }
            else
            {
                GUIReader::shareReader()->storeFileDesignSize(fileName, CCSizeMake(width, height));
            }
            if (member->GetType(cocoLoader) == kObjectType)
                root = widgetFromBinary(cocoLoader, member);
            // A root layout with no size of its own takes the design size, for example 960 by 640.
            // The cast also gives null for a null root, so the size is not read from one.
            if (dynamic_cast<ui::Layout*>(root) != nullptr && root->getContentSize().equals(CCSizeZero))
                root->setSize(CCSizeMake(width, height));
        }
    }
    // A second pass, so the animations get the finished root wherever their member stands in the
    // file. Only the first such member is used.
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(members[i].GetName(cocoLoader), "animation") == 0)
        {
            ActionManager::shareManager()->initWithBinary(fileName, root, cocoLoader, members + i);
            break;
        }
    }
    return root;
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    stExpCocoNode* members = pCocoNode->GetChildArray(cocoLoader);
    const int count = members != nullptr ? pCocoNode->GetChildNum() : 0;
    std::string classname;
    ui::Widget* widget = nullptr;
    stExpCocoNode* childrenNode = nullptr;
    stExpCocoNode* optionsNode = nullptr;
    // The children and options are only noted here and used after the loop, because they may stand
    // before the class name and need the widget it creates.
    for (int i = 0; i < count; ++i)
    {
        const std::string key = members[i].GetName(cocoLoader);
        if (key == "classname")
        {
            const std::string value = members[i].GetValue(cocoLoader);
            if (!value.empty())
            {
                classname = value;
                widget = createGUI(classname);
            }
            else
            {
                CCLog("Warning!!! classname not found!");
            }
        }
        else if (key == "children")
        {
            childrenNode = members + i;
        }
        else if (key == "options")
        {
            optionsNode = members + i;
        }
    }

    WidgetReaderProtocol* reader = createWidgetReaderProtocol(getWidgetReaderClassName(classname));
    if (reader != nullptr)
    {
        // Unlike the JSON walk, which hands the reader an empty object, a node without options
        // skips the reader altogether.
        if (widget != nullptr && optionsNode != nullptr)
            setPropsForAllWidgetFromBinary(reader, widget, cocoLoader, optionsNode);
    }
    else
    {
        reader = createWidgetReaderProtocol(getWidgetReaderClassName(widget));
        if (reader != nullptr && widget != nullptr)
        {
            if (optionsNode != nullptr)
                setPropsForAllWidgetFromBinary(reader, widget, cocoLoader, optionsNode);
            rapidjson::Document customDoc;
            // The binary form stores custom properties as JSON text, so one kind of callback
            // serves both forms. Without options the lookup gives null, and the callback still
            // runs with an empty document.
            parseCustomProperty(customDoc, findCustomProperty(cocoLoader, optionsNode));
            setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, customDoc);
        }
        else
        {
            CCLog("Widget or WidgetReader doesn't exists!!!  Please check your csb file.");
        }
    }

    if (childrenNode != nullptr && childrenNode->GetType(cocoLoader) == kArrayType)
    {
        stExpCocoNode* elements = childrenNode->GetChildArray(cocoLoader);
        const int n = elements != nullptr ? childrenNode->GetChildNum() : 0;
        for (int i = 0; i < n; ++i)
        {
            // Elements that are not objects are skipped here, since the recursive call reads its
            // node without checking the type.
            if (elements[i].GetType(cocoLoader) != kObjectType)
                continue;
            ui::Widget* child = widgetFromBinary(cocoLoader, elements + i);
            if (child != nullptr && widget != nullptr)
                attachChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                                CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    // Nothing is checked for null here; both call sites have already tested the reader, the widget
    // and the options node.
    reader->setPropsFromBinary(widget, cocoLoader, pCocoNode);
}

void WidgetPropertiesReader0300::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options)
{
    WidgetReader::getInstance()->setCommonPropsFromJson(widget, options, true);
}

void WidgetPropertiesReader0300::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options)
{
    setOldColorKeys(widget, options);
}

void WidgetPropertiesReader0300::setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options)
{
    // The cast comes before any key is applied, so a widget of another kind is left wholly
    // unchanged.
    ui::Layout* panel = dynamic_cast<ui::Layout*>(widget);
    if (panel == nullptr)
        return;
    setPropsForWidgetFromJsonDictionary(widget, options);
    setOldLayoutKeys(panel, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options)
{
    ui::ScrollView* view = dynamic_cast<ui::ScrollView*>(widget);
    if (view == nullptr)
        return;
    // The layout step ends with the colour keys, so they are applied twice here, and the pass at
    // the end has the last word.
    setPropsForLayoutFromJsonDictionary(widget, options);
    setOldScrollKeys(view, options);
    view->setBounceEnabled(DictionaryHelper::shareHelper()->getBooleanValue_json(options, "bounceEnable"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForListViewFromJsonDictionary(ui::Widget* widget,
                                                                      const rapidjson::Value& options)
{
    ui::ListView* list = dynamic_cast<ui::ListView*>(widget);
    if (list == nullptr)
        return;
    // Common, layout and colour keys all come from this call; only the scrolling and list settings
    // are added after it.
    setPropsForLayoutFromJsonDictionary(widget, options);
    setOldScrollKeys(list, options);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    list->setGravity(WidgetReader::toEnum<ui::ListViewGravity>(dic->getIntValue_json(options, "gravity"),
                                                               ui::LISTVIEW_GRAVITY_CENTER_VERTICAL));
    list->setItemsMargin(dic->getFloatValue_json(options, "itemMargin"));
}

NS_CC_EXT_END
