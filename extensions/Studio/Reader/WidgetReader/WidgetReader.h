#ifndef LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_WIDGETREADER_WIDGETREADER_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"

NS_CC_EXT_BEGIN

/**
 * Applies the options every widget kind shares, and is the reader of widgets whose class has
 * no reader of its own. One shared instance; the kind readers derive from it. In the binary
 * form the kind readers hold some values between beginSetBasicProperties and
 * endSetBasicProperties and apply them together.
 */
class WidgetReader : public CCObject, public WidgetReaderProtocol
{
public:
    /** The font of text-bearing kinds whose JSON options name none. */
    static constexpr const char* kDefaultFontName = "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91";

    /** An image key of a widget kind and the kind's loader for it. */
    template <typename W>
    struct ImageKey
    {
        const char* key;
        void (W::*load)(const char*, ui::TextureResType);
    };

    WidgetReader();
    virtual ~WidgetReader();

    static WidgetReader* getInstance();
    /** The factory's creation function: the shared instance. */
    static CCObject* createInstance();

    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode) override;

    /** The common JSON keys. The version-3 interpreter's own setters (`interpreterForm`) read
     *  no size and no timeline tag, and the scales and the rotation only where present. */
    void setCommonPropsFromJson(ui::Widget* widget, const rapidjson::Value& options, bool interpreterForm);

    /** The path of a binary resource node, with the UI file's directory for image files. */
    std::string getResourcePath(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, ui::TextureResType texType);

    /** Text conversions of binary values; out-of-range numbers saturate. */
    static int valueToInt(const std::string& value);
    static float valueToFloat(const std::string& value);
    /** True exactly when the value reads as the number 1. */
    static bool valueToBool(const std::string& value);

    /** An enumeration value; values outside 0..last read as 0. */
    template <typename E>
    static E toEnum(int value, int last)
    {
        return static_cast<E>((value >= 0 && value <= last) ? value : 0);
    }
    /** "capInsetsX", "capInsetsY", "capInsetsWidth", "capInsetsHeight"; the size keys default to `sizeDefault`. */
    static CCRect capInsetsFromJson(const rapidjson::Value& options, float sizeDefault);

protected:
    void beginSetBasicProperties(ui::Widget* widget);
    void endSetBasicProperties(ui::Widget* widget);
    /** Handles a common key of the held-values walk; false when the name is none of them. */
    bool setBasicPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child);
    bool setBasicPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child,
                                    const std::string& key, const std::string& value);
    /** Calls `visit` (child, key, value) for each child of an options node, in stored order. */
    template <typename Visit>
    static void forEachOption(CocoLoader* cocoLoader, stExpCocoNode* options, Visit visit)
    {
        stExpCocoNode* children = options != nullptr ? options->GetChildArray(cocoLoader) : nullptr;
        const int count = children != nullptr ? options->GetChildNum() : 0;
        for (int i = 0; i < count; ++i)
            visit(children + i, nameOf(cocoLoader, children + i), valueOf(cocoLoader, children + i));
    }
    /** The held-values walk of a kind reader: the common keys, and `visit` for every other child. */
    template <typename Visit>
    void walkOptions(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* options, Visit visit)
    {
        forEachOption(cocoLoader, options,
                      [&](stExpCocoNode* child, const std::string& key, const std::string& value) {
                          if (!setBasicPropertyFromBinary(widget, cocoLoader, child, key, value))
                              visit(child, key, value);
                      });
    }
    /** The keys both binary walks apply at once; false for any other. */
    bool setSharedPropertyFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* child,
                                     const std::string& key, const std::string& value);
    void setLayoutParameterFromBinary(ui::Widget* widget, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode);
    void setLayoutParameterFromJson(ui::Widget* widget, const rapidjson::Value& options);
    /**
     * The image of the JSON resource object under `key`: image files are joined to the UI
     * file's directory. `type` is set for types 0 and 1; false when there is nothing to load.
     */
    static bool resourceFromJson(const rapidjson::Value& options, const char* key, std::string& name,
                                 ui::TextureResType& type);
    /** The image of a binary resource node (path, unread, type); false for an unknown type. */
    bool resourceFromBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, std::string& name,
                            ui::TextureResType& type);
    /** Loads each image the JSON options name, in the order of `images`. */
    template <typename W, size_t N>
    static void loadImagesFromJson(W* widget, const rapidjson::Value& options, const ImageKey<W> (&images)[N])
    {
        for (const ImageKey<W>& image : images)
            loadImageFromJson(widget, options, image);
    }
    template <typename W>
    static void loadImageFromJson(W* widget, const rapidjson::Value& options, const ImageKey<W>& image)
    {
        std::string name;
        ui::TextureResType type;
        if (resourceFromJson(options, image.key, name, type))
            (widget->*image.load)(name.c_str(), type);
    }
    /** Loads the image of a binary option whose key is one of `images`; false for other keys. */
    template <typename W, size_t N>
    bool loadImageFromBinary(W* widget, CocoLoader* cocoLoader, stExpCocoNode* child, const std::string& key,
                             const ImageKey<W> (&images)[N])
    {
        for (const ImageKey<W>& image : images)
        {
            if (key != image.key)
                continue;
            std::string name;
            ui::TextureResType type;
            if (resourceFromBinary(cocoLoader, child, name, type))
                (widget->*image.load)(name.c_str(), type);
            return true;
        }
        return false;
    }
    /** Stores a binary cap-inset key into `rect`; false for any other key. */
    static bool capInsetFromBinary(const std::string& key, const std::string& value, CCRect& rect);
    /** The text of a binary node's name and value, empty for none. */
    static std::string nameOf(CocoLoader* cocoLoader, stExpCocoNode* node);
    static std::string valueOf(CocoLoader* cocoLoader, stExpCocoNode* node);

    float _heldSizePercentX;
    float _heldSizePercentY;
    float _heldPositionPercentX;
    float _heldPositionPercentY;
    float _heldWidth;
    float _heldHeight;
    ccColor3B _heldColor;
    int _heldOpacity;
    CCPoint _heldPosition;
    bool _heldAdaptScreen;
    CCPoint _heldAnchorPoint;
};

/** The shared instance of a reader class, its factory creation function and its start-up
 *  registration under the class name. */
#define LANTERN_WIDGET_READER_INSTANCE(Reader)                                  \
    Reader* Reader::getInstance()                                              \
    {                                                                          \
        static Reader* instance = new Reader();                                \
        return instance;                                                       \
    }                                                                          \
    CCObject* Reader::createInstance() { return getInstance(); }               \
    static ObjectFactory::TInfo s_##Reader##Type(#Reader, &Reader::createInstance);

NS_CC_EXT_END

#endif
