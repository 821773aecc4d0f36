#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_CHECKBOXREADER_CHECKBOXREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_CHECKBOXREADER_CHECKBOXREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of check boxes: their five images. One shared instance. */
class CheckBoxReader : public WidgetReader
{
public:
    static CheckBoxReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
