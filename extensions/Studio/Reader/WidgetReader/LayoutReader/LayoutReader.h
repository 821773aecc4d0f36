#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LAYOUTREADER_LAYOUTREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_LAYOUTREADER_LAYOUTREADER_H

#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

/** Reads the options of layouts and page views: size, clipping, background colour or gradient, background image and layout type. One shared instance. */
class LayoutReader : public WidgetReader
{
public:
    static LayoutReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

    /** Three colour components of JSON options, each the low 8 bits of its integer. */
    static ccColor3B colorFromJson(const rapidjson::Value& options, const char* r, const char* g, const char* b,
                                   const ccColor3B& def);
    struct BackGroundDefaults
    {
        ccColor3B solid;
        ccColor3B start;
        ccColor3B end;
        CCPoint vector;
        int opacity;
        int colorType;
    };
    /** The background colour keys of JSON options: vector, colour type, gradient, solid colour, opacity. */
    static void setBackGroundColorsFromJson(ui::Layout* panel, const rapidjson::Value& options,
                                            const BackGroundDefaults& defaults);
};

NS_CC_EXT_END

#endif
