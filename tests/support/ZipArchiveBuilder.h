#ifndef LANTERN_TESTS_SUPPORT_ZIPARCHIVEBUILDER_H
#define LANTERN_TESTS_SUPPORT_ZIPARCHIVEBUILDER_H

#include <string>
#include <vector>

namespace lantern {
namespace test {

/** Builds zip archives in memory, entry by entry, in the order given. */
class ZipArchiveBuilder
{
public:
    struct Entry
    {
        std::string name;  // a name ending in "/" is a directory entry
        std::string data;
    };

    /** The bytes of an archive holding the entries, deflated or stored. */
    static std::string build(const std::vector<Entry>& entries, bool deflate = true);
};

}  // namespace test
}  // namespace lantern

#endif
