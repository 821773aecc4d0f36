#include "extensions/Studio/Reader/WidgetPropertiesReader.h"

#include <cstdio>

#include "CCDirector.h"
#include "extensions/Studio/Action/ActionManager.h"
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
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

std::string WidgetPropertiesReader::getGUIClassName(const std::string& name)
{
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
    return name + "Reader";
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(ui::Widget* widget)
{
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
    return "WidgetReader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createWidgetReaderProtocol(const std::string& classname)
{
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::getInstance()->createObject(classname));
}

ui::Widget* WidgetPropertiesReader::buildFile(const rapidjson::Value& dic, const char* fullPath, const char* fileName)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    _filePath = fullPath != nullptr ? fullPath : "";
    const int textures = helper->getArrayCount_json(dic, "textures");
    for (int i = 0; i < textures; ++i)
    {
        const char* file = helper->getStringValueFromArray_json(dic, "textures", i);
        if (file == nullptr)
            continue;
        const std::string sheet = _filePath + file;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
    }

    const float designWidth = helper->getFloatValue_json(dic, "designWidth");
    const float designHeight = helper->getFloatValue_json(dic, "designHeight");
    GUIReader* reader = GUIReader::shareReader();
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
    if (root != nullptr && root->getContentSize().equals(CCSizeZero))
        root->setSize(CCSizeMake(designWidth, designHeight));

    const rapidjson::Value& animation = helper->getSubDictionary_json(dic, "animation");
    ActionManager::shareManager()->initWithDictionary(fileName, animation, root);
    return root;
}

NS_CC_EXT_END
