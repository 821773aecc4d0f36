#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_TEXTFIELDREADER_TEXTFIELDREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_TEXTFIELDREADER_TEXTFIELDREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of text fields: placeholder, text, font, touch size, maximum length and password mode. One shared instance. */
class TextFieldReader : public WidgetReader
{
public:
    static TextFieldReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
