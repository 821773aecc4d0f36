#ifndef LANTERNAUDIO_TYPEINFO_H
#define LANTERNAUDIO_TYPEINFO_H

namespace LanternAudio {

/** Class identity of the audio facade. */
class TypeInfo
{
public:
    virtual long getClassTypeInfo() = 0;
};

}  // namespace LanternAudio

#endif
