#ifndef LANTERN_PLATFORM_LINUX_HOSTSHAREDLIBRARY_H
#define LANTERN_PLATFORM_LINUX_HOSTSHAREDLIBRARY_H

#include <mutex>
#include <string>

namespace lantern {
namespace host {

/** A shared library opened on the first look-up of one of its symbols instead of at process
 *  start, so that a run that never uses it does not pay for loading it and its dependencies.
 *  Safe to use from any thread. */
class HostSharedLibrary
{
public:
    /** soname: the name the loader would look for, e.g. "libm.so.6". */
    explicit HostSharedLibrary(const char* soname);
    HostSharedLibrary(const HostSharedLibrary&) = delete;
    HostSharedLibrary& operator=(const HostSharedLibrary&) = delete;

    /** The symbol's address, or null when the library cannot be opened or lacks the symbol
     *  (error() says which). The library stays open until the process ends. */
    void* symbol(const char* name);
    /** symbol(), except that a missing library or symbol ends the process with status 127 and
     *  a line on stderr naming it, as the loader does at start for a missing library. */
    void* require(const char* name);
    /** Why the last failed look-up failed. */
    std::string error() const;

private:
    const char* m_soname;
    std::once_flag m_opened;
    void* m_handle;
    mutable std::mutex m_errorLock;
    std::string m_error;
};

}  // namespace host
}  // namespace lantern

#endif
