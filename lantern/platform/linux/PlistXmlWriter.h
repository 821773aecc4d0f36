#ifndef LANTERN_PLATFORM_LINUX_PLISTXMLWRITER_H
#define LANTERN_PLATFORM_LINUX_PLISTXMLWRITER_H

#include <string>

#include "platform/linux/PlistValue.h"

namespace lantern {
namespace host {

/** Writes property lists in the XML form. Null values (and their keys) are left out. */
class PlistXmlWriter
{
public:
    static std::string toXml(const PlistValue& root);
    /** Writes the XML to path atomically (temporary file and rename). */
    static bool writeFile(const PlistValue& root, const std::string& path);
    static std::string base64Encode(const std::string& bytes);
    /** ISO 8601 UTC text of whole seconds since 1970. */
    static std::string formatDate(double secondsSince1970);
};

}  // namespace host
}  // namespace lantern

#endif
