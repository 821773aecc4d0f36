#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_SCROLLVIEWREADER_SCROLLVIEWREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_SCROLLVIEWREADER_SCROLLVIEWREADER_H

#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of scroll views: the layout options, then inner size, direction and bounce. One shared instance. */
class ScrollViewReader : public LayoutReader
{
public:
    static ScrollViewReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

protected:
    /** A scroll direction; values outside the named ones read as none. */
    static ui::SCROLLVIEW_DIR toDirection(int value);
};

NS_CC_EXT_END

#endif
