#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LABELREADER_LABELREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LABELREADER_LABELREADER_H

#include "ccTypes.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of labels: text, font, text area, alignment and touch scaling. One shared instance. */
class LabelReader : public WidgetReader
{
public:
    static LabelReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

    /** Text alignments; values outside the named ones read as left and top. */
    static CCTextAlignment toHorizontal(int value);
    static CCVerticalTextAlignment toVertical(int value);
};

NS_CC_EXT_END

#endif
