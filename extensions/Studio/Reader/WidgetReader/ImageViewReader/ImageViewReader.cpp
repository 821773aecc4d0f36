/*
 * Fills an image view with its picture, scale-9 flag, size and cap insets, from JSON or binary
 * options. The JSON path looks keys up by name, so it can settle the scale-9 flag before the size
 * and insets. The binary path meets keys in stored order, so it sets what it can during the walk
 * and leaves the insets until afterwards.
 */
#include "extensions/Studio/Reader/WidgetReader/ImageViewReader/ImageViewReader.h"

#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

LANTERN_WIDGET_READER_INSTANCE(ImageViewReader)

void ImageViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::ImageView* view = dynamic_cast<ui::ImageView*>(widget);
    if (view == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    std::string image;
    ui::TextureResType type;
    if (resourceFromJson(options, "fileNameData", image, type))
        view->loadTexture(image.c_str(), type);
    const bool scale9 =
        dic->checkObjectExist_json(options, "scale9Enable") && dic->getBooleanValue_json(options, "scale9Enable");
    view->setScale9Enabled(scale9);
    if (scale9)
    {
        // A missing side falls back to 80: a scale9Width of 120 alone gives 120 by 80.
        view->setSize(CCSizeMake(dic->getFloatValue_json(options, "scale9Width", 80.0f),
                                 dic->getFloatValue_json(options, "scale9Height", 80.0f)));
        view->setCapInsets(capInsetsFromJson(options, 1.0f));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void ImageViewReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    WidgetReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::ImageView* view = dynamic_cast<ui::ImageView*>(widget);
    if (view == nullptr)
        return;
    beginSetBasicProperties(widget);
    // Inset parts arrive under separate keys, possibly ahead of scale9Enable, so they are gathered
    // here and applied after the walk.
    CCRect capInsets = CCRectZero;
    // The width and height keys replace one side and keep the other: 120, then 60, goes from 120
    // by the old height to 120 by 60.
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
        if (capInsetFromBinary(key, value, capInsets))
            return;
        if (key == "fileNameData")
        {
            std::string image;
            ui::TextureResType type;
            if (resourceFromBinary(cocoLoader, child, image, type))
                view->loadTexture(image.c_str(), type);
        }
        else if (key == "scale9Enable")
            view->setScale9Enabled(valueToBool(value));
        else if (key == "scale9Width")
            view->setSize(CCSizeMake(valueToFloat(value), view->getCustomSize().height));
        else if (key == "scale9Height")
            view->setSize(CCSizeMake(view->getCustomSize().width, valueToFloat(value)));
    });
    if (view->isScale9Enabled())
        view->setCapInsets(capInsets);
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
