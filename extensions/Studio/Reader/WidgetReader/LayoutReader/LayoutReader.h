#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LAYOUTREADER_LAYOUTREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LAYOUTREADER_LAYOUTREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of layouts and page views: size, clipping, background colour or gradient, background image and layout type. One shared instance. */
class LayoutReader : public WidgetReader
{
public:
    static LayoutReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
