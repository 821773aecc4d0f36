#include "extensions/Studio/Reader/WidgetReader/SliderReader/SliderReader.h"

#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

// The five images, in the order the JSON form loads them.
const WidgetReader::ImageKey<ui::Slider> kImages[] = {
    {"barFileNameData", &ui::Slider::loadBarTexture},
    {"ballNormalData", &ui::Slider::loadSlidBallTextureNormal},
    {"ballPressedData", &ui::Slider::loadSlidBallTexturePressed},
    {"ballDisabledData", &ui::Slider::loadSlidBallTextureDisabled},
    {"progressBarData", &ui::Slider::loadProgressBarTexture},
};
const int kBar = 0;
const int kProgressBar = 4;

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(SliderReader)

void SliderReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::Slider* slider = dynamic_cast<ui::Slider*>(widget);
    if (slider == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const bool scale9 = dic->getBooleanValue_json(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    const float length = dic->getFloatValue_json(options, "length", 290.0f);
    for (int i = 0; i <= kProgressBar; ++i)
    {
        if (i == kProgressBar)
            slider->setPercent(dic->getIntValue_json(options, "percent"));
        loadImageFromJson(slider, options, kImages[i]);
        if (i == kBar && scale9)
            slider->setSize(CCSizeMake(length, slider->getContentSize().height));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void SliderReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::Slider* slider = dynamic_cast<ui::Slider*>(widget);
    if (slider == nullptr)
        return;
    beginSetBasicProperties(widget);
    int percent = 0;
    float length = 0.0f;
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        if (key == "scale9Enable")
            slider->setScale9Enabled(valueToBool(value));
        else if (key == "percent")
            percent = valueToInt(value);
        else if (key == "length")
            length = valueToFloat(value);
        else
            loadImageFromBinary(slider, cocoLoader, child, key, kImages);
    });
    endSetBasicProperties(widget);
    slider->setPercent(percent);
    if (slider->isScale9Enabled())
        slider->setSize(CCSizeMake(length, slider->getContentSize().height));
}

NS_CC_EXT_END
