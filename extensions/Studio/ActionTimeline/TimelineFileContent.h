#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEFILECONTENT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEFILECONTENT_H

#include <string>

namespace studio {
namespace timeline {

/** The bytes of the file (resolved through the file utilities), read in mode "r"; empty when
 *  it cannot be read. */
std::string readTimelineFile(const std::string& fileName);

}  // namespace timeline
}  // namespace studio

#endif
