#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_PROTOCOLTEXT_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_PROTOCOLTEXT_H

#include <cstddef>
#include <cstring>
#include <string>

namespace lantern {
namespace extra {

/** True when the bytes can go into a request line or a header as they are: a CR, an LF or a zero
 *  byte would end the line there, and what follows would read as a line of its own. */
inline bool isProtocolText(const char* text, size_t length)
{
    return !std::memchr(text, '\r', length) && !std::memchr(text, '\n', length) && !std::memchr(text, '\0', length);
}

inline bool isProtocolText(const std::string& text)
{
    return isProtocolText(text.data(), text.size());
}

/** True when no byte is a control character (0x00 to 0x1F and 0x7F), save a tab where
 *  `tabAllowed`: a header's name and a URL hold none, a header's value none but tab. */
inline bool isControlFree(const char* text, size_t length, bool tabAllowed = false)
{
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 || c == 0x7F) && !(tabAllowed && c == '\t'))
        {
            return false;
        }
    }
    return true;
}

inline bool isControlFree(const std::string& text) { return isControlFree(text.data(), text.size()); }

/** A header line "Name: value" (or a name alone): no control byte in the name, none but tab in
 *  the value. */
inline bool isHeaderLine(const char* text, size_t length)
{
    const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
    const size_t name = colon ? static_cast<size_t>(colon - text) : length;
    return isControlFree(text, name) && isControlFree(text + name, length - name, true);
}

/** A token: one or more letters, digits and !#$%&'*+-.^_`|~ (what a sub-protocol name is). */
inline bool isToken(const std::string& text)
{
    static const char kMarks[] = "!#$%&'*+-.^_`|~";
    for (const char c : text)
    {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && (c == '\0' || !std::strchr(kMarks, c)))
        {
            return false;
        }
    }
    return !text.empty();
}

}  // namespace extra
}  // namespace lantern

#endif
