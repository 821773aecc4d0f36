#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADER_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"

NS_CC_EXT_BEGIN

/**
 * Applies the options every widget kind shares, and is the reader of widgets whose class has
 * no reader of its own. One shared instance; the kind readers derive from it. In the binary
 * form the kind readers hold some values between beginSetBasicProperties and
 * endSetBasicProperties and apply them together.
 */
class WidgetReader : public CCObject, public WidgetReaderProtocol
{
public:
    WidgetReader();
    virtual ~WidgetReader();

    static WidgetReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

    /** The path of a binary resource node, with the UI file's directory for image files. */
    std::string getResourcePath(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, ui::TextureResType texType);

    /** Text conversions of binary values; out-of-range numbers saturate. */
    static int valueToInt(const std::string& value);
    static float valueToFloat(const std::string& value);
    /** True exactly when the value reads as the number 1. */
    static bool valueToBool(const std::string& value);

protected:
    void beginSetBasicProperties(ui::Widget* widget);
    void endSetBasicProperties(ui::Widget* widget);
    /** Handles a common key of the held-values walk; false when the name is none of them. */
    bool setBasicPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child);
    /** The keys both binary walks apply at once; false for any other. */
    bool setSharedPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child,
                                     const std::string& key, const std::string& value);
    void setLayoutParameterFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode);
    void setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options);

    float _heldSizePercentX;
    float _heldSizePercentY;
    float _heldPositionPercentX;
    float _heldPositionPercentY;
    float _heldWidth;
    float _heldHeight;
    ccColor3B _heldColor;
    int _heldOpacity;
    CCPoint _heldPosition;
    bool _heldAdaptScreen;
    CCPoint _heldAnchorPoint;
};

NS_CC_EXT_END

#endif
