#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_SHIPPEDCHUNKS_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_SHIPPEDCHUNKS_H

#include <cstddef>
#include <string>
#include <vector>

namespace lantern {

/**
 * The precompiled files and chunk archives the game's folder held when the start script began,
 * each by its resolved path with its size and SHA-256 digest. A file a script writes there later,
 * or one it changes, is not among them. Only files whose first bytes are bytecode (after an
 * optional byte order mark and '#' line) or a zip archive's header are read whole; of the
 * others only those first bytes are read.
 */
class ShippedChunks
{
public:
    /** Records the folder as it is now, replacing the record before. Both arguments are
     *  resolved paths; the folders `skipped` names are left out, and symbolic links are not
     *  followed. */
    static void record(const std::string& root, const std::vector<std::string>& skipped);

    /** Did the file at this resolved path hold exactly these bytes when the record was made? */
    static bool holds(const std::string& realPath, const char* bytes, size_t size);
};

}  // namespace lantern

#endif
