/*
 * Builds widget trees from one version of the JSON layout format; the binary entry points return
 * null or do nothing. createWidget hands the file to the inherited buildFile, which calls back
 * into widgetFromJsonDictionary for the root, and that method recurses through "children". Each
 * class name is looked up in a table that pairs a factory with a setter. The typed setters keep
 * one order: common properties, then the type's own keys, then colour, anchor and flips. They
 * depend on the directory that buildFile stores, so they have to run within or after such a load.
 */
#include "extensions/Studio/Reader/WidgetPropertiesReader0250.h"

#include <cstring>

#include "CCDirector.h"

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
#include "support/ccUtils.h"
#include "extensions/Studio/Reader/WidgetReader/LabelReader/LabelReader.h"
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"

NS_CC_EXT_BEGIN

namespace {

// One signature for every factory in the table, whatever the concrete widget type.
typedef ui::Widget* (*MakeWidget)();
// A pointer to member, so it needs an instance to be called on. The setters it refers to must be
// publicly accessible, because the table below names them from outside the class.
typedef void (WidgetPropertiesReader0250::*Setter)(ui::Widget*, const rapidjson::Value&);

// Adapts W::create to the table's signature. A pointer to a function returning W* does not convert
// to one returning ui::Widget*, but the returned pointer itself does.
template <typename W>
ui::Widget* make()
{
    return W::create();
}

// One row of the class table. The two functions must agree on the type: the setter downcasts with
// static_cast, unchecked, so pairing it with another type's factory would be undefined behaviour.
struct Kind
{
    // Compared with strcmp, so the match is exact and case-sensitive.
    const char* classname;
    MakeWidget make;
    Setter setter;
};

// The class names this version accepts. Several are aliases for one widget type: "TextArea" builds
// a Label, "TextButton" a Button, "DragPanel" a ScrollView. The first match wins, so names should
// stay unique, and supporting another class takes a new row here.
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

// Stands in for missing options, so the setters can look up keys in an object and find each one
// absent; rapidjson asserts on a member lookup in a value that is not an object. It is static
// because callers keep the reference after the call.
const rapidjson::Value& emptyObject()
{
    static const rapidjson::Value empty(rapidjson::kObjectType);
    return empty;
}

}  // namespace

ui::Widget* WidgetPropertiesReader0250::createWidget(const rapidjson::Value& dic, const char* fullPath,
                                                     const char* fileName)
{
    // The final argument leaves out the debug line with the file name that buildFile can write.
    return buildFile(dic, fullPath, fileName, false);
}

ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& data)
{
    // Also covers the recursion: a child entry that is not an object gives null and is passed over
    // by its parent.
    if (!data.IsObject())
        return nullptr;
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const char* classname = helper->getStringValue_json(data, "classname");
    const rapidjson::Value& found = helper->getSubDictionary_json(data, "options");
    // Options that are missing or not an object do not reject the widget; it is still created and
    // its setter runs with every key absent.
    const rapidjson::Value& options = found.IsObject() ? found : emptyObject();

    ui::Widget* widget = nullptr;
    for (const Kind& kind : kKinds)
    {
        // The null test comes first because strcmp needs two strings. A null class name matches no
        // row, so the widget stays null.
        if (classname != nullptr && std::strcmp(classname, kind.classname) == 0)
        {
            // The setter runs straight after creation and before this node is returned. A child
            // therefore already has its tag, position and z-order by the time its parent attaches
            // it.
            widget = kind.make();
            (this->*kind.setter)(widget, options);
            break;
        }
    }

    // The children are built even when this node's class is unknown, but then there is nothing to
    // attach them to. In a chain Panel, unknown class, Button, the middle node returns null and
    // the Button does not move up to the Panel. The recursion goes as deep as the file nests.
    const int childCount = helper->getArrayCount_json(data, "children");
    for (int i = 0; i < childCount; ++i)
    {
        ui::Widget* child = widgetFromJsonDictionary(helper->getSubDictionary_json(data, "children", i));
        if (child != nullptr && widget != nullptr)
            widget->addChild(child);
    }
    // Null for an unknown class name; the caller leaves such a node out of its tree.
    return widget;
}

// The base class requires this hook, but here properties are applied by the setters in the class
// table, so it leaves the widget untouched.
void WidgetPropertiesReader0250::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol*, ui::Widget*,
                                                                        const rapidjson::Value&)
{
}

void WidgetPropertiesReader0250::setPropsForAllCustomWidgetFromJsonDictionary(const std::string&, ui::Widget*,
                                                                              const rapidjson::Value&)
{
}

