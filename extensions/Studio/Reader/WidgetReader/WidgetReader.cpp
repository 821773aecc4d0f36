#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "extensions/Studio/GUI/Layouts/UILayoutDefine.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

ObjectFactory::TInfo s_widgetReaderType("WidgetReader", &WidgetReader::createInstance);

const int kLayoutLinear = 1;
const int kLayoutRelative = 2;

// Enumeration values outside the named ones read as the first (none/absolute).
ui::SizeType toSizeType(int v) { return WidgetReader::toEnum<ui::SizeType>(v, ui::SIZE_PERCENT); }
ui::PositionType toPositionType(int v) { return WidgetReader::toEnum<ui::PositionType>(v, ui::POSITION_PERCENT); }
ui::LinearGravity toGravity(int v)
{
    return WidgetReader::toEnum<ui::LinearGravity>(v, ui::LINEAR_GRAVITY_CENTER_HORIZONTAL);
}
ui::RelativeAlign toAlign(int v)
{
    return WidgetReader::toEnum<ui::RelativeAlign>(v, ui::RELATIVE_LOCATION_BELOW_RIGHTALIGN);
}

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

WidgetReader::WidgetReader()
    : _heldSizePercentX(0.0f)
    , _heldSizePercentY(0.0f)
    , _heldPositionPercentX(0.0f)
    , _heldPositionPercentY(0.0f)
    , _heldWidth(0.0f)
    , _heldHeight(0.0f)
    , _heldColor(ccWHITE)
    , _heldOpacity(0)
    , _heldPosition(CCPointZero)
    , _heldAdaptScreen(false)
    , _heldAnchorPoint(CCPointZero)
{
}

WidgetReader::~WidgetReader()
{
}

WidgetReader* WidgetReader::getInstance()
{
    static WidgetReader* instance = new WidgetReader();
    return instance;
}

CCObject* WidgetReader::createInstance()
{
    return getInstance();
}

void WidgetReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    setCommonPropsFromJson(widget, options, false);
}

void WidgetReader::setCommonPropsFromJson(ui::Widget* widget, const rapidjson::Value& options, bool interpreterForm)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    if (dic->checkObjectExist_json(options, "ignoreSize"))
        widget->ignoreContentAdaptWithSize(dic->getBooleanValue_json(options, "ignoreSize"));
    widget->setSizeType(toSizeType(dic->getIntValue_json(options, "sizeType")));
    widget->setPositionType(toPositionType(dic->getIntValue_json(options, "positionType")));
    widget->setSizePercent(ccp(dic->getFloatValue_json(options, "sizePercentX"),
                               dic->getFloatValue_json(options, "sizePercentY")));
    widget->setPositionPercent(ccp(dic->getFloatValue_json(options, "positionPercentX"),
                                   dic->getFloatValue_json(options, "positionPercentY")));
    if (!interpreterForm)
        widget->setSize(
            CCSizeMake(dic->getFloatValue_json(options, "width"), dic->getFloatValue_json(options, "height")));
    widget->setTag(dic->getIntValue_json(options, "tag"));
    widget->setActionTag(dic->getIntValue_json(options, "actiontag"));
    if (!interpreterForm)
    {
        const int timelineTag = dic->getIntValue_json(options, "actionTag");
        widget->setUserObject(studio::timeline::TimelineActionData::create(timelineTag));
    }
    widget->setTouchEnabled(dic->getBooleanValue_json(options, "touchAble"));
    widget->setName(dic->getStringValue_json(options, "name", "default"));
    widget->setPosition(ccp(dic->getFloatValue_json(options, "x"), dic->getFloatValue_json(options, "y")));
    if (!interpreterForm || dic->checkObjectExist_json(options, "scaleX"))
        widget->setScaleX(dic->getFloatValue_json(options, "scaleX", 1.0f));
    if (!interpreterForm || dic->checkObjectExist_json(options, "scaleY"))
        widget->setScaleY(dic->getFloatValue_json(options, "scaleY", 1.0f));
    if (!interpreterForm || dic->checkObjectExist_json(options, "rotation"))
        widget->setRotation(dic->getFloatValue_json(options, "rotation"));
    if (dic->checkObjectExist_json(options, "visible"))
        widget->setVisible(dic->getBooleanValue_json(options, "visible"));
    widget->setZOrder(dic->getIntValue_json(options, "ZOrder"));
    setLayoutParameterFromJson(widget, options);
}

