#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_COMPONENTENTRY_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_COMPONENTENTRY_H

#include <string>

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct SerData;
struct stExpCocoNode;

/**
 * The fields that the file-based components read from their scene entry, in either form:
 * the class and component names and the file data (path, plist file, resource type). A
 * binary entry is read by position; an entry or file data shorter than the positions its
 * component reads is refused, so no position past a member list is ever read.
 */
class ComponentEntry
{
public:
    /** Reads the record. fileDataPosition is the binary position of the file data and
     *  minMembers the number of members the component's binary entry must have. False for a
     *  null or empty record, a missing class name, a short entry, or file data that is
     *  absent, not an object or shorter than three members. */
    bool read(const SerData* data, int fileDataPosition, int minMembers);

    /** The component name read, or the class name when the entry names none. */
    const std::string& componentName() const { return name.empty() ? className : name; }
    /** The value text of binary member `position`, or null for a JSON entry or a position
     *  past the entry's members. */
    const char* binaryText(int position) const;
    /** A decimal integer from text, clamped to int; text that is no number gives 0. */
    static int toInt(const char* text);
    /** Reads a whole JSON file (the path used as it is); false when it is missing, empty,
     *  starts with a NUL byte or does not parse. */
    static bool readJsonFile(const std::string& path, rapidjson::Document& doc);

    bool binary = false;
    std::string className;
    std::string name;
    bool hasPath = false;
    std::string path;
    bool hasPlist = false;
    std::string plist;
    int resourceType = -1;

    const rapidjson::Value* json = nullptr;
    stExpCocoNode* members = nullptr;
    int count = 0;
    CocoLoader* loader = nullptr;
};

NS_CC_EXT_END

#endif
