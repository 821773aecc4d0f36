/*
 * Reads a whole file into a string through the platform's file utilities.
 */
#include "extensions/Studio/ActionTimeline/TimelineFileContent.h"

#include "platform/CCFileUtils.h"

namespace studio {
namespace timeline {

std::string readTimelineFile(const std::string& fileName)
{
    lantern::CCFileUtils* files = lantern::CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(fullPath.c_str(), "r", &size);
    std::string content;
    // The length comes from size, so zero bytes inside the file are kept.
    if (bytes != nullptr)
        content.assign(reinterpret_cast<const char*>(bytes), size);
    // The string has its own copy by now; deleting null is harmless.
    delete[] bytes;
    return content;
}

}  // namespace timeline
}  // namespace studio