void WidgetReader::setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    if (!dic->checkObjectExist_json(options, "layoutParameter"))
        return;
    const rapidjson::Value& param = dic->getSubDictionary_json(options, "layoutParameter");
    ui::LayoutParameter* parameter = nullptr;
    switch (dic->getIntValue_json(param, "type"))
    {
    case kLayoutRelative:
    {
        ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
        relative->setRelativeName(orEmpty(dic->getStringValue_json(param, "relativeName")));
        relative->setRelativeToWidgetName(orEmpty(dic->getStringValue_json(param, "relativeToName")));
        relative->setAlign(toAlign(dic->getIntValue_json(param, "align")));
        parameter = relative;
        break;
    }
    case kLayoutLinear:
    {
        ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
        linear->setGravity(toGravity(dic->getIntValue_json(param, "gravity")));
        parameter = linear;
        break;
    }
    default:
        return;
    }
    ui::Margin margin;
    margin.setMargin(dic->getFloatValue_json(param, "marginLeft"), dic->getFloatValue_json(param, "marginTop"),
                     dic->getFloatValue_json(param, "marginRight"), dic->getFloatValue_json(param, "marginDown"));
    parameter->setMargin(margin);
    widget->setLayoutParameter(parameter);
}

void WidgetReader::setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    widget->setOpacity(static_cast<uint8_t>(dic->getIntValue_json(options, "opacity", 255)));
    if (dic->checkObjectExist_json(options, "colorR") && dic->checkObjectExist_json(options, "colorG") &&
        dic->checkObjectExist_json(options, "colorB"))
    {
        widget->setColor(ccc3(static_cast<uint8_t>(dic->getIntValue_json(options, "colorR")),
                              static_cast<uint8_t>(dic->getIntValue_json(options, "colorG")),
                              static_cast<uint8_t>(dic->getIntValue_json(options, "colorB"))));
    }
    const float anchorDefault = widget->getWidgetType() == ui::WidgetTypeWidget ? 0.5f : 0.0f;
    widget->setAnchorPoint(ccp(dic->getFloatValue_json(options, "anchorPointX", anchorDefault),
                               dic->getFloatValue_json(options, "anchorPointY", anchorDefault)));
    widget->setFlipX(dic->getBooleanValue_json(options, "flipX"));
    widget->setFlipY(dic->getBooleanValue_json(options, "flipY"));
}

void WidgetReader::setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    stExpCocoNode* children = pCocoNode != nullptr ? pCocoNode->GetChildArray(cocoLoader) : nullptr;
    const int count = children != nullptr ? pCocoNode->GetChildNum() : 0;
    for (int i = 0; i < count; ++i)
    {
        stExpCocoNode* child = children + i;
        const std::string key = orEmpty(child->GetName(cocoLoader));
        const std::string value = orEmpty(child->GetValue(cocoLoader));
        if (setSharedPropertyFromBinary(widget, cocoLoader, child, key, value))
            continue;
        if (key == "sizePercentX")
            widget->setSizePercent(ccp(valueToFloat(value), widget->getSizePercent().y));
        else if (key == "sizePercentY")
            widget->setSizePercent(ccp(widget->getSizePercent().x, valueToFloat(value)));
        else if (key == "positionPercentX")
            widget->setPositionPercent(ccp(valueToFloat(value), widget->getPositionPercent().y));
        else if (key == "positionPercentY")
            widget->setPositionPercent(ccp(widget->getPositionPercent().x, valueToFloat(value)));
        else if (key == "width")
            widget->setSize(CCSizeMake(valueToFloat(value), widget->getCustomSize().height));
        else if (key == "height")
            widget->setSize(CCSizeMake(widget->getCustomSize().width, valueToFloat(value)));
        else if (key == "x")
            widget->setPosition(ccp(valueToFloat(value), widget->getPosition().y));
        else if (key == "y")
            widget->setPosition(ccp(widget->getPosition().x, valueToFloat(value)));
    }
}

std::string WidgetReader::getResourcePath(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, ui::TextureResType texType)
{
    if (pCocoNode == nullptr || pCocoNode->GetChildNum() < 1)
        return std::string();
    stExpCocoNode* children = pCocoNode->GetChildArray(cocoLoader);
    if (children == nullptr)
        return std::string();
    const std::string value = orEmpty(children[0].GetValue(cocoLoader));
    if (value.size() < 3)
        return std::string();
    switch (texType)
    {
    case ui::UI_TEX_TYPE_LOCAL:
        return GUIReader::shareReader()->getFilePath() + value;
    case ui::UI_TEX_TYPE_PLIST:
        return value;
    default:
        ccAssertFailed("invalid TextureResType!!!");
        return std::string();
    }
}

