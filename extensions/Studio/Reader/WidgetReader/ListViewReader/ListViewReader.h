#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LISTVIEWREADER_LISTVIEWREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LISTVIEWREADER_LISTVIEWREADER_H

#include "extensions/Studio/Reader/WidgetReader/ScrollViewReader/ScrollViewReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of list views: the scroll-view options, then direction, gravity and item margin. One shared instance. */
class ListViewReader : public ScrollViewReader
{
public:
    static ListViewReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
