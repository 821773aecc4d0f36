/*
 * Sets a label's text, font, text area, alignments and touch scaling from JSON or binary options.
 * The JSON path gives defaults for missing text, size and font, and changes the area and
 * alignments only when their keys exist. The binary path sets a label property when its key turns
 * up in the walk. Both turn stored alignment numbers into enum values through the same two static
 * converters.
 */
#include "extensions/Studio/Reader/WidgetReader/LabelReader/LabelReader.h"

#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"

NS_CC_EXT_BEGIN

namespace {

// True when the name's part from its last "." is ".TTF", in any case.
bool isTrueTypeFile(const std::string& name)
{
    const size_t dot = name.rfind('.');
    // The length counts the dot: "arial.ttf" has 9 characters and its dot at 5, giving 4, while
    // "a.woff" gives 5 and is refused. The npos test also keeps substr below from getting a
    // position past the end.
    if (dot == std::string::npos || name.size() - dot != 4)
        return false;
    // A copy is upper-cased, so the caller's name keeps its case for the path.
    std::string ext = name.substr(dot);
    for (char& c : ext)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return ext == ".TTF";
}

}  // namespace

LANTERN_WIDGET_READER_INSTANCE(LabelReader)

CCTextAlignment LabelReader::toHorizontal(int value)
{
    // The second argument is the highest value accepted, so it must stay the last enumerator if
    // the enum grows.
    return toEnum<CCTextAlignment>(value, kCCTextAlignmentRight);
}

CCVerticalTextAlignment LabelReader::toVertical(int value)
{
    return toEnum<CCVerticalTextAlignment>(value, kCCVerticalTextAlignmentBottom);
}

void LabelReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    ui::Label* label = dynamic_cast<ui::Label*>(widget);
    if (label == nullptr)
        return;
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    label->setTouchScaleChangeEnabled(dic->getBooleanValue_json(options, "touchScaleEnable"));
    label->setText(dic->getStringValue_json(options, "text", "Text Label"));
    label->setFontSize(dic->getIntValue_json(options, "fontSize", 20));
    const std::string font = dic->getStringValue_json(options, "fontName", kDefaultFontName);
    // A font file gets the reader's file path in front: with the path "ui/", "arial.ttf" becomes
    // "ui/arial.ttf". A font name without that ending, such as "Arial", passes unchanged.
    label->setFontName(isTrueTypeFile(font) ? GUIReader::shareReader()->getFilePath() + font : font);
    // Needs both keys; a lone width or height is ignored.
    if (dic->checkObjectExist_json(options, "areaWidth") && dic->checkObjectExist_json(options, "areaHeight"))
    {
        label->setTextAreaSize(
            CCSizeMake(dic->getFloatValue_json(options, "areaWidth"), dic->getFloatValue_json(options, "areaHeight")));
    }
    if (dic->checkObjectExist_json(options, "hAlignment"))
        label->setTextHorizontalAlignment(toHorizontal(dic->getIntValue_json(options, "hAlignment")));
    if (dic->checkObjectExist_json(options, "vAlignment"))
        label->setTextVerticalAlignment(toVertical(dic->getIntValue_json(options, "vAlignment")));
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::Label* label = dynamic_cast<ui::Label*>(widget);
    if (label == nullptr)
        return;
    beginSetBasicProperties(widget);
    // areaWidth and areaHeight can come in either order, as each keeps the other side from the
    // label's present area.
    walkOptions(widget, cocoLoader, pCocoNode, [&](stExpCocoNode*, const std::string& key, const std::string& value) {
        if (key == "touchScaleEnable")
            label->setTouchScaleChangeEnabled(valueToBool(value));
        else if (key == "text")
            label->setText(value);
        else if (key == "fontSize")
            label->setFontSize(valueToInt(value));
        else if (key == "fontName")
            label->setFontName(GUIReader::shareReader()->getFilePath() + value);
        else if (key == "areaWidth")
            label->setTextAreaSize(CCSizeMake(valueToFloat(value), label->getTextAreaSize().height));
        else if (key == "areaHeight")
            label->setTextAreaSize(CCSizeMake(label->getTextAreaSize().width, valueToFloat(value)));
        else if (key == "hAlignment")
            label->setTextHorizontalAlignment(toHorizontal(valueToInt(value)));
        else if (key == "vAlignment")
            label->setTextVerticalAlignment(toVertical(valueToInt(value)));
    });
    endSetBasicProperties(widget);
}

NS_CC_EXT_END
