/*
 * Plays short sounds through OpenAL. Decoded samples sit in buffer slots indexed by sound id, and
 * a pool of sources, divided into groups, plays them. After init has opened the device, loadBuffer
 * fills a slot and playSound picks a source from a group, binds the slot's buffer and returns the
 * source's OpenAL name, which stopSound, pauseSound and resumeSound take. Batch loads run on
 * threads of their own, so slots are guarded by _mutexBufferLoad, which is recursive because the
 * locking methods call one another. Without a device functioning_ stays false and loading and
 * playing are refused.
 */
#include "LanternAudio/CDSoundEngine.h"

#include <cstdlib>
#include <new>

#include "LanternAudio/CDAsynchBufferLoader.h"
#include "LanternAudio/CDAudioDataLoaders.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDSoundSource.h"
#include "LanternAudio/CDUtilities.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostAudioDevice.h"
#include "platform/linux/HostNotificationCenter.h"

namespace LanternAudio {

float CDSoundEngine::_mixerSampleRate = 0;
// Shared by all engines and read in _initOpenAL, so a rate has to be set before init to have an
// effect there.
bool CDSoundEngine::_mixerRateSet = false;

namespace {

typedef ALvoid AL_APIENTRY (*alcMacOSXMixerOutputRateProcPtr)(const ALdouble value);

alcMacOSXMixerOutputRateProcPtr s_mixerOutputRateProc = nullptr;

using Lock = std::lock_guard<std::recursive_mutex>;

bool sourceIsPlaying(ALuint source)
{
    // Starts at 0 so that a failed query, which writes nothing, counts as not playing. A paused
    // source counts as not playing too.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

void alcMacOSXMixerOutputRateProc(const ALdouble value)
{
    // The entry point is looked up by name at run time, since an OpenAL library need not offer it.
    // A found pointer is kept; if none is found the call does nothing and the next one looks
    // again.
    if (!s_mixerOutputRateProc)
        s_mixerOutputRateProc = reinterpret_cast<alcMacOSXMixerOutputRateProcPtr>(
            alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    if (s_mixerOutputRateProc)
        s_mixerOutputRateProc(value);
}

void CDSoundEngine::setMixerSampleRate(float sampleRate)
{
    _mixerSampleRate = sampleRate;
    _mixerRateSet = true;
}

CDSoundEngine::CDSoundEngine() {}

// Returns true even when no device opens: the engine object is still usable, but functioning_ is
// false and playSound answers kCDPlayRefused.
bool CDSoundEngine::init()
{
    asynchLoadProgress_ = 0;
    bufferTotal_ = CD_BUFFERS_START;
    _buffers.assign(bufferTotal_, _bufferInfo());
    if (!_initOpenAL())
    {
        functioning_ = false;
        return true;
    }
    // A single group with id 0 takes all generated sources until defineSourceGroups divides them.
    const int all = sourceTotal_;
    _setUpSourceGroups(&all, 1);
    functioning_ = true;
    _preMuteGain = masterGain();
    mute_ = false;
    enabled_ = true;
    _testGetGain();
    return true;
}

bool CDSoundEngine::_initOpenAL()
{
    context = nullptr;
    lantern::host::HostAudioDevice::prepare();
    if (!_mixerRateSet)
        _mixerSampleRate = 44100;
    alcMacOSXMixerOutputRateProc(_mixerSampleRate);

    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    context = alcCreateContext(device, nullptr);
    if (!context)
    {
        // A device without a context cannot play: the engine is not functioning.
        alcCloseDevice(device);
        return false;
    }
    // Buffers and sources are created through the current context, so this has to come before both
    // generators.
    alcMakeContextCurrent(context);
    _generateBuffers(0, bufferTotal_ - 1);
    _generateSources();
    alGetError();
    return true;
}

void CDSoundEngine::_generateSources()
{
    _sources.assign(CD_SOURCE_LIMIT, _sourceInfo());
    sourceTotal_ = 0;
    alGetError();
    // Sources are requested one by one until OpenAL refuses, as that is how the real number is
    // found. If the third request fails, sourceTotal_ is 2 and only indices 0 and 1 are usable.
    while (sourceTotal_ < CD_SOURCE_LIMIT)
    {
        _sourceInfo& info = _sources[sourceTotal_];
        alGenSources(1, &info.alSourceName);
        if (alGetError() != AL_NO_ERROR)
        {
            info.usable = false;
            break;
        }
        alSourcei(info.alSourceName, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR)
            break;
        info.usable = true;
        ++sourceTotal_;
    }
    for (int i = sourceTotal_; i < CD_SOURCE_LIMIT; ++i)
        _sources[i].usable = false;
}

void CDSoundEngine::_generateBuffers(int startIndex, int endIndex)
{
    if (_buffers.empty())
        return;
    // Drops an older error, which would otherwise be blamed on the first slot.
    alGetError();
    for (int i = startIndex; i <= endIndex; ++i)
    {
        _bufferInfo& slot = _buffers[i];
        alGenBuffers(1, &slot.alBufferName);
        slot.pcmData = nullptr;
        // A refused buffer marks just its own slot as failed and the loop goes on, so the other
        // slots remain available.
        slot.state = alGetError() != AL_NO_ERROR ? kCDBufferFailed : kCDBufferEmpty;
    }
}

bool CDSoundEngine::_resizeBuffers(int increment)
{
    // Added in 64 bits so that the sum cannot overflow before it is compared with the limit.
    const int64_t total = static_cast<int64_t>(bufferTotal_) + increment;
    if (increment <= 0 || total > INT32_MAX)
        return false;
    try
    {
        // Growing may move the slots, so a reference into _buffers must not be held across this
        // call. Existing slots keep their index and content.
        _buffers.resize(static_cast<size_t>(total));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const int first = bufferTotal_;
    // Raised only after the resize succeeded, so bufferTotal_ never promises slots that do not
    // exist.
    bufferTotal_ = static_cast<int>(total);
    _generateBuffers(first, bufferTotal_ - 1);
    return true;
}

int CDSoundEngine::bufferTotal() const
{
    // A load on another thread may be growing the slots at this moment.
    Lock lock(_mutexBufferLoad);
    return bufferTotal_;
}

// ---- Source groups

bool CDSoundEngine::_setUpSourceGroups(const int* definitions, int total)
{
    // Built aside and swapped in at the end, so running out of memory halfway leaves _sourceGroups
    // as it was.
    std::vector<_sourceGroup> groups;
    try
    {
        groups.resize(total > 0 ? static_cast<size_t>(total) : 0);
        int firstIndex = 0;
        for (int i = 0; i < total; ++i)
        {
            _sourceGroup& group = groups[i];
            group.sourceCount = definitions[i];
            group.entries.resize(static_cast<size_t>(group.sourceCount));
            // An entry holds the source index times two, leaving bit 0 as the lock flag, clear at
            // first. After a first group of 8, the second group's entries begin 16, 18, which are
            // sources 8 and 9.
            for (int j = 0; j < group.sourceCount; ++j)
                group.entries[j] = (firstIndex + j) * 2;
            firstIndex += group.sourceCount;
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    _sourceGroups.swap(groups);
    _sourceGroupTotal = _sourceGroups.size();
    return true;
}

bool CDSoundEngine::_redefineSourceGroups(const int* definitions, int total)
{
    // The new groups are made first, so a failure keeps the old ones.
    std::vector<_sourceGroup> old;
    old.swap(_sourceGroups);
    const uint64_t oldTotal = _sourceGroupTotal;
    if (!_setUpSourceGroups(definitions, total))
    {
        _sourceGroups.swap(old);
        _sourceGroupTotal = oldTotal;
        return false;
    }
    // Sources may now belong to a different group, so sounds started under the old division are
    // stopped.
    if (!old.empty())
        stopAllSounds();
    return true;
}

void CDSoundEngine::_freeSourceGroups()
{
    _sourceGroups.clear();
}

void CDSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total)
{
    // Clamp so that the groups never hold more sources than were generated.
    std::vector<int> sizes;
    int remaining = sourceTotal_;
    for (int i = 0; i < total; ++i)
    {
        int size = sourceGroupDefinitions ? sourceGroupDefinitions[i] : 0;
        if (size < 0)
            size = 0;
        // With 32 sources, requests of 20, 20 and 5 become 20, 12 and 0. The empty group is still
        // added, so group ids match positions in the caller's list; playing in it returns
        // kCDNoFreeSource.
        if (size > remaining)
            size = remaining;
        remaining -= size;
        sizes.push_back(size);
    }
    _redefineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

void CDSoundEngine::defineSourceGroups(lantern::CCArray* sourceGroupDefinitions)
{
    std::vector<int> sizes;
    const unsigned int count = sourceGroupDefinitions ? sourceGroupDefinitions->count() : 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        lantern::CCObject* element = sourceGroupDefinitions->objectAtIndex(i);
        // An element of another type counts as 0 but still takes up a group id. Fractions are cut
        // off, so 3.9 gives 3.
        int size = 0;
        if (auto* integer = dynamic_cast<lantern::CCInteger*>(element))
            size = integer->getValue();
        else if (auto* real = dynamic_cast<lantern::CCFloat*>(element))
            size = static_cast<int>(real->getValue());
        else if (auto* dbl = dynamic_cast<lantern::CCDouble*>(element))
            size = static_cast<int>(dbl->getValue());
        else if (auto* flag = dynamic_cast<lantern::CCBool*>(element))
            size = flag->getValue() ? 1 : 0;
        sizes.push_back(size);
    }
    defineSourceGroups(sizes.data(), static_cast<int>(sizes.size()));
}

bool CDSoundEngine::validGroup(int sourceGroupId) const
{
    return sourceGroupId >= 0 && static_cast<uint64_t>(sourceGroupId) < _sourceGroupTotal;
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (validGroup(sourceGroupId))
        _sourceGroups[sourceGroupId].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabledValue)
{
    if (!validGroup(sourceGroupId))
        return;
    // The value is stored as the blocked flag: with true, playSound refuses the group and its
    // running sources are stopped here.
    _sourceGroups[sourceGroupId].blocked = enabledValue;
    if (enabledValue)
        stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId)
{
    // Reads back what setSourceGroupEnabled stored: true for a group that plays nothing.
    return validGroup(sourceGroupId) && _sourceGroups[sourceGroupId].blocked;
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!functioning_ || !validGroup(sourceGroupId))
        return;
    // The shift drops the lock bit, so sources reserved for a CDSoundSource are stopped as well.
    for (int entry : _sourceGroups[sourceGroupId].entries)
        alSourceStop(_sources[entry >> 1].alSourceName);
    alGetError();
}

void CDSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (_sourceGroup& group : _sourceGroups)
    {
        for (int32_t& entry : group.entries)
        {
            if ((entry >> 1) == sourceIndex)
            {
                // Source 5 is entry 10 when free and 11 when locked. A source sits in one group at
                // most, so the search ends at the first match.
                entry = lock ? (entry | 1) : (entry & ~1);
                return;
            }
        }
    }
}

int CDSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (!validGroup(sourceGroupId))
        return static_cast<int>(kCDNoFreeSource);
    _sourceGroup& group = _sourceGroups[sourceGroupId];
    // An empty group has no entry to read, and the loop below reads one before it tests anything.
    if (group.sourceCount <= 0)
        return static_cast<int>(kCDNoFreeSource);
    int candidate = -1;
    // The search goes round the group from where the last one left off, which spreads sounds over
    // its sources. In a group of 4 with nextStart 2 and entry 2 locked, entry 3 is taken and
    // nextStart becomes 4, wrapped to 0 at the end.
    group.cursor = group.nextStart;
    bool complete = false;
    while (!complete)
    {
        const int32_t entry = group.entries[group.cursor];
        if ((entry & 1) == 0)
        {
            candidate = entry >> 1;
            // An interruptible group gives up its next unlocked source even if it is still
            // sounding; playSound then cuts that sound off.
            if (!group.nonInterruptible)
            {
                group.nextStart = group.cursor + 1;
                break;
            }
            if (sourceIsPlaying(_sources[candidate].alSourceName))
            {
                // Forgotten again, so that a full round of busy sources ends in kCDNoFreeSource
                // and not in the last one seen.
                candidate = -1;
            }
            else
            {
                group.nextStart = group.cursor + 1;
                break;
            }
        }
        group.cursor = group.cursor + 1 >= group.sourceCount ? 0 : group.cursor + 1;
        // nextStart does not move until a source is chosen, so meeting it again means the whole
        // group has been tried.
        complete = group.cursor == group.nextStart;
    }
    // Keeps nextStart inside the group, as the next search reads that entry without a check.
    if (group.nextStart >= group.sourceCount)
        group.nextStart = 0;
    return candidate < 0 ? static_cast<int>(kCDNoFreeSource) : candidate;
}

ALuint CDSoundEngine::sourceName(int sourceIndex) const
{
    if (sourceIndex < 0 || static_cast<size_t>(sourceIndex) >= _sources.size())
        return 0;
    return _sources[sourceIndex].alSourceName;
}

// ---- Buffers

bool CDSoundEngine::validSlot(int soundId) const
{
    return soundId >= 0 && soundId < bufferTotal_;
}

bool CDSoundEngine::loadBuffer(int soundId, const char* filePath)
{
    if (!filePath || !*filePath)
        return false;
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty())
        return false;
    ALsizei size = 0;
    ALenum format = 0;
    ALsizei freq = 0;
    std::string cause;
    void* data = CDReadOpenALAudioData(path.c_str(), &size, &format, &freq, &cause);
    const bool decoded = data != nullptr;
    // Called even when decoding failed: null data makes it mark the slot as failed.
    const bool result = loadBufferFromData(soundId, data, format, size, freq);
    // alBufferData has copied the samples by now, and freeing null does nothing.
    std::free(data);
    if (!result)
    {
        // Where decoding failed, the decoder's own explanation is kept; here the samples were fine
        // and the engine turned them down.
        if (decoded)
            cause = functioning_ ? "OpenAL refused its samples" : "the sound engine has no device";
        // Named once: a game that plays a missing effect on every touch is not logged each time.
        Lock lock(_mutexBufferLoad);
        if (_reportedFiles.insert(path).second)
            lantern::CCLog("cannot load sound %s: %s", path.c_str(), cause.c_str());
    }
    return result;
}

bool CDSoundEngine::loadBufferFromData(int soundId, void* soundData, ALenum format, ALsizei size,
                                       ALsizei freq)
{
    Lock lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0)
        return false;
    if (soundId >= bufferTotal_)
    {
        // Grows in whole steps until the id fits. With 50 slots, a step of 50 and id 120, the
        // increment goes from 50 to 100, which gives 150 slots.
        int64_t increment = CD_BUFFERS_INCREMENT;
        while (bufferTotal_ + increment <= soundId)
            increment += CD_BUFFERS_INCREMENT;
        if (increment > INT32_MAX || !_resizeBuffers(static_cast<int>(increment)))
            return false;
    }
    // Taken after the resize, which may have moved the slots.
    _bufferInfo& slot = _buffers[soundId];
    if (!soundData)
    {
        slot.state = kCDBufferFailed;
        return false;
    }
    // OpenAL refuses new data for a buffer that a source still holds, so a slot used before is
    // first detached and given a fresh buffer. An empty slot skips this.
    if (slot.state != kCDBufferEmpty && !unloadBuffer(soundId))
        return false;
    alGetError();
    alBufferData(slot.alBufferName, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR)
    {
        slot.state = kCDBufferFailed;
        return false;
    }
    slot.format = format;
    slot.sizeInBytes = size;
    slot.frequency = freq;
    slot.state = kCDBufferLoaded;
    return true;
}

bool CDSoundEngine::unloadBuffer(int soundId)
{
    Lock lock(_mutexBufferLoad);
    if (!validSlot(soundId))
        return false;
    _bufferInfo& slot = _buffers[soundId];
    // attachedBuffer records what playSound and _soundSourceAttachToBuffer bound. Each source
    // holding this buffer is stopped first, because OpenAL does not change the buffer of a playing
    // source, and then detached, because an attached buffer cannot be deleted.
    for (_sourceInfo& source : _sources)
    {
        if (!source.usable || source.attachedBuffer != slot.alBufferName)
            continue;
        alSourceStop(source.alSourceName);
        lastErrorCode_ = alGetError();
        alSourcei(source.alSourceName, AL_BUFFER, 0);
        lastErrorCode_ = alGetError();
        // If detaching failed the record stays, so a later unload tries this source again.
        if (lastErrorCode_ == AL_NO_ERROR)
            source.attachedBuffer = 0;
    }
    alDeleteBuffers(1, &slot.alBufferName);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR)
    {
        slot.state = kCDBufferFailed;
        return false;
    }
    // The slot gets a new name at once, so an empty slot can be filled without creating a buffer
    // first.
    alGenBuffers(1, &slot.alBufferName);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR)
    {
        slot.state = kCDBufferFailed;
        return false;
    }
    slot.state = kCDBufferEmpty;
    return true;
}

