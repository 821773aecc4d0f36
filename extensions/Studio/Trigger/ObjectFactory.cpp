/*
 * Turns class names into objects through one map from name to creation function. Entries arrive in
 * two ways: from the built-in table, loaded while the shared factory is being made, and from TInfo
 * objects constructed with a name, which register themselves. createGUI and createComponent first
 * translate the name they are given and then go through createObject, which looks it up and runs
 * its function. An unregistered name gives null, so callers have to check the result.
 */
#include "extensions/Studio/Trigger/ObjectFactory.h"

#include "extensions/Studio/Components/CCComAttribute.h"
#include "extensions/Studio/Components/CCComAudio.h"
#include "extensions/Studio/Components/CCComController.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/Reader/WidgetReader/ButtonReader/ButtonReader.h"
#include "extensions/Studio/Reader/WidgetReader/CheckBoxReader/CheckBoxReader.h"
#include "extensions/Studio/Reader/WidgetReader/ImageViewReader/ImageViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelReader/LabelReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelAtlasReader/LabelAtlasReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelBMFontReader/LabelBMFontReader.h"
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"
#include "extensions/Studio/Reader/WidgetReader/ListViewReader/ListViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/LoadingBarReader/LoadingBarReader.h"
#include "extensions/Studio/Reader/WidgetReader/PageViewReader/PageViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/ScrollViewReader/ScrollViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/SliderReader/SliderReader.h"
#include "extensions/Studio/Reader/WidgetReader/TextFieldReader/TextFieldReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"
#include "platform/CCCommon.h"

namespace lantern {
namespace extension {

// Registers nothing, which lets registerBuiltins fill an entry by hand.
ObjectFactory::TInfo::TInfo()
    : _class()
    , _fun(nullptr)
{
}

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins)
    : _class(type)
    , _fun(ins)
{
    // This may run during static initialisation, before main. That works in any order of object
    // files because getInstance makes the factory, built-ins included, on first use.
    ObjectFactory::getInstance()->registerType(*this);
}

// Copying does not register again; the map relies on this, since it stores copies of the entries.
ObjectFactory::TInfo::TInfo(const TInfo& t)
    : _class(t._class)
    , _fun(t._fun)
{
}

ObjectFactory::TInfo::~TInfo()
{
    _class.clear();
    _fun = nullptr;
}

ObjectFactory::TInfo& ObjectFactory::TInfo::operator=(const TInfo& t)
{
    _class = t._class;
    _fun = t._fun;
    return *this;
}

ObjectFactory* ObjectFactory::getInstance()
{
    // The built-ins go in before the pointer is handed out, so no caller sees a factory without
    // them. Code run inside this initialiser must not call getInstance, because the static is
    // still being initialised.
    static ObjectFactory* sharedFactory = [] {
        ObjectFactory* factory = new ObjectFactory();
        factory->registerBuiltins();
        return factory;
    }();
    return sharedFactory;
}

ObjectFactory::ObjectFactory()
{
}

ObjectFactory::~ObjectFactory()
{
    _typeMap.clear();
}

void ObjectFactory::registerBuiltins()
{
    // Classes that later come with their own creation functions are added to this list.
    static const struct
    {
        const char* name;
        // A plain function pointer, so a lambda in this table, such as the one for "Layout", must
        // capture nothing.
        Instance fun;
    } builtins[] = {
        {"Button", &ui::Button::createInstance},
        {"CheckBox", &ui::CheckBox::createInstance},
        {"ImageView", &ui::ImageView::createInstance},
        {"Label", &ui::Label::createInstance},
        {"LabelAtlas", &ui::LabelAtlas::createInstance},
        {"LabelBMFont", &ui::LabelBMFont::createInstance},
        {"LoadingBar", &ui::LoadingBar::createInstance},
        {"Slider", &ui::Slider::createInstance},
        {"TextField", &ui::TextField::createInstance},
        {"Layout", []() -> CCObject* { return ui::Layout::create(); }},
        {"ListView", &ui::ListView::createInstance},
        {"PageView", &ui::PageView::createInstance},
        {"ScrollView", &ui::ScrollView::createInstance},
        {"WidgetReader", &WidgetReader::createInstance},
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"LabelAtlasReader", &LabelAtlasReader::createInstance},
        {"LabelReader", &LabelReader::createInstance},
        {"LabelBMFontReader", &LabelBMFontReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"CCComRender", &CCComRender::createInstance},
        {"CCComAttribute", &CCComAttribute::createInstance},
        {"CCComAudio", &CCComAudio::createInstance},
        {"CCComController", &CCComController::createInstance},
    };
    for (const auto& b : builtins)
    {
        // The default constructor is needed here: the two-argument one calls getInstance, which is
        // still running at this point.
        TInfo t;
        t._class = b.name;
        t._fun = b.fun;
        registerType(t);
    }
}

void ObjectFactory::registerType(const TInfo& t)
{
    // insert leaves an existing entry alone. A later TInfo("ButtonReader", f) therefore changes
    // nothing, as the built-in entry is already there.
    _typeMap.insert(std::make_pair(t._class, t));
}

CCObject* ObjectFactory::createObject(std::string name)
{
    std::map<std::string, TInfo>::const_iterator it = _typeMap.find(name);
    if (it == _typeMap.end() || it->second._fun == nullptr)
        return nullptr;
    // Whether the object is new depends on the function: WidgetReader's hands out its shared
    // instance, so callers must not assume that they own the result.
    return it->second._fun();
}

ui::Widget* ObjectFactory::createGUI(std::string name)
{
    // The name is passed by value, so it can be rewritten here without touching the caller's
    // string.
    if (name == "Panel")
        name = "Layout";
    else if (name == "TextArea")
        name = "Label";
    else if (name == "TextButton")
        name = "Button";
    // The cast passes null through and also turns other kinds of object into null: "WidgetReader"
    // is registered, but its object is not a widget.
    return dynamic_cast<ui::Widget*>(createObject(name));
}

CCObject* ObjectFactory::createComponent(std::string name)
{
    std::string registered;
    // Five names share the render component, so the object made does not tell which of them was
    // asked for.
    if (name == "CCSprite" || name == "CCTMXTiledMap" || name == "CCParticleSystemQuad" || name == "CCArmature"
        || name == "GUIComponent")
        registered = "CCComRender";
    else if (name == "CCComAudio" || name == "CCBackgroundAudio")
        registered = "CCComAudio";
    else if (name == "CCComController" || name == "CCComAttribute" || name == "CCScene")
        registered = name;
    else
    {
        // A name outside the groups above is reported and gives null without a lookup, even if it
        // is registered: "Button" ends here.
        ccAssertFailed("Unregistered Component!");
        return nullptr;
    }
    return createObject(registered);
}

}  // namespace extension
}  // namespace lantern
