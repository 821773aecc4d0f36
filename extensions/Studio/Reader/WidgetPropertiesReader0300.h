#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0300_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER0300_H

#include "extensions/Studio/Reader/WidgetPropertiesReader.h"

NS_CC_EXT_BEGIN

/** Files of version 250 and up: each node is set up by the property reader of its kind. The
 *  interpreter's own setters below are not used by its tree walk. */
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

    /** The common keys of the widget reader without the size and the timeline tag; the scales
     *  and the rotation only where the options hold them. */
    virtual void setPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    /** The old-format layout keys between this interpreter's common and colour keys. */
    virtual void setPropsForLayoutFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    /** The layout keys, then the inner size, direction and bounce, then the colour keys again. */
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    /** The layout keys, then the inner size, direction, gravity and item margin, each 0 when
     *  absent; no bounce and no colour keys after them. */
    virtual void setPropsForListViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
};

NS_CC_EXT_END

#endif
