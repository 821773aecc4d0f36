#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_UIWIDGETS_WHITEIMAGE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_UIWIDGETS_WHITEIMAGE_H

#include <string>
#include <vector>

#include "platform/CCImage.h"

namespace lantern {
namespace test {

/** Writes an opaque white PNG of that size to the path; false when it cannot. */
inline bool writeWhitePng(const std::string& path, int width, int height)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0xFF);
    CCImage image;
    return image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, width, height, 8) &&
           image.saveToFile(path.c_str(), false);
}

}  // namespace test
}  // namespace lantern

#endif
