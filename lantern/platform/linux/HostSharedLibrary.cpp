/*
 * Opens a shared library at the first symbol lookup instead of at construction. The attempt is
 * made once per object, so a failed open stays failed. symbol() returns null and keeps the cause
 * for error(), while require() ends the process.
 */
#include "platform/linux/HostSharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace lantern {
namespace host {

HostSharedLibrary::HostSharedLibrary(const char* soname) : m_soname(soname), m_handle(nullptr)
{
}

void* HostSharedLibrary::symbol(const char* name)
{
    std::call_once(m_opened, [this] {
        m_handle = dlopen(m_soname, RTLD_LAZY | RTLD_LOCAL);
        if (!m_handle) {
            const char* cause = dlerror();
            std::lock_guard<std::mutex> hold(m_errorLock);
            m_error = cause ? cause : std::string("cannot open ") + m_soname;
        }
    });
    if (!m_handle) {
        return nullptr;
    }
    // Clears any older error, so the text read after dlsym belongs to this lookup.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        const char* cause = dlerror();
        std::lock_guard<std::mutex> hold(m_errorLock);
        m_error = cause ? cause : std::string(m_soname) + ": no symbol " + name;
    }
    return address;
}

void* HostSharedLibrary::require(const char* name)
{
    void* address = symbol(name);
    if (!address) {
        std::fprintf(stderr, "lantern: error while loading shared libraries: %s\n", error().c_str());
        std::fflush(stderr);
        // Skips exit handlers and static destructors.
        std::_Exit(127);
    }
    return address;
}

std::string HostSharedLibrary::error() const
{
    std::lock_guard<std::mutex> hold(m_errorLock);
    return m_error;
}

}  // namespace host
}  // namespace lantern
