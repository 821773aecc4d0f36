/*
 * Sets up layouts and their page, list and scroll variants from JSON or binary options. In the
 * JSON path, missing background colours fall back to defaults chosen by the kind of panel, through
 * public helpers that take the defaults as arguments. In the binary path, values that belong
 * together are collected in locals during one walk over the options and applied afterwards,
 * because a colour or vector is spread over several keys. Both paths set colour type, gradient,
 * solid colour and opacity in the same order.
 */
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"

#include "CCDirector.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

// Just these two colours vary by kind; the gradient's start defaults to white whatever the kind.
struct KindColors
{
    ccColor3B solid;
    ccColor3B end;
};

// The JSON defaults of the solid and gradient end colours, by the layout's kind.
KindColors kindColors(ui::Layout* layout)
{
    if (dynamic_cast<ui::PageView*>(layout) != nullptr)
        return {ccc3(150, 150, 100), ccc3(255, 150, 100)};
    // A list view is also a scroll view, so this test has to come before the scroll view's;
    // swapped, lists would get 255, 150, 100.
    if (dynamic_cast<ui::ListView*>(layout) != nullptr)
        return {ccc3(150, 150, 255), ccc3(150, 150, 255)};
    if (dynamic_cast<ui::ScrollView*>(layout) != nullptr)
        return {ccc3(255, 150, 100), ccc3(255, 150, 100)};
    return {ccc3(150, 200, 255), ccc3(150, 200, 255)};
}

// Keeps the low 8 bits and does not clamp: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
uint8_t byteOf(int value) { return static_cast<uint8_t>(value); }

ui::LayoutBackGroundColorType toColorType(int v)
{
    return WidgetReader::toEnum<ui::LayoutBackGroundColorType>(v, ui::LAYOUT_COLOR_GRADIENT);
}

ui::LayoutType toLayoutType(int v) { return WidgetReader::toEnum<ui::LayoutType>(v, ui::LAYOUT_RELATIVE); }

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(LayoutReader)

ccColor3B LayoutReader::colorFromJson(const rapidjson::Value& options, const char* r, const char* g, const char* b,
                                      const ccColor3B& def)
{
    // Components fall back one by one: a stored red of 10 with a default of 150, 200, 255 gives
    // 10, 200, 255.
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    return ccc3(byteOf(dic->getIntValue_json(options, r, def.r)), byteOf(dic->getIntValue_json(options, g, def.g)),
                byteOf(dic->getIntValue_json(options, b, def.b)));
}

