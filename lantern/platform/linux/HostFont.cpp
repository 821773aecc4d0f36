/*
 * Makes fonts from a name and size: a name the text renderer does not know gives an invalid font,
 * while the system font uses the renderer's default family unchecked.
 */
#include "platform/linux/HostFont.h"

#include "platform/linux/HostTextRenderer.h"

namespace lantern {
namespace host {

HostFont HostFont::fontWithName(const std::string& name, float pointSize)
{
    if (name.empty() || !HostTextRenderer::shared().hasFont(name.c_str())) {
        return HostFont();
    }
    return HostFont(name, pointSize);
}

HostFont HostFont::systemFontOfSize(float pointSize)
{
    return HostFont(HostTextRenderer::kDefaultFamily, pointSize);
}

}  // namespace host
}  // namespace lantern