int WidgetReader::valueToInt(const std::string& value)
{
    errno = 0;
    const long v = std::strtol(value.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

float WidgetReader::valueToFloat(const std::string& value)
{
    const double v = std::strtod(value.c_str(), nullptr);
    if (std::isnan(v))
        return 0.0f;
    if (v > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(v);
}

bool WidgetReader::valueToBool(const std::string& value)
{
    return valueToInt(value) == 1;
}

CCRect WidgetReader::capInsetsFromJson(const rapidjson::Value& options, float sizeDefault)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    return CCRectMake(dic->getFloatValue_json(options, "capInsetsX"), dic->getFloatValue_json(options, "capInsetsY"),
                      dic->getFloatValue_json(options, "capInsetsWidth", sizeDefault),
                      dic->getFloatValue_json(options, "capInsetsHeight", sizeDefault));
}

bool WidgetReader::capInsetFromBinary(const std::string& key, const std::string& value, CCRect& rect)
{
    if (key == "capInsetsX")
        rect.origin.x = valueToFloat(value);
    else if (key == "capInsetsY")
        rect.origin.y = valueToFloat(value);
    else if (key == "capInsetsWidth")
        rect.size.width = valueToFloat(value);
    else if (key == "capInsetsHeight")
        rect.size.height = valueToFloat(value);
    else
        return false;
    return true;
}

std::string WidgetReader::nameOf(CocoLoader* cocoLoader, stExpCocoNode* node)
{
    return orEmpty(node->GetName(cocoLoader));
}

std::string WidgetReader::valueOf(CocoLoader* cocoLoader, stExpCocoNode* node)
{
    return orEmpty(node->GetValue(cocoLoader));
}

bool WidgetReader::resourceFromJson(const rapidjson::Value& options, const char* key, std::string& name,
                                    ui::TextureResType& type)
{
    DictionaryHelper* dic = DictionaryHelper::shareHelper();
    const rapidjson::Value& resource = dic->getSubDictionary_json(options, key);
    const int resType = dic->getIntValue_json(resource, "resourceType");
    const char* path = orEmpty(dic->getStringValue_json(resource, "path"));
    type = ui::UI_TEX_TYPE_LOCAL;
    name.clear();
    if (resType == ui::UI_TEX_TYPE_LOCAL)
    {
        if (path[0] != '\0')
            name = GUIReader::shareReader()->getFilePath() + path;
    }
    else if (resType == ui::UI_TEX_TYPE_PLIST)
    {
        type = ui::UI_TEX_TYPE_PLIST;
        name = path;
    }
    return !name.empty();
}

bool WidgetReader::resourceFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, std::string& name,
                                      ui::TextureResType& type)
{
    stExpCocoNode* children = pCocoNode->GetChildArray(cocoLoader);
    const int count = children != nullptr ? pCocoNode->GetChildNum() : 0;
    // A node without its type member names an image file.
    const int resType = count > 2 ? valueToInt(valueOf(cocoLoader, children + 2)) : 0;
    type = ui::UI_TEX_TYPE_LOCAL;
    name.clear();
    if (resType != ui::UI_TEX_TYPE_LOCAL && resType != ui::UI_TEX_TYPE_PLIST)
    {
        ccAssertFailed("invalid TextureResType!!!");
        return false;
    }
    type = static_cast<ui::TextureResType>(resType);
    name = getResourcePath(cocoLoader, pCocoNode, type);
    return true;
}

void WidgetReader::beginSetBasicProperties(ui::Widget* widget)
{
    _heldPosition = widget->getPosition();
    _heldColor = ccWHITE;
    widget->setColor(_heldColor);
    _heldOpacity = widget->getOpacity();
    _heldAnchorPoint = widget->getAnchorPoint();
    // Values a widget's options leave out are the widget's own, not the previous widget's.
    _heldWidth = widget->getCustomSize().width;
    _heldHeight = widget->getCustomSize().height;
    _heldSizePercentX = widget->getSizePercent().x;
    _heldSizePercentY = widget->getSizePercent().y;
    _heldPositionPercentX = widget->getPositionPercent().x;
    _heldPositionPercentY = widget->getPositionPercent().y;
    _heldAdaptScreen = false;
}

void WidgetReader::endSetBasicProperties(ui::Widget* widget)
{
    widget->setPositionPercent(ccp(_heldPositionPercentX, _heldPositionPercentY));
    widget->setSizePercent(ccp(_heldSizePercentX, _heldSizePercentY));
    if (_heldAdaptScreen)
    {
        const CCSize& win = CCDirector::sharedDirector()->getWinSize();
        _heldWidth = win.width;
        _heldHeight = win.height;
    }
    widget->setOpacity(static_cast<uint8_t>(_heldOpacity));
    widget->setColor(_heldColor);
    widget->setSize(CCSizeMake(_heldWidth, _heldHeight));
    widget->setAnchorPoint(_heldAnchorPoint);
    widget->setPosition(_heldPosition);
}

bool WidgetReader::setSharedPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child,
                                               const std::string& key, const std::string& value)
{
    if (key == "ignoreSize")
        widget->ignoreContentAdaptWithSize(valueToBool(value));
    else if (key == "sizeType")
        widget->setSizeType(toSizeType(valueToInt(value)));
    else if (key == "positionType")
        widget->setPositionType(toPositionType(valueToInt(value)));
    else if (key == "tag")
        widget->setTag(valueToInt(value));
    else if (key == "actiontag")
        widget->setActionTag(valueToInt(value));
    else if (key == "touchAble")
        widget->setTouchEnabled(valueToBool(value));
    else if (key == "name")
        widget->setName(value.empty() ? "default" : value.c_str());
    else if (key == "scaleX")
        widget->setScaleX(valueToFloat(value));
    else if (key == "scaleY")
        widget->setScaleY(valueToFloat(value));
    else if (key == "rotation")
        widget->setRotation(valueToFloat(value));
    else if (key == "visible")
        widget->setVisible(valueToBool(value));
    else if (key == "ZOrder")
        widget->setZOrder(valueToInt(value));
    else if (key == "layoutParameter")
        setLayoutParameterFromBinary(widget, cocoLoader, child);
    else
        return false;
    return true;
}

