/*
 * Holds what the layout interpreters share: the mapping from class names to widgets and widget
 * readers, the frame in which a file is built, and setters for the older key names. buildFile
 * drives a load: it records the directory, loads the sprite sheets, stores the design size, and
 * then builds the tree through the virtual widgetFromJsonDictionary, which each interpreter
 * supplies. The directory must be in place before that call, because imageName prefixes it to
 * image names while widgets are being set up. The finished root goes to the ActionManager last, so
 * animations can be bound to a complete tree.
 */
#include "extensions/Studio/Reader/WidgetPropertiesReader.h"

#include <cstdio>

#include "CCDirector.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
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
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccUtils.h"

NS_CC_EXT_BEGIN

std::string WidgetPropertiesReader::getGUIClassName(const std::string& name)
{
    // File names that differ from the registered class names are translated here; any other name
    // passes through unchanged, so "Panel" gives "Layout" while "Slider" stays "Slider".
    if (name == "Panel")
        return "Layout";
    if (name == "TextArea")
        return "Label";
    if (name == "TextButton")
        return "Button";
    return name;
}

ui::Widget* WidgetPropertiesReader::createGUI(const std::string& classname)
{
    // The cast yields null both when the factory gives nothing and when the object it gives is not
    // a widget, so callers have to test the result.
    return dynamic_cast<ui::Widget*>(ObjectFactory::getInstance()->createObject(getGUIClassName(classname)));
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(const std::string& classname)
{
    std::string name = classname;
    if (name == "Panel")
        name = "Layout";
    else if (name == "LabelArea")
        name = "Label";
    else if (name == "TextButton")
        name = "Button";
    // The suffix is added after the translation: "Panel" becomes "LayoutReader", and an
    // untranslated "Slider" becomes "SliderReader".
    return name + "Reader";
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(ui::Widget* widget)
{
    // A null widget gives an empty name, which keeps it distinct from the "WidgetReader" that an
    // unrecognised type gets.
    if (widget == nullptr)
        return std::string();
    // Order matters: a list or page view is also a scroll view or layout.
    if (dynamic_cast<ui::Button*>(widget))
        return "ButtonReader";
    if (dynamic_cast<ui::CheckBox*>(widget))
        return "CheckBoxReader";
    if (dynamic_cast<ui::ImageView*>(widget))
        return "ImageViewReader";
    if (dynamic_cast<ui::LabelAtlas*>(widget))
        return "LabelAtlasReader";
    if (dynamic_cast<ui::LabelBMFont*>(widget))
        return "LabelBMFontReader";
    if (dynamic_cast<ui::Label*>(widget))
        return "LabelReader";
    if (dynamic_cast<ui::LoadingBar*>(widget))
        return "LoadingBarReader";
    if (dynamic_cast<ui::Slider*>(widget))
        return "SliderReader";
    if (dynamic_cast<ui::TextField*>(widget))
        return "TextFieldReader";
    if (dynamic_cast<ui::PageView*>(widget))
        return "PageViewReader";
    if (dynamic_cast<ui::ListView*>(widget))
        return "ListViewReader";
    if (dynamic_cast<ui::ScrollView*>(widget))
        return "ScrollViewReader";
    if (dynamic_cast<ui::Layout*>(widget))
        return "LayoutReader";
    // Reached by a plain widget and by any type that none of the tests above matches, so a new
    // widget class is treated as a plain widget until it gets its own test.
    return "WidgetReader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createWidgetReaderProtocol(const std::string& classname)
{
    // Expects a reader's class name, such as the "ButtonReader" that getWidgetReaderClassName
    // returns, not a widget's. An object that does not implement the protocol comes back as null.
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::getInstance()->createObject(classname));
}

ui::Widget* WidgetPropertiesReader::buildFile(const rapidjson::Value& dic, const char* fullPath, const char* fileName,
                                              bool logFileName)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    // Must precede the tree: the setters resolve image files against this directory. A null path
    // becomes an empty one, since a std::string cannot be assigned from null.
    _filePath = fullPath != nullptr ? fullPath : "";
    const int textures = helper->getArrayCount_json(dic, "textures");
    for (int i = 0; i < textures; ++i)
    {
        const char* file = helper->getStringValueFromArray_json(dic, "textures", i);
        // An entry without a usable name is passed over, and the remaining sheets still load.
        if (file == nullptr)
            continue;
        // The parts are joined without a separator, so the directory has to end in one: "ui/" and
        // "a.plist" give "ui/a.plist". The sheets go into the shared cache before any widget is
        // built, because merged images refer to their frames by name.
        const std::string sheet = _filePath + file;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
    }

    const float designWidth = helper->getFloatValue_json(dic, "designWidth");
    const float designHeight = helper->getFloatValue_json(dic, "designHeight");
    GUIReader* reader = GUIReader::shareReader();
    // One bad dimension rejects the pair: 960 by 0 stores the window size, not a mix of the two.
    if (designWidth <= 0.0f || designHeight <= 0.0f)
    {
        printf("Read design size error!\n");
        reader->storeFileDesignSize(fileName, CCDirector::sharedDirector()->getWinSize());
    }
    else
    {
        reader->storeFileDesignSize(fileName, CCSizeMake(designWidth, designHeight));
    }

    const rapidjson::Value& tree = helper->getSubDictionary_json(dic, "widgetTree");
    ui::Widget* root = tree.IsObject() ? widgetFromJsonDictionary(tree) : nullptr;
    // Only a root with no extent in either direction takes the design size; one of 100 by 0 keeps
    // what its own options gave it.
    if (root != nullptr && root->getContentSize().equals(CCSizeZero))
        root->setSize(CCSizeMake(designWidth, designHeight));

    const rapidjson::Value& animation = helper->getSubDictionary_json(dic, "animation");
    if (logFileName)
        CCLogDebug("file name == [%s]", fileName);
    // Runs whether or not a root was built, so a file without a widget tree hands on a null root
    // here.
    ActionManager::shareManager()->initWithDictionary(fileName, animation, root);
    return root;
}

void WidgetPropertiesReader::setOldColorKeys(ui::Widget* widget, const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    // A missing opacity leaves the widget's own value alone. The cast keeps the low eight bits, so
    // values belong in 0 to 255; 300 would become 44.
    if (dic->checkObjectExist_json(options, "opacity"))
        widget->setOpacity(static_cast<uint8_t>(dic->getIntValue_json(options, "opacity")));
    widget->setColor(ccc3(static_cast<uint8_t>(dic->getIntValue_json(options, "colorR", 255)),
                          static_cast<uint8_t>(dic->getIntValue_json(options, "colorG", 255)),
                          static_cast<uint8_t>(dic->getIntValue_json(options, "colorB", 255))));
    // With no anchor in the file, a plain widget is anchored at its centre and every other type at
    // its origin corner. Each axis falls back separately, so a file giving only anchorPointX = 1
    // leaves a plain widget at (1, 0.5).
    const float anchorDefault = widget->getWidgetType() == ui::WidgetTypeWidget ? 0.5f : 0.0f;
    widget->setAnchorPoint(ccp(dic->getFloatValue_json(options, "anchorPointX", anchorDefault),
                               dic->getFloatValue_json(options, "anchorPointY", anchorDefault)));
    widget->setFlipX(dic->getBooleanValue_json(options, "flipX"));
    widget->setFlipY(dic->getBooleanValue_json(options, "flipY"));
}

void WidgetPropertiesReader::setOldLayoutKeys(ui::Layout* panel, const rapidjson::Value& options) const
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    // A scroll view keeps its own clipping setting, even if the file carries "clipAble".
    if (dynamic_cast<ui::ScrollView*>(panel) == nullptr)
        panel->setClippingEnabled(dic->getBooleanValue_json(options, "clipAble"));
    const bool scale9 = dic->getBooleanValue_json(options, "backGroundScale9Enable");
    panel->setBackGroundImageScale9Enabled(scale9);
    // Passed for keys the file lacks: colour type none, black for each colour and an opacity of 0,
    // so a panel without colour keys gets no coloured background.
    LayoutReader::BackGroundDefaults none;
    none.solid = none.start = none.end = ccBLACK;
    none.vector = CCPointZero;
    none.opacity = 0;
    none.colorType = ui::LAYOUT_COLOR_NONE;
    LayoutReader::setBackGroundColorsFromJson(panel, options, none);
    const bool merged = dic->getBooleanValue_json(options, "useMergedTexture");
    const std::string image = imageName(dic->getStringValue_json(options, "backGroundImage"), merged);
    panel->setBackGroundImage(image.c_str(), merged ? ui::UI_TEX_TYPE_PLIST : ui::UI_TEX_TYPE_LOCAL);
    if (scale9)
        panel->setBackGroundImageCapInsets(WidgetReader::capInsetsFromJson(options, 0.0f));
}

void WidgetPropertiesReader::setOldScrollKeys(ui::ScrollView* view, const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    view->setInnerContainerSize(
        CCSizeMake(dic->getFloatValue_json(options, "innerWidth"), dic->getFloatValue_json(options, "innerHeight")));
    // The direction is read as a float and converted through ccSaturatingInt, because a direct
    // cast of a float outside the range of int is undefined. A value of 2.7 counts as 2.
    view->setDirection(WidgetReader::toEnum<ui::SCROLLVIEW_DIR>(
        ccSaturatingInt(dic->getFloatValue_json(options, "direction")), ui::SCROLLVIEW_DIR_BOTH));
}

std::string WidgetPropertiesReader::imageName(const char* name, bool merged) const
{
    // Without this test an empty name would resolve to the bare directory, and the caller would
    // try to load "ui/" as an image.
    if (name == nullptr || name[0] == '\0')
        return std::string();
    // With the directory "ui/", "a.png" stays "a.png" when merged and becomes "ui/a.png"
    // otherwise. The caller has to pass the matching texture type along with the result.
    return merged ? std::string(name) : _filePath + name;
}

NS_CC_EXT_END
