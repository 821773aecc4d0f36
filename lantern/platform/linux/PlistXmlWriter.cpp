/*
 * Serialises a PlistValue tree to XML through a tinyxml2 printer, recursing into arrays and
 * dictionaries. Numbers, dates and data use the printer's normal text output, while strings and
 * keys take a separate path that checks whether XML can carry them and either escapes them here or
 * encodes them as base64. This path and the reader must agree on the escapes and on the flag
 * attribute, or strings would not survive a round trip.
 */
#include "platform/linux/PlistXmlWriter.h"

#include <cmath>
#include <ctime>
#include <tinyxml2.h>

#include "platform/linux/HostFiles.h"

namespace lantern {
namespace host {

namespace {

// The length of the UTF-8 sequence at s[i] naming a character XML 1.0 allows (tab, LF, CR,
// U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF; shortest forms only), or 0.
size_t xmlCharLength(const std::string& s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
    {
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    }
    // The first byte gives the length. 0xC0 and 0xC1 could only start overlong two-byte forms, and
    // bytes above 0xF4 would pass U+10FFFF, so they give 0, as do stray continuation bytes.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size())
    {
        return 0;
    }
    // The shift leaves just the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three
    // or four bytes. E2 82 AC starts with 0x2, goes on to 0x82 and ends as 0x20AC.
    unsigned long code = c & (0x7F >> n);
    for (size_t k = 1; k < n; k++)
    {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
        {
            return 0;
        }
        code = (code << 6) | (t & 0x3F);
    }
    // Two-byte forms need no test because the lower limit 0xC2 has already ruled out the overlong
    // ones. E0 80 80 decodes to 0 and fails here, while ED A0 80 decodes to the surrogate 0xD800
    // and fails the next test.
    const bool shortest = (n == 3 && code >= 0x800) || (n == 4 && code >= 0x10000) || n == 2;
    const bool allowed = code <= 0xD7FF || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    return shortest && allowed ? n : 0;
}

// Text as XML character data. CR goes as a reference: a parser turns a raw one into LF. A text
// of white space alone starts with one, which keeps the reader from dropping it as layout.
std::string escapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // CR is missing from the set because it becomes a reference anyway, which is enough to keep
    // the text from looking blank.
    const bool blank = !text.empty() && text.find_first_not_of(" \t\n") == std::string::npos;
    for (char c : text)
    {
        // out is empty only for the first character, so two spaces become "&#32;" followed by a
        // plain space.
        if (blank && out.empty())
        {
            out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            continue;
        }
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        // XML does not allow "]]>" in character data, and escaping each '>' rules that out.
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Derives from the printer to reach its protected Write, which puts out bytes as they are.
// PushText would escape the ampersands of escapeText a second time and turn "&#13;" into
// "&amp;#13;".
class PlistPrinter : public tinyxml2::XMLPrinter
{
public:
    /** A string or key element. Text XML cannot hold goes as base64, flagged for the reader. */
    void pushTextElement(const char* name, const std::string& text)
    {
        OpenElement(name);
        const bool plain = PlistXmlWriter::isXmlText(text);
        if (!plain)
        {
            PushAttribute(PlistXmlWriter::kEncodingAttribute, PlistXmlWriter::kBase64Encoding);
        }
        // The attribute has to be pushed before this. Marking the element as text also keeps the
        // printer from adding a line break and indentation before the end tag, which would become
        // part of the string.
        PushText("");  // closes the start tag
        const std::string body = plain ? escapeText(text) : PlistXmlWriter::base64Encode(text);
        Write(body.data(), body.size());
        CloseElement();
    }
};

// Recurses once per nesting level. A Null inside an array writes nothing, so the items after it
// move up by one when the file is read back.
void writeValue(PlistPrinter& printer, const PlistValue& value)
{
    switch (value.kind())
    {
        case PlistValue::Kind::Null:
            break;
        case PlistValue::Kind::String:
            printer.pushTextElement("string", value.text());
            break;
        case PlistValue::Kind::Integer:
            printer.OpenElement("integer");
            printer.PushText(value.numberText().c_str());
            printer.CloseElement();
            break;
        case PlistValue::Kind::Real:
            printer.OpenElement("real");
            printer.PushText(value.numberText().c_str());
            printer.CloseElement();
            break;
        case PlistValue::Kind::Boolean:
            printer.OpenElement(value.boolValue() ? "true" : "false");
            printer.CloseElement();
            break;
        case PlistValue::Kind::Date:
            printer.OpenElement("date");
            printer.PushText(PlistXmlWriter::formatDate(value.dateValue()).c_str());
            printer.CloseElement();
            break;
        case PlistValue::Kind::Data:
            printer.OpenElement("data");
            printer.PushText(PlistXmlWriter::base64Encode(value.text()).c_str());
            printer.CloseElement();
            break;
        case PlistValue::Kind::Array:
            printer.OpenElement("array");
            for (const PlistValue& item : value.items())
            {
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
        case PlistValue::Kind::Dictionary:
            printer.OpenElement("dict");
            for (size_t i = 0; i < value.count(); i++)
            {
                // The key has to be skipped along with its value, since a key on its own would
                // make the reader pair it with the next key element.
                if (value.values()[i].kind() == PlistValue::Kind::Null)
                {
                    continue;
                }
                printer.pushTextElement("key", value.keys()[i]);
                writeValue(printer, value.values()[i]);
            }
            printer.CloseElement();
            break;
    }
}

}  // namespace

const char* const PlistXmlWriter::kEncodingAttribute = "encoding";
const char* const PlistXmlWriter::kBase64Encoding = "base64";

// Moves on by whole characters, never from the middle of a sequence. Empty text counts as valid.
bool PlistXmlWriter::isXmlText(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const size_t n = xmlCharLength(text, i);
        if (n == 0)
        {
            return false;
        }
        i += n;
    }
    return true;
}

std::string PlistXmlWriter::base64Encode(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes. The casts to unsigned char keep bytes from 0x80 up from being sign-extended over
    // their neighbours.
    for (; i + 2 < bytes.size(); i += 3)
    {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                     | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes may be left, and '=' fills the group up to four characters: "M" gives
    // "TQ==" and "Ma" gives "TWE=".
    size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
        {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string PlistXmlWriter::formatDate(double secondsSince1970)
{
    // Floor, not truncation, keeps times before 1970 in the right second: -0.5 becomes -1 and
    // prints as 1969-12-31T23:59:59Z.
    time_t t = static_cast<time_t>(std::floor(secondsSince1970));
    struct tm parts;
    char buf[32] = "1970-01-01T00:00:00Z";
    // gmtime_r returns null when the year does not fit its field; the text set above is then
    // returned.
    if (gmtime_r(&t, &parts))
    {
        std::strftime(buf, sizeof(buf), "%Y-%m-%dT%H:%M:%SZ", &parts);
    }
    return buf;
}

std::string PlistXmlWriter::toXml(const PlistValue& root)
{
    PlistPrinter printer;
    printer.PushHeader(false, true);
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    writeValue(printer, root);
    printer.CloseElement();
    // CStrSize counts the terminating zero, which must not end up in the string.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool PlistXmlWriter::writeFile(const PlistValue& root, const std::string& path, int* error)
{
    return HostFiles::writeAtomically(path, toXml(root), error);
}

}  // namespace host
}  // namespace lantern
