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

}  // namespace extra
}  // namespace lantern

#endif
