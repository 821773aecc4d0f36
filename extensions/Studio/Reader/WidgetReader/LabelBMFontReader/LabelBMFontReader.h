#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LABELBMFONTREADER_LABELBMFONTREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LABELBMFONTREADER_LABELBMFONTREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of bitmap-font labels: the font file and the text. One shared instance. */
class LabelBMFontReader : public WidgetReader
{
public:
    static LabelBMFontReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