void CDSoundEngine::loadBuffersAsynchronously(lantern::CCArray* loadRequests)
{
    std::lock_guard<std::mutex> lock(_engineLock);
    // Collects threads of earlier batches that are done, so they do not pile up; batches still
    // running are left alone.
    joinFinishedLoads(false);
    asynchLoadProgress_ = 0;
    auto loader = std::make_shared<CDAsynchBufferLoader>(loadRequests, this);
    // Shared by the thread and its batch entry, so it lives as long as either needs it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    BatchThread batch;
    batch.done = done;
    batch.thread = std::thread([loader, done]() {
        loader->main();
        // Set as the last step, so a join after seeing it waits only for the thread to exit.
        done->store(true);
    });
    _batches.push_back(std::move(batch));
}

void CDSoundEngine::joinFinishedLoads(bool all)
{
    for (auto it = _batches.begin(); it != _batches.end();)
    {
        if (all || it->done->load())
        {
            // A thread must be joined before its object is destroyed, or the program is
            // terminated. With all set this waits for unfinished batches too.
            it->thread.join();
            it = _batches.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool CDSoundEngine::validateBufferId(int soundId)
{
    Lock lock(_mutexBufferLoad);
    return validSlot(soundId) && _buffers[soundId].state == kCDBufferLoaded;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId)
{
    Lock lock(_mutexBufferLoad);
    if (!validateBufferId(soundId))
        return -1;
    const _bufferInfo& slot = _buffers[soundId];
    // The factor is one over the bytes per sample frame. 176400 bytes of 16-bit stereo at 44100 Hz
    // give 4 * 0.25 = 1 second. An unknown format yields 0, a sound that is not loaded -1.
    float factor;
    switch (slot.format)
    {
    case AL_FORMAT_MONO8:
        factor = 1.0f;
        break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
        factor = 0.5f;
        break;
    case AL_FORMAT_STEREO16:
        factor = 0.25f;
        break;
    default:
        factor = 0.0f;
        break;
    }
    return static_cast<float>(slot.sizeInBytes) / static_cast<float>(slot.frequency) * factor;
}

ALsizei CDSoundEngine::bufferSizeInBytes(int soundId)
{
    Lock lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].sizeInBytes : -1;
}

ALsizei CDSoundEngine::bufferFrequencyInHertz(int soundId)
{
    Lock lock(_mutexBufferLoad);
    return validateBufferId(soundId) ? _buffers[soundId].frequency : -1;
}

// ---- Playback

ALuint CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                bool loop)
{
    if (!enabled_ || !functioning_)
        return kCDPlayRefused;
    // Held until the sound has started, so no other thread can unload the buffer between the check
    // and the play.
    Lock lock(_mutexBufferLoad);
    if (!validSlot(soundId) || _buffers[soundId].state != kCDBufferLoaded)
        return kCDPlayRefused;
    if (!validGroup(sourceGroupId))
        return kCDNoFreeSource;
    if (_sourceGroups[sourceGroupId].blocked)
        return kCDPlayRefused;
    // kCDPlayRefused covers an engine that is off, a sound not loaded and a blocked group;
    // kCDNoFreeSource covers an invalid group, one with no source to give and a failed start.
    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoFreeSource))
        return kCDNoFreeSource;

    _sourceInfo& source = _sources[sourceIndex];
    const ALuint name = source.alSourceName;
    alGetError();
    // A paused source keeps its buffer locked in OpenAL as a playing one does.
    ALint state = 0;
    alGetSourcei(name, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED)
        alSourceStop(name);
    const ALuint bufferName = _buffers[soundId].alBufferName;
    alSourcei(name, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(name, AL_PITCH, pitch);
    alSourcei(name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(name, AL_GAIN, gain);
    // Pan becomes the x position, which OpenAL applies to mono buffers; stereo ones are played
    // without placement.
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(name, AL_POSITION, position);
    // Errors from the settings above are dropped, so the check below judges alSourcePlay alone.
    alGetError();
    alSourcePlay(name);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR)
    {
        // unloadBuffer relies on this record to find the sources it must detach.
        source.attachedBuffer = bufferName;
        return name;
    }
    // A failure without a current context is announced to observers, as it concerns the whole
    // engine and not just this sound.
    if (!alcGetCurrentContext())
        lantern::host::HostNotificationCenter::defaultCenter().postNotification(kCDN_BadAlContext);
    return kCDNoFreeSource;
}

