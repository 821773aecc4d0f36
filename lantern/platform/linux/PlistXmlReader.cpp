/*
 * Turns XML property list text into a PlistValue tree. tinyxml2 first builds a document from the
 * bytes; the reader then finds the value element and walks down from it, with the value and
 * dictionary parsers calling each other for nested containers. Each step reports failure by
 * returning false with a reason in the shared error string, and the first failure ends the whole
 * parse. The tree grows in a local value and reaches the caller only when complete.
 */
#include "platform/linux/PlistXmlReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <tinyxml2.h>
#include <unordered_map>
#include <utility>

#include "platform/linux/PlistXmlWriter.h"
#include "support/base64.h"

namespace lantern {
namespace host {

namespace {

// GetText gives null for an element with no text, such as <string></string>; turning that into ""
// lets the callers use the C string functions without a check.
const char* textOf(const tinyxml2::XMLElement* e)
{
    const char* t = e->GetText();
    return t ? t : "";
}

// Used on what is left after a number, so white space behind the digits is accepted and anything
// else is not.
bool isBlank(const char* s)
{
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n')
    {
        s++;
    }
    return *s == '\0';
}

bool decodeBase64(const char* text, std::string& out)
{
    unsigned char* bytes = nullptr;
    int n = base64Decode(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(std::strlen(text)),
                         &bytes);
    // The decoder reports failure by leaving the pointer null. Otherwise the array belongs to this
    // function, which copies it and then frees it.
    if (!bytes)
    {
        return false;
    }
    out.assign(reinterpret_cast<char*>(bytes), static_cast<size_t>(n));
    delete[] bytes;
    return true;
}

// The text of a string or key element; one flagged encoding="base64" (what the writer makes of
// a text XML cannot hold) is decoded.
bool textElement(const tinyxml2::XMLElement* e, std::string& out, std::string& error)
{
    const char* encoding = e->Attribute(PlistXmlWriter::kEncodingAttribute);
    if (!encoding)
    {
        out = textOf(e);
        return true;
    }
    // An unknown encoding is refused, since taking the text literally would quietly store the
    // wrong string.
    if (std::strcmp(encoding, PlistXmlWriter::kBase64Encoding) != 0)
    {
        error = std::string("unknown encoding \"") + encoding + "\" of <" + e->Name() + ">";
        return false;
    }
    if (!decodeBase64(textOf(e), out))
    {
        error = std::string("bad base64 in <") + e->Name() + ">";
        return false;
    }
    return true;
}

// Declared ahead because dictionaries parse their values through it while it hands dictionaries
// back to parseDictionary.
bool parseValue(const tinyxml2::XMLElement* e, int depth, PlistValue& out, std::string& error);

// Reads the children in pairs, a key element and then its value element. On failure out may hold
// the entries read so far.
bool parseDictionary(const tinyxml2::XMLElement* e, int depth, PlistValue& out, std::string& error)
{
    out = PlistValue::makeDictionary();
    // Maps each key to its position in out, which is what allows the plain append below. For a=1,
    // b=2, a=3 the result is a=3, b=2: the last value wins in the first one's place.
    std::unordered_map<std::string, size_t> index;
    for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement())
    {
        if (std::strcmp(k->Name(), "key") != 0)
        {
            error = std::string("expected <key> in <dict>, found <") + k->Name() + ">";
            return false;
        }
        const tinyxml2::XMLElement* v = k->NextSiblingElement();
        if (!v)
        {
            error = std::string("key \"") + textOf(k) + "\" has no value";
            return false;
        }
        std::string key;
        PlistValue value;
        if (!textElement(k, key, error) || !parseValue(v, depth + 1, value, error))
        {
            return false;
        }
        auto found = index.find(key);
        if (found != index.end())
        {
            out.replaceValueAt(found->second, std::move(value));
        }
        else
        {
            // count() is the position the new entry is about to take, so it is read before the
            // append. The index also needs its copy of the key before the key is moved away.
            index.emplace(key, out.count());
            out.appendEntry(std::move(key), std::move(value));
        }
        // Steps onto the value, so that the loop's own step lands on the next key.
        k = v;
    }
    return true;
}

bool parseValue(const tinyxml2::XMLElement* e, int depth, PlistValue& out, std::string& error)
{
    // Bounds the recursion, so deeply nested input ends in an error and not in an exhausted stack.
    // The outermost value has depth 0 and depth kMaxDepth is still accepted.
    if (depth > PlistXmlReader::kMaxDepth)
    {
        error = "nesting too deep";
        return false;
    }
    const char* name = e->Name();
    const char* text = textOf(e);
    if (std::strcmp(name, "dict") == 0)
    {
        return parseDictionary(e, depth, out, error);
    }
    if (std::strcmp(name, "array") == 0)
    {
        out = PlistValue::makeArray();
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            PlistValue item;
            if (!parseValue(c, depth + 1, item, error))
            {
                return false;
            }
            out.append(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0)
    {
        std::string value;
        if (!textElement(e, value, error))
        {
            return false;
        }
        out = PlistValue::makeString(value);
        return true;
    }
    if (std::strcmp(name, "integer") == 0)
    {
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so a leftover ERANGE would make a
        // good number look bad.
        errno = 0;
        long long v = std::strtoll(text, &end, 10);
        // Requires at least one digit and nothing but white space after the number: "12 " passes,
        // "12x" and "" do not.
        if (end == text || !isBlank(end) || errno == ERANGE)
        {
            // Unsigned values above the signed range keep their bits.
            errno = 0;
            unsigned long long u = std::strtoull(text, &end, 10);
            // strtoull accepts a minus sign and negates the result, so -9223372036854775809 would
            // come back as 9223372036854775807; the test for '-' refuses it. Without a sign,
            // 18446744073709551615 is taken and stored as -1.
            if (end == text || !isBlank(end) || errno == ERANGE || text[0] == '-')
            {
                error = std::string("bad integer \"") + text + "\"";
                return false;
            }
            v = static_cast<long long>(u);
        }
        out = PlistValue::makeInteger(v);
        return true;
    }
    if (std::strcmp(name, "real") == 0)
    {
        char* end = nullptr;
        double v = std::strtod(text, &end);
        // Range is not checked here: "1e999" is accepted as infinity. strtod also reads "inf" and
        // "nan", the text that printf gives for such reals.
        if (end == text || !isBlank(end))
        {
            error = std::string("bad real \"") + text + "\"";
            return false;
        }
        out = PlistValue::makeReal(v);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
    {
        // The name is already known to be one of the two, so its first letter decides.
        out = PlistValue::makeBoolean(name[0] == 't');
        return true;
    }
    if (std::strcmp(name, "date") == 0)
    {
        double seconds = 0;
        if (!PlistXmlReader::parseDate(text, seconds))
        {
            error = std::string("bad date \"") + text + "\"";
            return false;
        }
        out = PlistValue::makeDate(seconds);
        return true;
    }
    if (std::strcmp(name, "data") == 0)
    {
        std::string bytes;
        if (!decodeBase64(text, bytes))
        {
            error = "bad base64 in <data>";
            return false;
        }
        out = PlistValue::makeData(bytes);
        return true;
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

// Leaves the result untouched on failure. The zone must be a plain 'Z', so offsets and fractions
// of a second are refused: in "12:00:00.5Z" the zone character read is '.'.
bool PlistXmlReader::parseDate(const char* text, double& secondsSince1970)
{
    int year, month, day, hour, minute, second;
    char zone = 0;
    if (std::sscanf(text, " %4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) != 7
        || zone != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || second > 60 || hour < 0 || minute < 0 || second < 0)
    {
        return false;
    }
    struct tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm takes the fields as UTC, where mktime would apply the local time zone. It also
    // carries excess fields over: second 60 becomes the start of the next minute, and 2014-02-31
    // becomes 3 March.
    secondsSince1970 = static_cast<double>(timegm(&t));
    return true;
}

bool PlistXmlReader::read(const char* bytes, size_t size, PlistValue& out, std::string& error)
{
    // Entities must be decoded to get back the references the writer puts in, and preserved white
    // space keeps leading and trailing blanks and line breaks inside strings.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!bytes || size == 0 || doc.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
    {
        error = bytes && size ? doc.ErrorStr() : "empty document";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root)
    {
        error = "no root element";
        return false;
    }
    const tinyxml2::XMLElement* value = root;
    if (std::strcmp(root->Name(), "plist") == 0)
    {
        // Only the first element inside the root is read; later siblings are ignored.
        value = root->FirstChildElement();
        if (!value)
        {
            error = "empty <plist>";
            return false;
        }
    }
    PlistValue result;
    if (!parseValue(value, 0, result, error))
    {
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace host
}  // namespace lantern
