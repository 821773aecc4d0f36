#include "extensions/Studio/Reader/WidgetPropertiesReader0250.h"

#include <cstring>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "extensions/Studio/Json/DictionaryHelper.h"

NS_CC_EXT_BEGIN

namespace {

typedef ui::Widget* (*MakeWidget)();
typedef void (WidgetPropertiesReader0250::*Setter)(ui::Widget*, const rapidjson::Value&);

template <typename W>
ui::Widget* make()
{
    return W::create();
}

struct Kind
{
    const char* classname;
    MakeWidget make;
    Setter setter;
};

const Kind kKinds[] = {
    {"Button", &make<ui::Button>, &WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary},
    {"CheckBox", &make<ui::CheckBox>, &WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary},
    {"Label", &make<ui::Label>, &WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary},
    {"LabelAtlas", &make<ui::LabelAtlas>, &WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary},
    {"LoadingBar", &make<ui::LoadingBar>, &WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary},
    {"ScrollView", &make<ui::ScrollView>, &WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary},
    {"TextArea", &make<ui::Label>, &WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary},
    {"TextButton", &make<ui::Button>, &WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary},
    {"TextField", &make<ui::TextField>, &WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary},
    {"ImageView", &make<ui::ImageView>, &WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary},
    {"Panel", &make<ui::Layout>, &WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary},
    {"Slider", &make<ui::Slider>, &WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary},
    {"LabelBMFont", &make<ui::LabelBMFont>, &WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary},
    {"DragPanel", &make<ui::ScrollView>, &WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary},
};

const rapidjson::Value& emptyObject()
{
    static const rapidjson::Value empty(rapidjson::kObjectType);
    return empty;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0250::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    return buildFile(dic, fullPath, fileName);
}

ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& data)
{
    if (!data.IsObject())
        return nullptr;
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const char* classname = helper->getStringValue_json(data, "classname");
    const rapidjson::Value& found = helper->getSubDictionary_json(data, "options");
    const rapidjson::Value& options = found.IsObject() ? found : emptyObject();

    ui::Widget* widget = nullptr;
    for (const Kind& kind : kKinds)
    {
        if (classname != nullptr && std::strcmp(classname, kind.classname) == 0)
        {
            widget = kind.make();
            (this->*kind.setter)(widget, options);
            break;
        }
    }

    const int childCount = helper->getArrayCount_json(data, "children");
    for (int i = 0; i < childCount; ++i)
    {
        ui::Widget* child = widgetFromJsonDictionary(helper->getSubDictionary_json(data, "children", i));
        if (child != nullptr && widget != nullptr)
            widget->addChild(child);
    }
    return widget;
}

void WidgetPropertiesReader0250::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol*, ui::Widget*,
                                                                        const rapidjson::Value&)
{
}

void WidgetPropertiesReader0250::setPropsForAllCustomWidgetFromJsonDictionary(const std::string&, ui::Widget*,
                                                                              const rapidjson::Value&)
{
}

ui::Widget* WidgetPropertiesReader0250::createWidgetFromBinary(CocoLoader*, stExpCocoNode*, const char*)
{
    return nullptr;
}

ui::Widget* WidgetPropertiesReader0250::widgetFromBinary(CocoLoader*, stExpCocoNode*)
{
    return nullptr;
}

void WidgetPropertiesReader0250::setPropsForAllWidgetFromBinary(WidgetReaderProtocol*, ui::Widget*, CocoLoader*,
                                                                stExpCocoNode*)
{
}

void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    if (dic->checkObjectExist_json(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(dic->getBooleanValue_json(options, "ignoreSize"));
    widget->setSize(CCSizeMake(dic->getFloatValue_json(options, "width"), dic->getFloatValue_json(options, "height")));
    widget->setTag(dic->getIntValue_json(options, "tag"));
    widget->setActionTag(dic->getIntValue_json(options, "actiontag"));
    widget->setTouchEnabled(dic->getBooleanValue_json(options, "touchAble"));
    widget->setName(dic->getStringValue_json(options, "name", "default"));
    widget->setPosition(ccp(dic->getFloatValue_json(options, "x"), dic->getFloatValue_json(options, "y")));
    if (dic->checkObjectExist_json(options, "scaleX"))
        widget->setScaleX(dic->getFloatValue_json(options, "scaleX"));
    if (dic->checkObjectExist_json(options, "scaleY"))
        widget->setScaleY(dic->getFloatValue_json(options, "scaleY"));
    if (dic->checkObjectExist_json(options, "rotation"))
        widget->setRotation(dic->getFloatValue_json(options, "rotation"));
    if (dic->checkObjectExist_json(options, "visible"))
        widget->setVisible(dic->getBooleanValue_json(options, "visible"));
    widget->setZOrder(dic->getIntValue_json(options, "ZOrder"));
}

void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    if (dic->checkObjectExist_json(options, "opacity"))
        widget->setOpacity(static_cast<uint8_t>(dic->getIntValue_json(options, "opacity")));
    widget->setColor(ccc3(static_cast<uint8_t>(dic->getIntValue_json(options, "colorR", 255)),
                          static_cast<uint8_t>(dic->getIntValue_json(options, "colorG", 255)),
                          static_cast<uint8_t>(dic->getIntValue_json(options, "colorB", 255))));
    const float anchorDefault = widget->getWidgetType() == ui::WidgetTypeWidget ? 0.5f : 0.0f;
    widget->setAnchorPoint(ccp(dic->getFloatValue_json(options, "anchorPointX", anchorDefault),
                               dic->getFloatValue_json(options, "anchorPointY", anchorDefault)));
    widget->setFlipX(dic->getBooleanValue_json(options, "flipX"));
    widget->setFlipY(dic->getBooleanValue_json(options, "flipY"));
}

void WidgetPropertiesReader0250::setCommonProps(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

#define LANTERN_KIND_SETTER(Kind)                                                                              \
    void WidgetPropertiesReader0250::setPropsFor##Kind##FromJsonDictionary(ui::Widget* widget,                  \
                                                                           const rapidjson::Value& options)     \
    {                                                                                                          \
        setCommonProps(widget, options);                                                                       \
    }

LANTERN_KIND_SETTER(Button)
LANTERN_KIND_SETTER(CheckBox)
LANTERN_KIND_SETTER(ImageView)
LANTERN_KIND_SETTER(Label)
LANTERN_KIND_SETTER(LabelAtlas)
LANTERN_KIND_SETTER(LabelBMFont)
LANTERN_KIND_SETTER(LoadingBar)
LANTERN_KIND_SETTER(Slider)
LANTERN_KIND_SETTER(TextField)
LANTERN_KIND_SETTER(Layout)
LANTERN_KIND_SETTER(ScrollView)

#undef LANTERN_KIND_SETTER

NS_CC_EXT_END