void LayoutReader::setBackGroundColorsFromJson(ui::Layout* panel, const rapidjson::Value& options,
                                               const BackGroundDefaults& defaults)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const ccColor3B solid = colorFromJson(options, "bgColorR", "bgColorG", "bgColorB", defaults.solid);
    const ccColor3B start = colorFromJson(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", defaults.start);
    const ccColor3B end = colorFromJson(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
    panel->setBackGroundColorVector(ccp(dic->getFloatValue_json(options, "vectorX", defaults.vector.x),
                                        dic->getFloatValue_json(options, "vectorY", defaults.vector.y)));
    const int opacity = dic->getIntValue_json(options, "bgColorOpacity", defaults.opacity);
    panel->setBackGroundColorType(toColorType(dic->getIntValue_json(options, "colorType", defaults.colorType)));
    // The two-colour overload sets the gradient and the one-colour overload the solid fill; both
    // are passed whichever type is in use.
    panel->setBackGroundColor(start, end);
    panel->setBackGroundColor(solid);
    panel->setBackGroundColorOpacity(byteOf(opacity));
}

void LayoutReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::Layout* panel = dynamic_cast<ui::Layout*>(widget);
    if (panel == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();

    // Follows the base reader's call, so the size chosen here replaces one set there. With
    // adaptScreen on, the stored width and height are not used.
    if (dic->getBooleanValue_json(options, "adaptScreen"))
        panel->setSize(CCDirector::sharedDirector()->getWinSize());
    else
        panel->setSize(CCSizeMake(dic->getFloatValue_json(options, "width"), dic->getFloatValue_json(options, "height")));
    panel->setClippingEnabled(dic->getBooleanValue_json(options, "clipAble"));
    // Kept in a local because the cap insets further down depend on it too.
    const bool scale9 = dic->getBooleanValue_json(options, "backGroundScale9Enable");
    panel->setBackGroundImageScale9Enabled(scale9);

    // A plain layout without background keys thus ends up solid in 150, 200, 255 at opacity 100.
    const KindColors defaults = kindColors(panel);
    BackGroundDefaults backGround;
    backGround.solid = defaults.solid;
    backGround.start = ccWHITE;
    backGround.end = defaults.end;
    backGround.vector = ccp(0.0f, -0.5f);
    backGround.opacity = 100;
    backGround.colorType = ui::LAYOUT_COLOR_SOLID;
    setBackGroundColorsFromJson(panel, options, backGround);

    std::string image;
    ui::TextureResType type;
    if (resourceFromJson(options, "backGroundImageData", image, type))
        panel->setBackGroundImage(image.c_str(), type);
    // colorR, colorG, colorB and opacity tint the background image here; absent keys give white at
    // 255, which leaves the picture's own colours.
    panel->setBackGroundImageColor(colorFromJson(options, "colorR", "colorG", "colorB", ccWHITE));
    panel->setBackGroundImageOpacity(byteOf(dic->getIntValue_json(options, "opacity", 255)));
    if (scale9)
        panel->setBackGroundImageCapInsets(capInsetsFromJson(options, 1.0f));
    panel->setLayoutType(toLayoutType(dic->getIntValue_json(options, "layoutType")));
    setColorPropsFromJsonDictionary(widget, options);
}

void LayoutReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    WidgetReader::setPropsFromBinary(widget, cocoLoader, pCocoNode);
    ui::Layout* panel = dynamic_cast<ui::Layout*>(widget);
    if (panel == nullptr)
        return;
    beginSetBasicProperties(widget);

    // Zero stands for an absent key: unlike the JSON path, a layout without colour keys gets black
    // at opacity 0, whatever its kind.
    int solid[3] = {0, 0, 0};
    int start[3] = {0, 0, 0};
    int end[3] = {0, 0, 0};
    float vectorX = 0.0f;
    float vectorY = 0.0f;
    int colorOpacity = 0;
    int colorType = 0;
    CCRect capInsets = CCRectZero;
    int layoutType = 0;
    // Position in a table is the component index, so the order must stay red, green, blue:
    // "bgEndColorG" is kEnd[1] and fills end[1].
    static const char* const kSolid[] = {"bgColorR", "bgColorG", "bgColorB"};
    static const char* const kStart[] = {"bgStartColorR", "bgStartColorG", "bgStartColorB"};
    static const char* const kEnd[] = {"bgEndColorR", "bgEndColorG", "bgEndColorB"};

    walkOptions(widget, cocoLoader, pCocoNode,
                [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
                    // Takes the inset keys first, so the chain below need not list them.
                    if (capInsetFromBinary(key, value, capInsets))
                        return;
                    if (key == "clipAble")
                        panel->setClippingEnabled(valueToBool(value));
                    else if (key == "backGroundScale9Enable")
                        panel->setBackGroundImageScale9Enabled(valueToBool(value));
                    else if (key == "vectorX")
                        vectorX = valueToFloat(value);
                    else if (key == "vectorY")
                        vectorY = valueToFloat(value);
                    else if (key == "bgColorOpacity")
                        colorOpacity = valueToInt(value);
                    else if (key == "colorType")
                        colorType = valueToInt(value);
                    else if (key == "layoutType")
                        layoutType = valueToInt(value);
                    else if (key == "backGroundImageData")
                    {
                        std::string image;
                        ui::TextureResType type;
                        if (resourceFromBinary(cocoLoader, child, image, type))
                            panel->setBackGroundImage(image.c_str(), type);
                    }
                    else
                    {
                        // Reached by keys not handled above; one that matches none of the nine
                        // names changes nothing.
                        for (int i = 0; i < 3; ++i)
                        {
                            if (key == kSolid[i])
                                solid[i] = valueToInt(value);
                            else if (key == kStart[i])
                                start[i] = valueToInt(value);
                            else if (key == kEnd[i])
                                end[i] = valueToInt(value);
                        }
                    }
                });

    // Applied once the walk is over, when the colour parts are known however the keys were
    // ordered.
    panel->setBackGroundColorVector(ccp(vectorX, vectorY));
    panel->setBackGroundColorType(toColorType(colorType));
    panel->setBackGroundColor(ccc3(byteOf(start[0]), byteOf(start[1]), byteOf(start[2])),
                              ccc3(byteOf(end[0]), byteOf(end[1]), byteOf(end[2])));
    panel->setBackGroundColor(ccc3(byteOf(solid[0]), byteOf(solid[1]), byteOf(solid[2])));
    panel->setBackGroundColorOpacity(byteOf(colorOpacity));
    // Colour and opacity come from members held by the reader, not from locals of this walk.
    panel->setBackGroundImageColor(_heldColor);
    panel->setBackGroundImageOpacity(byteOf(_heldOpacity));
    // Asks the panel because its scale-9 flag may have been set during the walk, perhaps after the
    // insets were read.
    if (panel->isBackGroundImageScale9Enabled())
        panel->setBackGroundImageCapInsets(capInsets);
    endSetBasicProperties(widget);
    panel->setLayoutType(toLayoutType(layoutType));
}

NS_CC_EXT_END
