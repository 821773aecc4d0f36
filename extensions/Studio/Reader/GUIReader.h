#ifndef LANTERN_EXTENSIONS_STUDIO_READER_GUIREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_GUIREADER_H

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

namespace lantern {
class CCDictionary;
namespace ui {
class Widget;
}
}  // namespace lantern

NS_CC_EXT_BEGIN

/** Parse callback of a custom widget class: class name, widget, custom properties. */
typedef void (CCObject::*SEL_ParseEvent)(const std::string&, CCObject*, const rapidjson::Value&);

/**
 * Entry point for UI layout files: picks the interpreter for a file's version and returns the
 * root of the built widget tree. Keeps the directory of the file being read and the design
 * size of every file loaded.
 */
class GUIReader : public CCObject
{
public:
    static GUIReader* shareReader();
    static void purge();
    /** The shared instance when one exists, without making one. */
    static GUIReader* existingInstance();

    ui::Widget* widgetFromJsonFile(const char* fileName);
    ui::Widget* widgetFromBinaryFile(const char* fileName);

    /** The number of a dotted version text such as 1.2.0.1 (1201); 0 for fewer than 7
     *  characters. Oversized pieces saturate at INT_MAX. */
    int getVersionInteger(const char* str);

    void storeFileDesignSize(const char* fileName, const CCSize& size);
    CCSize getFileDesignSize(const char* fileName) const;

    void setFilePath(const std::string& strFilePath) { _filePath = strFilePath; }
    const std::string& getFilePath() const { return _filePath; }

    std::map<std::string, CCObject*> getParseObjectMap() { return _parseObjectMap; }
    std::map<std::string, SEL_ParseEvent> getParseCallBackMap() { return _parseCallBackMap; }

    GUIReader();
    virtual ~GUIReader();

private:
    /** Keeps the directory of the file's full path, then reads the whole file. */
    unsigned char* readFileOfLoad(const char* fileName, const char* mode, unsigned long* size);

    std::string _filePath;
    CCOwned<CCDictionary> _fileDesignSizes{this};
    std::map<std::string, CCObject*> _parseObjectMap;  // weak: never filled
    std::map<std::string, SEL_ParseEvent> _parseCallBackMap;
};

NS_CC_EXT_END

#endif
