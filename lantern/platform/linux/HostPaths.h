#ifndef LANTERN_PLATFORM_LINUX_HOSTPATHS_H
#define LANTERN_PLATFORM_LINUX_HOSTPATHS_H

#include <string>

namespace lantern {
namespace host {

/** Where the game's files live on this host. Every answer ends in "/".
 *  Settings (HostSettings, or LANTERN_<KEY> in the environment):
 *  - "files.resource_root": the game folder that stands for the application bundle
 *    (default: the current working directory);
 *  - "app.id": the application's name in the per-user directories, cleaned as cleanAppId()
 *    does (default "game");
 *  - "files.data_dir": the writable (documents) directory
 *    (default $XDG_DATA_HOME/lantern/<app id>/, $XDG_DATA_HOME defaulting to ~/.local/share);
 *  - "files.cache_dir": the caches directory
 *    (default $XDG_CACHE_HOME/lantern/<app id>/, $XDG_CACHE_HOME defaulting to ~/.cache).
 *  The writable and caches directories are created on demand. */
class HostPaths
{
public:
    static const char* const kResourceRootKey;
    static const char* const kAppIdKey;
    static const char* const kDataDirKey;
    static const char* const kCacheDirKey;

    static std::string resourceRoot();
    static std::string appId();
    /** name with every character other than letters, digits, "-", "_" and "." made "_", so that
     *  it names one folder; "" when nothing usable is left (an empty name, "." or ".."). */
    static std::string cleanAppId(const std::string& name);
    /** The app id a game folder gets by default: its name cleaned ("game" when that is ""). */
    static std::string appIdForFolder(const std::string& folder);
    /** The app id of a game: the setting cleaned, or the folder's when that is "". */
    static std::string appIdFor(const std::string& setting, const std::string& folder);
    /** The writable directory, created when missing. */
    static std::string writableDirectory();
    /** The caches directory, created when missing. */
    static std::string cacheDirectory();

    /** Creates a directory and its parents; true when it exists afterwards. */
    static bool makeDirectories(const std::string& path);
    /** path with one "/" at its end (the empty path stays empty). */
    static std::string withSlash(const std::string& path);
};

}  // namespace host
}  // namespace lantern

#endif
