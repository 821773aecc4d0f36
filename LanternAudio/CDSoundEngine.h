#ifndef LANTERNAUDIO_CDSOUNDENGINE_H
#define LANTERNAUDIO_CDSOUNDENGINE_H

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "LanternAudio/CDAudioInterruptProtocol.h"
#include "cocoa/CCObject.h"

namespace lantern {
class CCArray;
}

namespace LanternAudio {

class CDSoundSource;

/** Returned by playSound in place of a source name: the engine is disabled or not
 *  functioning, the buffer is not loaded, or the group is blocked. */
constexpr ALuint kCDPlayRefused = 0x0FEEDBAB;
/** Returned by playSound in place of a source name: no source could be taken, or OpenAL
 *  refused to play. */
constexpr ALuint kCDNoFreeSource = 0x0FEEDFAC;

enum
{
    kCDBufferEmpty = 0,
    kCDBufferLoaded = 1,
    kCDBufferFailed = 2,
};

/** Sources the engine generates at most. */
constexpr int CD_SOURCE_LIMIT = 32;
/** Buffer slots of a new engine, and the step the table grows by. */
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;

struct _bufferInfo
{
    ALuint alBufferName = 0;
    int32_t state = kCDBufferEmpty;
    void* pcmData = nullptr;
    ALenum format = 0;
    ALsizei sizeInBytes = 0;
    ALsizei frequency = 0;
};

struct _sourceInfo
{
    bool usable = false;
    ALuint alSourceName = 0;
    ALuint attachedBuffer = 0;
};

struct _sourceGroup
{
    int32_t nextStart = 0;
    int32_t cursor = 0;
    int32_t sourceCount = 0;
    bool blocked = false;
    bool nonInterruptible = false;
    /** Per source: source index times 2, plus 1 while the source is locked. */
    std::vector<int32_t> entries;
};

/** Plays sound effects through OpenAL: the default device, one context, up to 32 sources
 *  divided into source groups, and a growable table of buffer slots addressed by buffer id.
 *
 *  Threads: everything runs on the main thread except loadBuffer / loadBufferFromData, which
 *  the batch loader also calls on its worker. The buffer table and the sources' attached
 *  buffers are guarded by the buffer-load lock, so main-thread readers stay safe while a batch
 *  grows the table. "kCDN_AsynchLoadComplete" is posted on the worker; see
 *  HostNotificationCenter. Destruction waits for running batches. */
class CDSoundEngine : public lantern::CCObject, public CDAudioInterruptProtocol
{
public:
    CDSoundEngine();
    virtual ~CDSoundEngine();

    /** Records the mixer rate for engines created afterwards. */
    static void setMixerSampleRate(float sampleRate);

    /** Sets up OpenAL; false only when the engine object could not be made. A missing device
     *  leaves the engine not functioning. */
    bool init();

    // Source groups. Sizes are clamped so that the groups hold at most sourceTotal sources;
    // when the new groups cannot be made, the old ones stay.
    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    /** A list of numbers; an element that is not a number counts as size 0. */
    void defineSourceGroups(lantern::CCArray* sourceGroupDefinitions);
    uint64_t sourceGroupTotal() const { return _sourceGroupTotal; }
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    void setSourceGroupEnabled(int sourceGroupId, bool enabledValue);
    /** The group's blocked flag; false for an invalid group. */
    bool sourceGroupEnabled(int sourceGroupId);
    void stopSourceGroup(int sourceGroupId);

    // Buffers.
    bool loadBuffer(int soundId, const char* filePath);
    /** The caller keeps ownership of soundData. */
    bool loadBufferFromData(int soundId, void* soundData, ALenum format, ALsizei size, ALsizei freq);
    bool unloadBuffer(int soundId);
    /** A list of CDBufferLoadRequest, loaded on a worker thread; returns at once. */
    void loadBuffersAsynchronously(lantern::CCArray* loadRequests);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    ALsizei bufferSizeInBytes(int soundId);
    ALsizei bufferFrequencyInHertz(int soundId);
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    virtual void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }
    /** Slots in the buffer table. */
    int bufferTotal() const;

    // Playback.
    ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    /** A sound source holding one source of the group, autoreleased; null when the engine is
     *  not functioning, the group gives no source or the buffer cannot be attached. */
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    // Gain and switches.
    float masterGain();
    void setMasterGain(float newGainValue);
    bool mute() override { return mute_; }
    void setMute(bool muteValue) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabledValue) override;

    ALCcontext* openALContext() const { return context; }
    ALenum lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }

    /** The OpenAL source name of a source index, 0 outside the table. */
    ALuint sourceName(int sourceIndex) const;

    void _dumpSourceGroupsInfo() {}

private:
    friend class CDSoundSource;

    bool _initOpenAL();
    void _generateSources();
    void _generateBuffers(int startIndex, int endIndex);
    bool _resizeBuffers(int increment);
    bool _setUpSourceGroups(const int* definitions, int total);
    bool _redefineSourceGroups(const int* definitions, int total);
    void _freeSourceGroups();
    void _lockSource(int sourceIndex, bool lock);
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    bool _soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId);
    void _soundSourcePreRelease(CDSoundSource* soundSource);
    void _testGetGain();
    bool validGroup(int sourceGroupId) const;
    bool validSlot(int soundId) const;
    void joinFinishedLoads(bool all);
    /** Calls action with every usable source's name, then clears the OpenAL error. */
    template <class Action>
    void forEachUsableSource(Action action);

    std::vector<_bufferInfo> _buffers;
    std::vector<_sourceInfo> _sources;
    std::vector<_sourceGroup> _sourceGroups;
    ALCcontext* context = nullptr;
    uint64_t _sourceGroupTotal = 0;
    float _preMuteGain = 0;
    /** Guards the buffer table and the sources' attached buffers. */
    mutable std::recursive_mutex _mutexBufferLoad;
    /** The files whose failed load has been logged; guarded by the buffer-load lock. */
    std::unordered_set<std::string> _reportedFiles;
    /** The engine object's own lock, held while a batch is set up. */
    std::mutex _engineLock;
    bool mute_ = false;
    bool enabled_ = false;
    bool functioning_ = false;
    bool getGainWorks_ = false;
    ALenum lastErrorCode_ = AL_NO_ERROR;
    std::atomic<float> asynchLoadProgress_{0};
    int sourceTotal_ = 0;
    int bufferTotal_ = 0;

    struct BatchThread
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<BatchThread> _batches;

    static float _mixerSampleRate;
    static bool _mixerRateSet;
};

/** Hands the mixer rate to the OpenAL extension procedure "alcMacOSXMixerOutputRate" when the
 *  implementation offers it; does nothing otherwise. */
void alcMacOSXMixerOutputRateProc(const ALdouble value);

}  // namespace LanternAudio

#endif