void CDSoundEngine::stopSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    alSourceStop(sourceId);
    // An id unknown to OpenAL only raises an error, which is cleared here so that it does not
    // surface in a later check.
    alGetError();
}

void CDSoundEngine::pauseSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    alSourcePause(sourceId);
    alGetError();
}

void CDSoundEngine::resumeSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a playing source from the beginning and set a stopped one going,
    // so only a paused one is resumed.
    if (state == AL_PAUSED)
        alSourcePlay(sourceId);
    alGetError();
}

template <class Action>
void CDSoundEngine::forEachUsableSource(Action action)
{
    for (const _sourceInfo& source : _sources)
    {
        if (source.usable)
            action(source.alSourceName);
    }
    alGetError();
}

void CDSoundEngine::stopAllSounds()
{
    forEachUsableSource([](ALuint name) { alSourceStop(name); });
}

void CDSoundEngine::pauseAllSounds()
{
    forEachUsableSource([this](ALuint name) { pauseSound(name); });
}

void CDSoundEngine::resumeAllSounds()
{
    // Resumes whatever is paused, including sounds paused singly through pauseSound before
    // pauseAllSounds.
    forEachUsableSource([this](ALuint name) { resumeSound(name); });
}

// ---- Sound sources

CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!functioning_ || !validGroup(sourceGroupId))
        return nullptr;
    const int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(kCDNoFreeSource))
        return nullptr;
    lantern::CCScopedRef<CDSoundSource> result = lantern::ccScopedIfInit<CDSoundSource>([&](CDSoundSource* p) {
        p->init(_sources[sourceIndex].alSourceName, sourceIndex, this);
        return true;
    });
    // Takes the source out of its group's rotation, so playSound cannot choose it until
    // _soundSourcePreRelease clears the lock.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(result.get(), soundId))
    {
        return nullptr;
    }
    result->setPitch(1.0f);
    result->setPan(0.0f);
    result->setGain(1.0f);
    result->setLooping(false);
    // The object goes to the autorelease pool; a caller that keeps it must retain it.
    result->autorelease();
    return result.handOver();
}

bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId)
{
    Lock lock(_mutexBufferLoad);
    if (!validSlot(soundId))
        return false;
    const ALuint name = soundSource->_sourceId;
    if (sourceIsPlaying(name))
        alSourceStop(name);
    alGetError();
    const ALuint bufferName = _buffers[soundId].alBufferName;
    alSourcei(name, AL_BUFFER, static_cast<ALint>(bufferName));
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR)
        return false;
    // Lets unloadBuffer find and detach this source, as for one started by playSound.
    _sources[soundSource->_sourceIndex].attachedBuffer = bufferName;
    soundSource->_soundId = soundId;
    return true;
}

void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* soundSource)
{
    _lockSource(soundSource->_sourceIndex, false);
}

// ---- Gain and switches

float CDSoundEngine::masterGain()
{
    // The listener's own gain is 0 while muted, so the remembered value is the one to report.
    if (mute_)
        return _preMuteGain;
    ALfloat gain = 0;
    if (functioning_ || context)
        alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float newGainValue)
{
    // While muted the new gain is only remembered and takes effect on unmuting.
    if (mute_)
        _preMuteGain = newGainValue;
    else
        alListenerf(AL_GAIN, newGainValue);
}

void CDSoundEngine::setMute(bool muteValue)
{
    if (muteValue == mute_)
        return;
    if (muteValue)
    {
        // Read before mute_ is set, or masterGain would return the old remembered value. With gain
        // 0.8, muting sends 0 and keeps 0.8; setting 0.5 meanwhile makes unmuting send 0.5.
        _preMuteGain = masterGain();
        mute_ = true;
        alListenerf(AL_GAIN, 0.0f);
    }
    else
    {
        mute_ = false;
        alListenerf(AL_GAIN, _preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_)
        return;
    enabled_ = enabledValue;
    // The stopped sounds do not come back when the engine is enabled again.
    if (!enabled_)
        stopAllSounds();
}

void CDSoundEngine::_testGetGain()
{
    // Writes two gains to the first source and reads back the second. If the query writes nothing,
    // gain stays 0 and getGainWorks_ is false. The 0.7 left behind does no harm, as playSound sets
    // the gain for each sound.
    const ALuint name = _sources.empty() ? 0 : _sources[0].alSourceName;
    alSourcef(name, AL_GAIN, 0.0f);
    alSourcef(name, AL_GAIN, 0.7f);
    ALfloat gain = 0;
    alGetSourcef(name, AL_GAIN, &gain);
    getGainWorks_ = gain == 0.7f;
    alGetError();
}

// ---- Destruction

CDSoundEngine::~CDSoundEngine()
{
    {
        // Batch threads use this engine, so they are waited for before anything is torn down, even
        // if no context was made.
        std::lock_guard<std::mutex> lock(_engineLock);
        joinFinishedLoads(true);
    }
    if (!context)
        return;
    stopAllSounds();
    _freeSourceGroups();
    for (const _sourceInfo& source : _sources)
    {
        if (!source.usable)
            continue;
        // Sources let go of their buffers and are deleted first, because OpenAL refuses to delete
        // a buffer still attached to one.
        alSourcei(source.alSourceName, AL_BUFFER, 0);
        alDeleteSources(1, &source.alSourceName);
        lastErrorCode_ = alGetError();
    }
    for (const _bufferInfo& slot : _buffers)
        alDeleteBuffers(1, &slot.alBufferName);
    alGetError();
    _buffers.clear();
    // The current context is the one to end; after an interruption left none current, ours.
    ALCcontext* current = alcGetCurrentContext();
    if (!current)
        current = context;
    // Asked for while the context still exists, since it is found through the context.
    ALCdevice* device = alcGetContextsDevice(current);
    // A context must not be current when it is destroyed, and the device can be closed only once
    // its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(current);
    if (device)
        alcCloseDevice(device);
    _sources.clear();
}

}  // namespace LanternAudio
