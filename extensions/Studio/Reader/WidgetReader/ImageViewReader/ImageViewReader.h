#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_IMAGEVIEWREADER_IMAGEVIEWREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_IMAGEVIEWREADER_IMAGEVIEWREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of image views: picture, scale-9 mode, scale-9 size and cap insets. One shared instance. */
class ImageViewReader : public WidgetReader
{
public:
    static ImageViewReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
