#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETPROPERTIESREADER_H

#include <string>

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

namespace lantern {
namespace ui {
class Layout;
class ScrollView;
class Widget;
}
}  // namespace lantern

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;
class WidgetReaderProtocol;

/** An interpreter of one UI layout file version: builds the file's widget tree. */
class WidgetPropertiesReader
{
public:
    virtual ~WidgetPropertiesReader() {}

    virtual ui::Widget* createWidget(const rapidjson::Value& dic, const char* fullPath, const char* fileName) = 0;
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& dic) = 0;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                        const rapidjson::Value& options) = 0;
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, ui::Widget* widget,
                                                              const rapidjson::Value& customOptions) = 0;

    virtual ui::Widget* createWidgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode,
                                               const char* fileName) = 0;
    virtual ui::Widget* widgetFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) = 0;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) = 0;

    std::string getGUIClassName(const std::string& name);
    ui::Widget* createGUI(const std::string& classname);
    std::string getWidgetReaderClassName(const std::string& classname);
    std::string getWidgetReaderClassName(ui::Widget* widget);
    WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& classname);

protected:
    /** Loads the file's sprite sheets, stores its design size, builds the tree from
     *  "widgetTree" and hands "animation" on, first logging the file name when `logFileName`.
     *  Null when the tree is not an object. */
    ui::Widget* buildFile(const rapidjson::Value& dic, const char* fullPath, const char* fileName, bool logFileName);

    /** The colour keys of the interpreters' own setters: "opacity" where present, the colour
     *  (255 for an absent component), the anchor point and the flips. */
    static void setOldColorKeys(ui::Widget* widget, const rapidjson::Value& options);
    /** The layout keys of the interpreters' own setters, between the common and the colour
     *  keys: clipping (not for scroll views), the background colours (every default 0), the
     *  image and, with scale-9, its cap insets. */
    void setOldLayoutKeys(ui::Layout* panel, const rapidjson::Value& options) const;
    /** "innerWidth", "innerHeight" and "direction" (truncated), each 0 when absent. */
    static void setOldScrollKeys(ui::ScrollView* view, const rapidjson::Value& options);
    /** An image name of the interpreters' own setters: a frame name as it stands when
     *  `merged`, else a file in the UI file's directory; empty for none. */
    std::string imageName(const char* name, bool merged) const;

    std::string _filePath;
};

NS_CC_EXT_END

#endif