// Null tells the caller that no tree was built; this interpreter reads JSON only.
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

// First step of the typed setters, directly or through the layout setter. Keys read without a
// presence test overwrite the widget's value even when absent, while the guarded ones leave it
// alone.
void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                     const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    // Set ahead of the size, so that the size below is applied in the mode the file asks for.
    if (dic->checkObjectExist_json(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(dic->getBooleanValue_json(options, "ignoreSize"));
    // Unguarded: a missing width or height is stored as 0. Scale-9 buttons, images and sliders may
    // replace this size later, in their own setters.
    widget->setSize(CCSizeMake(dic->getFloatValue_json(options, "width"), dic->getFloatValue_json(options, "height")));
    widget->setTag(dic->getIntValue_json(options, "tag"));
    widget->setActionTag(dic->getIntValue_json(options, "actiontag"));
    widget->setTouchEnabled(dic->getBooleanValue_json(options, "touchAble"));
    // A widget without a name in the file is called "default", so that name may occur many times
    // in one tree.
    widget->setName(dic->getStringValue_json(options, "name", "default"));
    widget->setPosition(ccp(dic->getFloatValue_json(options, "x"), dic->getFloatValue_json(options, "y")));
    // Scale, rotation and visibility are read only when present. An absent scaleX would otherwise
    // be read as 0 and collapse the widget to nothing, instead of leaving its own scale in place.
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

// Last step of every typed setter, so colour, opacity, anchor and flips are applied once the
// type's textures and texts have been set.
void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget,
                                                                          const rapidjson::Value& options)
{
    setOldColorKeys(widget, options);
}

namespace {

// Has to receive the same flag as imageName. A merged name is a bare frame name and an unmerged
// one is a path; with differing flags, one would be looked up as the other.
ui::TextureResType imageType(bool merged) { return merged ? ui::UI_TEX_TYPE_PLIST : ui::UI_TEX_TYPE_LOCAL; }

// Separates an absent key from one holding the default value, which the plain getters cannot do.
bool has(const rapidjson::Value& options, const char* key)
{
    return DictionaryHelper::shareHelper()->checkObjectExist_json(options, key);
}

// Guards pairs that make sense only together. With just one of the two present, the other would be
// read as 0 and give a size with no extent in that direction.
bool hasBoth(const rapidjson::Value& options, const char* a, const char* b) { return has(options, a) && has(options, b); }

// An absent key counts as 0, so callers check the pair with hasBoth beforehand.
CCSize sizeOf(const rapidjson::Value& options, const char* width, const char* height)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    return CCSizeMake(dic->getFloatValue_json(options, width), dic->getFloatValue_json(options, height));
}

}  // namespace

