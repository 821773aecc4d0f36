/*
 * Declares an interpreter for widget files behind the shared WidgetPropertiesReader interface, so
 * code that holds the base class can use it without knowing the format. The overrides cover
 * creation from a whole file, the building of one node and the applying of properties. Below them
 * stand setters for the common keys, the colour keys and the separate widget kinds, which share
 * one parameter list.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0250_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0250_H

#include "extensions/Studio/Reader/WidgetPropertiesReader.h"

NS_CC_EXT_BEGIN

/** Files below version 250 (and JSON files without one): a fixed table of class names, each
 *  with its own setter. It has no binary form. */
class WidgetPropertiesReader0250 : public WidgetPropertiesReader
{
public:
    virtual ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) override;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) override;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                        const rapidjson::Value& options) override;
    /* Custom properties arrive as a JSON value, and these overrides have no binary counterpart for
       them. classType names the class that the value belongs to. */
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, ui::Widget* widget,
                                                              const rapidjson::Value& customOptions) override;

    /* The binary half of the base interface is overridden as well, so these three signatures must
       change together with the base class. */
    virtual ui::Widget* createWidgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode,
                                               const char* fileName) override;
    virtual ui::Widget* widgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

    /* From here down each setter takes the widget as its base type and returns nothing. The
       signature lets any widget in, and the caller gets no sign of whether its kind fitted. */
    virtual void setPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForButtonFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForSliderFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
};

NS_CC_EXT_END

#endif
