#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LOADINGBARREADER_LOADINGBARREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LOADINGBARREADER_LOADINGBARREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of loading bars: picture, scale-9 mode with cap insets and size, direction and percentage. One shared instance. */
class LoadingBarReader : public WidgetReader
{
public:
    static LoadingBarReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
