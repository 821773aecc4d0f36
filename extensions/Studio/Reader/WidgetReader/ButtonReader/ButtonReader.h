#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_BUTTONREADER_BUTTONREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_BUTTONREADER_BUTTONREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of buttons: scale-9 mode, state images, cap insets, scale-9 size and title. One shared instance. */
class ButtonReader : public WidgetReader
{
public:
    static ButtonReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
