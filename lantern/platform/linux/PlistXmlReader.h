#ifndef LANTERN_PLATFORM_LINUX_PLISTXMLREADER_H
#define LANTERN_PLATFORM_LINUX_PLISTXMLREADER_H

#include <cstddef>
#include <string>

#include "platform/linux/PlistValue.h"

namespace lantern {
namespace host {

/** Reads XML property lists: a "plist" root holding one value element (a bare value
 *  element as the root is accepted too). A string or key element flagged encoding="base64"
 *  holds its text in base64 (PlistXmlWriter's form of a text XML cannot hold). */
class PlistXmlReader
{
public:
    /** Deepest nesting of arrays and dictionaries accepted. */
    static const int kMaxDepth = 256;

    static bool read(const char* bytes, size_t size, PlistValue& out, std::string& error);
    /** Parses an ISO 8601 UTC date ("2014-03-01T12:00:00Z") into seconds since 1970. */
    static bool parseDate(const char* text, double& secondsSince1970);
};

}  // namespace host
}  // namespace lantern

#endif
