/*
 * Works out the game's directories from settings first, then environment variables, then fixed
 * defaults. The writable and cache directories share one helper, which builds the path, adds the
 * cleaned app id and creates the folders on each request. Nothing is cached here, so a changed
 * setting shows in the next call.
 */
#include "platform/linux/HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CCCommon.h"
#include "platform/linux/HostSettings.h"

namespace lantern {
namespace host {

const char* const HostPaths::kResourceRootKey = "files.resource_root";
const char* const HostPaths::kAppIdKey = "app.id";
const char* const HostPaths::kDataDirKey = "files.data_dir";
const char* const HostPaths::kCacheDirKey = "files.cache_dir";

namespace {

// Falls back from a missing or empty HOME to the user's password database entry, then to "/tmp".
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
    {
        return home;
    }
    struct passwd* pw = getpwuid(getuid());
    return (pw && pw->pw_dir) ? pw->pw_dir : "/tmp";
}

// $<xdgVariable>/lantern/<app id>/, or ~/<fallback>/lantern/<app id>/; overridden by a setting.
std::string userDirectory(const char* settingKey, const char* xdgVariable, const char* fallback)
{
    // A directory given by the setting is used as it stands, without the lantern/<app id> part.
    std::string dir = HostSettings::shared().getString(settingKey);
    if (dir.empty())
    {
        const char* xdg = std::getenv(xdgVariable);
        // Only an absolute value counts: XDG_DATA_HOME set to "data" is ignored and ~/.local/share
        // is used.
        std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeDirectory() + "/" + fallback;
        dir = HostPaths::withSlash(base) + "lantern/" + HostPaths::appId();
    }
    dir = HostPaths::withSlash(dir);
    // A failure is only logged; the caller still gets the path.
    if (!HostPaths::makeDirectories(dir))
    {
        CCLog("cannot create directory %s", dir.c_str());
    }
    return dir;
}

}  // namespace

std::string HostPaths::withSlash(const std::string& path)
{
    // Adding a slash to an empty path would turn it into the root directory.
    if (path.empty() || path.back() == '/')
    {
        return path;
    }
    return path + "/";
}

std::string HostPaths::resourceRoot()
{
    std::string root = HostSettings::shared().getString(kResourceRootKey);
    if (root.empty())
    {
        char buf[4096];
        root = getcwd(buf, sizeof(buf)) ? buf : ".";
    }
    return withSlash(root);
}

std::string HostPaths::appId()
{
    std::string id = cleanAppId(HostSettings::shared().getString(kAppIdKey));
    return id.empty() ? std::string("game") : id;
}

std::string HostPaths::cleanAppId(const std::string& name)
{
    std::string id;
    for (char c : name)
    {
        // Explicit ASCII ranges keep the result independent of the locale. Each byte is judged
        // alone, so a two-byte UTF-8 letter becomes "__".
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                     || c == '_' || c == '.';
        id += plain ? c : '_';
    }
    return (id == "." || id == "..") ? std::string() : id;
}

std::string HostPaths::appIdForFolder(const std::string& folder)
{
    std::string path = folder;
    // "/games/demo//" shrinks to "/games/demo" and yields "demo"; a lone "/" is kept, has no name
    // after it and ends as "game".
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    // Without a slash, npos + 1 wraps to 0 and the whole string is taken.
    std::string id = cleanAppId(path.substr(path.find_last_of('/') + 1));
    return id.empty() ? std::string("game") : id;
}

std::string HostPaths::appIdFor(const std::string& setting, const std::string& folder)
{
    std::string id = cleanAppId(setting);
    return id.empty() ? appIdForFolder(folder) : id;
}

std::string HostPaths::writableDirectory()
{
    return userDirectory(kDataDirKey, "XDG_DATA_HOME", ".local/share");
}

std::string HostPaths::cacheDirectory()
{
    return userDirectory(kCacheDirKey, "XDG_CACHE_HOME", ".cache");
}

bool HostPaths::makeDirectories(const std::string& path)
{
    if (path.empty())
    {
        return false;
    }
    std::string partial;
    size_t pos = 0;
    // Tries each prefix in turn: "/a/b/" gives "/a", "/a/b" and "/a/b/". The search starts past
    // the first character, so the root itself is not attempted.
    while (pos != std::string::npos)
    {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
        {
            continue;
        }
        // EEXIST is normal for parents, but a plain file of that name causes it too, hence the
        // directory check at the end.
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
        {
            return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace host
}  // namespace lantern
