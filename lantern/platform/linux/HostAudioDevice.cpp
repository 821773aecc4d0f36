/*
 * Looks for a sound server or playback device and, finding neither, selects OpenAL Soft's null
 * driver through the environment. The library reads that variable when it sets up its drivers, so
 * a later change would have no effect.
 */
#include "platform/linux/HostAudioDevice.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CCCommon.h"

namespace lantern {
namespace host {

namespace {

bool nonEmpty(const char* value)
{
    return value && *value;
}

/** An ALSA playback device node: pcmC<card>D<device>p. */
bool hasAlsaPlayback()
{
    DIR* dir = opendir("/dev/snd");
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir))
    {
        const size_t length = std::strlen(entry->d_name);
        // "pcmC0D0p" matches; "pcmC0D0c", a capture device, fails on its last letter.
        if (length > 4 && std::strncmp(entry->d_name, "pcmC", 4) == 0 && entry->d_name[length - 1] == 'p')
        {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

bool HostAudioDevice::hostHasSoundOutput()
{
    if (nonEmpty(std::getenv("PULSE_SERVER")))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // F_OK tests only that the socket's path exists, not that a server answers.
    if (nonEmpty(runtime) && access((std::string(runtime) + "/pulse/native").c_str(), F_OK) == 0)
        return true;
    return hasAlsaPlayback() || access("/dev/dsp", F_OK) == 0;
}

bool HostAudioDevice::prepare()
{
    // The static's initializer runs once, even with several threads calling, so the search and the
    // log line are not repeated.
    static const bool nullDevice = [] {
        if (nonEmpty(std::getenv("ALSOFT_DRIVERS")) || hostHasSoundOutput())
            return false;
        setenv("ALSOFT_DRIVERS", "null", 1);
        CCLog("no sound card or sound server found; sound plays silently on OpenAL's null device");
        return true;
    }();
    return nullDevice;
}

}  // namespace host
}  // namespace lantern
