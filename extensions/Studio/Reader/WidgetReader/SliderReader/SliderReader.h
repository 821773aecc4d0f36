#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_SLIDERREADER_SLIDERREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_SLIDERREADER_SLIDERREADER_H

#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of sliders: scale-9 mode, bar length, bar, ball and progress images, and percent. One shared instance. */
class SliderReader : public WidgetReader
{
public:
    static SliderReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;
};

NS_CC_EXT_END

#endif
