#ifndef LANTERN_PLATFORM_LINUX_PLISTXMLWRITER_H
#define LANTERN_PLATFORM_LINUX_PLISTXMLWRITER_H

#include <string>

#include "platform/linux/PlistValue.h"

namespace lantern {
namespace host {

/** Writes property lists in the XML form. Null values (and their keys) are left out.
 *  Strings and keys keep every byte: CR is written as "&#13;", and a text XML 1.0 cannot hold
 *  (control characters, NUL, bytes that are not UTF-8) as base64 in an element flagged
 *  encoding="base64", which PlistXmlReader decodes. */
class PlistXmlWriter
{
public:
    static const char* const kEncodingAttribute;
    static const char* const kBase64Encoding;

    static std::string toXml(const PlistValue& root);
    /** Writes the XML to path atomically (temporary file and rename); on failure *error
     *  (when given) receives the errno of the step that failed. */
    static bool writeFile(const PlistValue& root, const std::string& path, int* error = nullptr);
    static std::string base64Encode(const std::string& bytes);
    /** True when every character of the UTF-8 text is one XML 1.0 allows. */
    static bool isXmlText(const std::string& text);
    /** ISO 8601 UTC text of whole seconds since 1970. */
    static std::string formatDate(double secondsSince1970);
};

}  // namespace host
}  // namespace lantern

#endif
