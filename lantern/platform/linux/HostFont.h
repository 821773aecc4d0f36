#ifndef LANTERN_PLATFORM_LINUX_HOSTFONT_H
#define LANTERN_PLATFORM_LINUX_HOSTFONT_H

#include <string>

namespace lantern {
namespace host {

/** A font as a host text field holds it: a family or font file name and a size in view
 *  points. An invalid font has no name. */
class HostFont
{
public:
    HostFont() = default;

    /** The named font, or an invalid one when the name is empty or names no installed
     *  family and no font file. */
    static HostFont fontWithName(const std::string& name, float pointSize);
    /** The host's own user-interface font. */
    static HostFont systemFontOfSize(float pointSize);

    bool isValid() const { return !m_name.empty(); }
    const std::string& fontName() const { return m_name; }
    float pointSize() const { return m_pointSize; }

private:
    HostFont(const std::string& name, float pointSize) : m_name(name), m_pointSize(pointSize) {}

    std::string m_name;
    float m_pointSize = 0;
};

}  // namespace host
}  // namespace lantern

#endif
