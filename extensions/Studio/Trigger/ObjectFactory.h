#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_OBJECTFACTORY_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_OBJECTFACTORY_H

#include <map>
#include <string>

#include "cocoa/CCObject.h"

namespace lantern {
namespace ui {
class Widget;
}
namespace extension {

/**
 * Makes engine objects from the class names written in editor files. The first registration
 * of a name wins. The shared factory registers the built-in classes itself when it is made,
 * so that no registration depends on an object file being linked for its own sake.
 */
class ObjectFactory
{
public:
    typedef CCObject* (*Instance)(void);

    /** A class name and its creation function; the two-argument constructor registers it. */
    struct TInfo
    {
        TInfo();
        TInfo(const std::string& type, Instance ins = nullptr);
        TInfo(const TInfo& t);
        ~TInfo();
        TInfo& operator=(const TInfo& t);

        std::string _class;
        Instance _fun;
    };

    static ObjectFactory* getInstance();

    virtual ~ObjectFactory();

    void registerType(const TInfo& t);
    /** A new object of the registered class, or null for a name without a function. */
    CCObject* createObject(std::string name);
    /** A widget by class name; the old names "Panel", "TextArea" and "TextButton" stand for
     *  "Layout", "Label" and "Button". Null when the name makes no widget. */
    ui::Widget* createGUI(std::string name);
    /** A component by the class name of a scene file's component entry. */
    CCObject* createComponent(std::string name);

private:
    ObjectFactory();
    void registerBuiltins();

    std::map<std::string, TInfo> _typeMap;
};

}  // namespace extension
}  // namespace lantern

#endif
