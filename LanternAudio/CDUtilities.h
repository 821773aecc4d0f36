#ifndef LANTERNAUDIO_CDUTILITIES_H
#define LANTERNAUDIO_CDUTILITIES_H

#include <string>

namespace LanternAudio {

class CDUtilities
{
public:
    /** An absolute path unchanged; otherwise the game folder's resource of that name in that
     *  directory when it exists, else the path unchanged. */
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace LanternAudio

#endif
