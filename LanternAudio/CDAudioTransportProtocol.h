#ifndef LANTERNAUDIO_CDAUDIOTRANSPORTPROTOCOL_H
#define LANTERNAUDIO_CDAUDIOTRANSPORTPROTOCOL_H

namespace LanternAudio {

/** Transport of one playing sound; each operation returns success. */
class CDAudioTransportProtocol
{
public:
    virtual ~CDAudioTransportProtocol() {}
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool rewind() = 0;
};

}  // namespace LanternAudio

#endif