bool WidgetReader::setBasicPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child)
{
    return setBasicPropertyFromBinary(widget, cocoLoader, child, nameOf(cocoLoader, child), valueOf(cocoLoader, child));
}

bool WidgetReader::setBasicPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child,
                                              const std::string& key, const std::string& value)
{
    if (setSharedPropertyFromBinary(widget, cocoLoader, child, key, value))
        return true;
    if (key == "sizePercentX")
        _heldSizePercentX = valueToFloat(value);
    else if (key == "sizePercentY")
        _heldSizePercentY = valueToFloat(value);
    else if (key == "positionPercentX")
        _heldPositionPercentX = valueToFloat(value);
    else if (key == "positionPercentY")
        _heldPositionPercentY = valueToFloat(value);
    else if (key == "adaptScreen")
        _heldAdaptScreen = valueToBool(value);
    else if (key == "width")
        _heldWidth = valueToFloat(value);
    else if (key == "height")
        _heldHeight = valueToFloat(value);
    else if (key == "x")
        _heldPosition.x = valueToFloat(value);
    else if (key == "y")
        _heldPosition.y = valueToFloat(value);
    else if (key == "opacity")
        _heldOpacity = valueToInt(value);
    else if (key == "colorR")
        _heldColor.r = static_cast<uint8_t>(valueToInt(value));
    else if (key == "colorG")
        _heldColor.g = static_cast<uint8_t>(valueToInt(value));
    else if (key == "colorB")
        _heldColor.b = static_cast<uint8_t>(valueToInt(value));
    else if (key == "flipX")
        widget->setFlipX(valueToBool(value));
    else if (key == "flipY")
        widget->setFlipY(valueToBool(value));
    else if (key == "anchorPointX")
        _heldAnchorPoint.x = valueToFloat(value);
    else if (key == "anchorPointY")
        _heldAnchorPoint.y = valueToFloat(value);
    else
        return false;
    return true;
}

void WidgetReader::setLayoutParameterFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    ui::LinearLayoutParameter* linear = ui::LinearLayoutParameter::create();
    ui::RelativeLayoutParameter* relative = ui::RelativeLayoutParameter::create();
    ui::Margin margin;
    int type = -1;
    stExpCocoNode* children = pCocoNode->GetChildArray(cocoLoader);
    const int count = children != nullptr ? pCocoNode->GetChildNum() : 0;
    for (int i = 0; i < count; ++i)
    {
        const std::string key = orEmpty(children[i].GetName(cocoLoader));
        const std::string value = orEmpty(children[i].GetValue(cocoLoader));
        if (key == "type")
            type = valueToInt(value);
        else if (key == "gravity")
            linear->setGravity(toGravity(valueToInt(value)));
        else if (key == "relativeName")
            relative->setRelativeName(value.c_str());
        else if (key == "relativeToName")
            relative->setRelativeToWidgetName(value.c_str());
        else if (key == "align")
            relative->setAlign(toAlign(valueToInt(value)));
        else if (key == "marginLeft")
            margin.left = valueToFloat(value);
        else if (key == "marginTop")
            margin.top = valueToFloat(value);
        else if (key == "marginRight")
            margin.right = valueToFloat(value);
        else if (key == "marginDown")
            margin.bottom = valueToFloat(value);
    }
    linear->setMargin(margin);
    relative->setMargin(margin);
    if (type == kLayoutRelative)
        widget->setLayoutParameter(relative);
    else if (type == kLayoutLinear)
        widget->setLayoutParameter(linear);
}

NS_CC_EXT_END
