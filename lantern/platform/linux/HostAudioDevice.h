#ifndef LANTERN_PLATFORM_LINUX_HOSTAUDIODEVICE_H
#define LANTERN_PLATFORM_LINUX_HOSTAUDIODEVICE_H

namespace lantern {
namespace host {

/** Chooses where OpenAL plays, before the process's first OpenAL call. */
class HostAudioDevice
{
public:
    /** When the environment names no OpenAL driver (ALSOFT_DRIVERS) and the host shows neither
     *  a sound card nor a sound server, selects OpenAL's null device, which plays silently, and
     *  logs one line saying so; otherwise OpenAL opens the real device. Acts once per process;
     *  later calls repeat the first answer: true when the null device was chosen. */
    static bool prepare();
    /** A sound server socket (PULSE_SERVER, $XDG_RUNTIME_DIR/pulse/native) or a playback
     *  device under /dev/snd or /dev/dsp. */
    static bool hostHasSoundOutput();
};

}  // namespace host
}  // namespace lantern

#endif
