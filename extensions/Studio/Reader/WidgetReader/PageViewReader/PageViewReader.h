#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_PAGEVIEWREADER_PAGEVIEWREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_PAGEVIEWREADER_PAGEVIEWREADER_H

#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of page views: the layout options. One shared instance. */
class PageViewReader : public LayoutReader
{
public:
    static PageViewReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
