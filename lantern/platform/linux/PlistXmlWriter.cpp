#include "platform/linux/PlistXmlWriter.h"

#include <cmath>
#include <ctime>
#include <tinyxml2.h>

#include "platform/linux/HostFiles.h"

namespace lantern {
namespace host {

namespace {

void writeValue(tinyxml2::XMLPrinter& printer, const PlistValue& value)
{
    switch (value.kind())
    {
        case PlistValue::Kind::Null:
            break;
        case PlistValue::Kind::String:
            printer.OpenElement("string");
            printer.PushText(value.text().c_str());
            printer.CloseElement();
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
                if (value.values()[i].kind() == PlistValue::Kind::Null)
                {
                    continue;
                }
                printer.OpenElement("key");
                printer.PushText(value.keys()[i].c_str());
                printer.CloseElement();
                writeValue(printer, value.values()[i]);
            }
            printer.CloseElement();
            break;
    }
}

}  // namespace

std::string PlistXmlWriter::base64Encode(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                     | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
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
    time_t t = static_cast<time_t>(std::floor(secondsSince1970));
    struct tm parts;
    char buf[32] = "1970-01-01T00:00:00Z";
    if (gmtime_r(&t, &parts))
    {
        std::strftime(buf, sizeof(buf), "%Y-%m-%dT%H:%M:%SZ", &parts);
    }
    return buf;
}

std::string PlistXmlWriter::toXml(const PlistValue& root)
{
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    writeValue(printer, root);
    printer.CloseElement();
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool PlistXmlWriter::writeFile(const PlistValue& root, const std::string& path)
{
    return HostFiles::writeAtomically(path, toXml(root));
}

}  // namespace host
}  // namespace lantern