// The widget must be a ui::Button, as the table's rows "Button" and "TextButton" ensure; the cast
// below does not check it. The other typed setters rely on their rows in the same way.
void WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::Button* button = static_cast<ui::Button*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool scale9 = dic->getBooleanValue_json(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    // A state without an image gives an empty string, so loadTextures receives "" for it and not a
    // null pointer or the bare directory.
    const std::string normal = imageName(dic->getStringValue_json(options, "normal"), merged);
    const std::string pressed = imageName(dic->getStringValue_json(options, "pressed"), merged);
    const std::string disabled = imageName(dic->getStringValue_json(options, "disabled"), merged);
    const CCRect capInsets = WidgetReader::capInsetsFromJson(options, 0.0f);
    button->loadTextures(normal.c_str(), pressed.c_str(), disabled.c_str(), imageType(merged));
    // The scale-9 size replaces the one set from "width" and "height": with width 40 and
    // scale9Width 120, the button ends up 120 wide. If either scale-9 dimension is missing, the
    // common size stays.
    if (scale9)
    {
        button->setCapInsets(capInsets);
        if (hasBoth(options, "scale9Width", "scale9Height"))
            button->setSize(sizeOf(options, "scale9Width", "scale9Height"));
    }
    // Tests for presence, not content: a missing text keeps the button's title, while an empty one
    // in the file is still applied.
    if (const char* text = dic->getStringValue_json(options, "text"))
        button->setTitleText(text);
    // Set without a presence test; white is handed over as the default for files that carry no
    // text colour.
    button->setTitleColor(LayoutReader::colorFromJson(options, "textColorR", "textColorG", "textColorB", ccWHITE));
    if (has(options, "fontSize"))
        button->setTitleFontSize(static_cast<float>(dic->getIntValue_json(options, "fontSize")));
    if (const char* font = dic->getStringValue_json(options, "fontName"))
        button->setTitleFontName(font);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget,
                                                                      const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::CheckBox* box = static_cast<ui::CheckBox*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    // The order must follow the parameters of loadTextures: normal box, selected box, cross, then
    // the disabled box and the disabled cross. Swapping two entries would put images on the wrong
    // states without any error.
    static const char* const kKeys[] = {"backGroundBox", "backGroundBoxSelected", "frontCross",
                                        "backGroundBoxDisabled", "frontCrossDisabled"};
    // Keeps the five strings alive until loadTextures has returned, since the c_str pointers
    // passed to it point into them. The length has to match the key list.
    std::string names[5];
    for (int i = 0; i < 5; ++i)
        names[i] = imageName(dic->getStringValue_json(options, kKeys[i]), merged);
    box->loadTextures(names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(), names[4].c_str(),
                      imageType(merged));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::ImageView* view = static_cast<ui::ImageView*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool scale9 = has(options, "scale9Enable") && dic->getBooleanValue_json(options, "scale9Enable");
    view->setScale9Enabled(scale9);
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    // The temporary name lives until the end of the statement, so its pointer is valid for the
    // whole call.
    view->loadTexture(imageName(dic->getStringValue_json(options, "fileName"), merged).c_str(), imageType(merged));
    if (scale9)
    {
        // Replaces the size taken from "width" and "height", but only for a scale-9 image that
        // gives both dimensions.
        if (hasBoth(options, "scale9Width", "scale9Height"))
            view->setSize(sizeOf(options, "scale9Width", "scale9Height"));
        view->setCapInsets(WidgetReader::capInsetsFromJson(options, 0.0f));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary(ui::Widget* widget,
                                                                   const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::Label* label = static_cast<ui::Label*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    label->setTouchScaleChangeEnabled(dic->getBooleanValue_json(options, "touchScaleEnable"));
    // A label without a text keeps its own.
    if (const char* text = dic->getStringValue_json(options, "text"))
        label->setText(text);
    // The guard keeps the label's own font size when the file gives none; the alignments below are
    // guarded for the same reason.
    if (has(options, "fontSize"))
        label->setFontSize(dic->getIntValue_json(options, "fontSize"));
    if (const char* font = dic->getStringValue_json(options, "fontName"))
        label->setFontName(font);
    // The area is set only as a pair, so a file with just "areaWidth" leaves the label's area as
    // it was.
    if (hasBoth(options, "areaWidth", "areaHeight"))
        label->setTextAreaSize(sizeOf(options, "areaWidth", "areaHeight"));
    if (has(options, "hAlignment"))
        label->setTextHorizontalAlignment(LabelReader::toHorizontal(dic->getIntValue_json(options, "hAlignment")));
    if (has(options, "vAlignment"))
        label->setTextVerticalAlignment(LabelReader::toVertical(dic->getIntValue_json(options, "vAlignment")));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::LabelAtlas* atlas = static_cast<ui::LabelAtlas*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const char* file = dic->getStringValue_json(options, "charMapFile");
    const char* text = dic->getStringValue_json(options, "stringValue");
    const char* start = dic->getStringValue_json(options, "startCharMap");
    // setProperty takes all its values in one call, so the atlas is set up completely or not at
    // all. The text may be empty, but the file name may not, since the path would then be the
    // directory alone.
    if (text != nullptr && file != nullptr && file[0] != '\0' && start != nullptr &&
        hasBoth(options, "itemWidth", "itemHeight"))
    {
        // The file gives the cell size in texture pixels, and dividing by the content scale turns
        // it into points: an itemWidth of 48 at scale 2 becomes 24. Fractions are cut off, so 25
        // at scale 2 gives 12.
        const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
        atlas->setProperty(text, _filePath + file,
                           ccSaturatingInt(dic->getIntValue_json(options, "itemWidth") / scale),
                           ccSaturatingInt(dic->getIntValue_json(options, "itemHeight") / scale), start);
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget,
                                                                         const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::LabelBMFont* label = static_cast<ui::LabelBMFont*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    // Without a file name there is no font to load; the directory alone names none.
    const std::string file = imageName(dic->getStringValue_json(options, "fileName"), false);
    // The name was resolved as unmerged, because a bitmap font is always loaded from a file beside
    // the layout and "useMergedTexture" plays no part. An empty result leaves the label's font
    // unchanged.
    if (!file.empty())
        label->setFntFile(file.c_str());
    if (const char* text = dic->getStringValue_json(options, "text"))
        label->setText(text);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::LoadingBar* bar = static_cast<ui::LoadingBar*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    // A missing "texture" is passed on as an empty name; there is no presence test here.
    bar->loadTexture(imageName(dic->getStringValue_json(options, "texture"), merged).c_str(), imageType(merged));
    bar->setDirection(WidgetReader::toEnum<ui::LoadingBarType>(dic->getIntValue_json(options, "direction"),
                                                               ui::LoadingBarTypeRight));
    // Also set when the key is absent, so the file's percentage replaces the bar's own in every
    // case.
    bar->setPercent(dic->getIntValue_json(options, "percent"));
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::Slider* slider = static_cast<ui::Slider*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool scale9 = dic->getBooleanValue_json(options, "barTextureScale9Enable");
    slider->setScale9Enabled(scale9);
    // Read in every case but used only when the slider is scale-9 and names a bar image; otherwise
    // the common size stands.
    const float length = dic->getFloatValue_json(options, "length");
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    const ui::TextureResType type = imageType(merged);
    // The bar is the one image here that is loaded only if its key exists. The ball and progress
    // images are loaded regardless, with an empty name for a missing key.
    if (has(options, "barFileName"))
    {
        slider->loadBarTexture(imageName(dic->getStringValue_json(options, "barFileName"), merged).c_str(), type);
        // Only the width comes from the file. The height is read back after the bar has loaded, so
        // the load must stay first: a length of 200 with a content height of 14 gives 200 by 14.
        if (scale9)
            slider->setSize(CCSizeMake(length, slider->getContentSize().height));
    }
    const std::string normal = imageName(dic->getStringValue_json(options, "ballNormal"), merged);
    const std::string pressed = imageName(dic->getStringValue_json(options, "ballPressed"), merged);
    const std::string disabled = imageName(dic->getStringValue_json(options, "ballDisabled"), merged);
    slider->loadSlidBallTextures(normal.c_str(), pressed.c_str(), disabled.c_str(), type);
    slider->setPercent(dic->getIntValue_json(options, "percent"));
    slider->loadProgressBarTexture(imageName(dic->getStringValue_json(options, "progressBarFileName"), merged).c_str(),
                                   type);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary(ui::Widget* widget,
                                                                       const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    ui::TextField* field = static_cast<ui::TextField*>(widget);
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    if (const char* placeHolder = dic->getStringValue_json(options, "placeHolder"))
        field->setPlaceHolder(placeHolder);
    if (const char* text = dic->getStringValue_json(options, "text"))
        field->setText(text);
    if (has(options, "fontSize"))
        field->setFontSize(dic->getIntValue_json(options, "fontSize"));
    if (const char* font = dic->getStringValue_json(options, "fontName"))
        field->setFontName(font);
    // The touch size is separate from the widget's size and is left alone unless both dimensions
    // are present.
    if (hasBoth(options, "touchSizeWidth", "touchSizeHeight"))
        field->setTouchSize(sizeOf(options, "touchSizeWidth", "touchSizeHeight"));
    const bool maxLengthEnabled = dic->getBooleanValue_json(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLengthEnabled);
    // A maximum length in the file counts only while the limit is on: maxLength 10 with
    // maxLengthEnable false is ignored.
    if (maxLengthEnabled)
        field->setMaxLength(dic->getIntValue_json(options, "maxLength"));
    const bool password = dic->getBooleanValue_json(options, "passwordEnable");
    field->setPasswordEnabled(password);
    const char* style = dic->getStringValue_json(options, "passwordStyleText");
    // The masking text needs password mode as well as a value; without the key, the field keeps
    // its own masking text.
    if (password && style != nullptr)
        field->setPasswordStyleText(style);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Also the first stage of the scroll view setter, so the widget may be a ui::ScrollView here. The
// cast holds because a scroll view is a layout, and setOldLayoutKeys tests for that case when it
// comes to clipping.
void WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary(ui::Widget* widget,
                                                                    const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    setOldLayoutKeys(static_cast<ui::Layout*>(widget), options);
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary(ui::Widget* widget,
                                                                        const rapidjson::Value& options)
{
    // Covers the common, layout and colour keys in one call, so the common setter must not be
    // called separately here.
    setPropsForLayoutFromJsonDictionary(widget, options);
    ui::ScrollView* view = static_cast<ui::ScrollView*>(widget);
    // Comes after the layout stage, so the view's outer size is already set when the inner
    // container gets its own.
    setOldScrollKeys(view, options);
    view->setBounceEnabled(DictionaryHelper::shareHelper()->getBooleanValue_json(options, "bounceEnable"));
    // The layout stage has already applied these keys once. This pass repeats them from the same
    // options, which leaves the same values in place and keeps colours as the last step, after the
    // scroll keys.
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

NS_CC_EXT_END
