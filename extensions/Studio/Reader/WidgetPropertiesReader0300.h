#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0300_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0300_H

#include "extensions/Studio/Reader/WidgetPropertiesReader.h"

NS_CC_EXT_BEGIN

/** Files of version 250 and up: each node is set up by the property reader of its kind. */
class WidgetPropertiesReader0300 : public WidgetPropertiesReader
{
public:
    virtual ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) override;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) override;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                        const rapidjson::Value& options) override;
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, ui::Widget* widget,
                                                              const rapidjson::Value& customOptions) override;

    virtual ui::Widget* createWidgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode,
                                               const char* fileName) override;
    virtual ui::Widget* widgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
