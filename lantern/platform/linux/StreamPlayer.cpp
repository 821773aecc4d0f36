/*
 * Streams a mono or stereo sound file through one OpenAL source and a small ring of buffers. A
 * feeder thread per player takes back played buffers, decodes the next frames into them and queues
 * them again, while the public methods change the same state from the caller's thread under one
 * mutex. OpenAL playback calls are made only while the context seen at opening is current, so
 * playback can wait for it to return. The end of playback is posted to the main loop, so the
 * delegate is not called from the feeder.
 */
#include "platform/linux/StreamPlayer.h"

#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/HostAudioSession.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSoundFile.h"

namespace lantern {
namespace host {

namespace {

// Four buffers of 4096 frames hold 16384 frames, about 0.37 s at 44100 Hz. One buffer lasts about
// 93 ms there, so a check every 10 ms refills it long before the queue runs dry.
constexpr int kBufferCount = 4;
constexpr sf_count_t kFramesPerBuffer = 4096;
constexpr auto kFeedInterval = std::chrono::milliseconds(10);

}  // namespace

// Shared ownership lets a posted callback check whether the player still exists. The mutex guards
// the playback state from here to gain; file, info, format and the OpenAL names are set in open(),
// before the feeder starts.
struct StreamPlayer::Impl
{
    // Remembers which part of the file a queued buffer holds, which OpenAL does not know and
    // positionFrame() needs.
    struct Queued
    {
        ALuint buffer;
        sf_count_t startFrame;
        sf_count_t frames;
    };

    ~Impl();

    bool open(const std::string& path, std::string* error);
    /** OpenAL work is done only while the player's own context is current. */
    bool contextReady() const { return context && alcGetCurrentContext() == context; }
    bool fillBuffer(ALuint buffer);
    void primeQueue();
    void clearQueue();
    void unqueueProcessed();
    sf_count_t positionFrame() const;
    void seekFrame(sf_count_t frame);
    void feed();
    void deliverFinished();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread feeder;
    bool quit = false;

    HostSoundFile sound;
    SNDFILE* file = nullptr;  // sound's handle
    SF_INFO info{};
    ALenum format = 0;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    // Together with queued this accounts for all the buffers: each name is in exactly one of the
    // two lists.
    std::vector<ALuint> freeBuffers;
    std::deque<Queued> queued;
    std::vector<short> pcm;
    // The file frame the next read starts at. It runs ahead of what is heard by the frames still
    // queued.
    sf_count_t decodeFrame = 0;
    // Set once decoding finds no more frames and no loop is left; buffers may still be playing
    // then.
    bool atEnd = false;
    // Repeats after the first pass: 0 plays once, 2 plays three times, -1 repeats without end.
    // loopsLeft counts down during playback, while loops keeps the setting.
    long loops = 0;
    long loopsLeft = 0;
    // What the caller asked for, not the state of the source; it stays true through an underrun or
    // while the context is away.
    bool playing = false;
    float gain = 1.0f;

    // Main thread only.
    StreamPlayer* owner = nullptr;
    StreamPlayerDelegate* delegate = nullptr;
    // Weak, because a shared pointer to itself would keep the object alive for good.
    std::weak_ptr<Impl> self;
};

StreamPlayer::Impl::~Impl()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_all();
    // The feeder uses this object through a raw pointer, so it must have ended before the OpenAL
    // names and the members go away.
    if (feeder.joinable())
        feeder.join();
    if (contextReady())
    {
        alSourceStop(source);
        // Detaches the queue first, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(kBufferCount, buffers);
        alGetError();
    }
}

bool StreamPlayer::Impl::open(const std::string& path, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    context = alcGetCurrentContext();
    if (!context)
        return fail("no OpenAL context is current");
    if (!sound.open(path))
        return fail(sound.failure());
    file = sound.handle();
    info = sound.info();
    if (info.channels == 1)
        format = AL_FORMAT_MONO16;
    else if (info.channels == 2)
        format = AL_FORMAT_STEREO16;
    else
        return fail("only mono and stereo files can be streamed");
    // This also guarantees a nonzero sample rate for the divisions in currentTime() and
    // duration().
    if (info.samplerate <= 0 || info.frames <= 0)
        return fail("the file holds no sound");
    // OpenAL keeps an error until it is read, so an old one is cleared here to make the checks
    // below speak for their own calls.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return fail("no OpenAL source");
    alGenBuffers(kBufferCount, buffers);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &source);
        return fail("no OpenAL buffers");
    }
    // Music plays where it is, unmoved by the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alGetError();
    freeBuffers.assign(buffers, buffers + kBufferCount);
    pcm.resize(static_cast<size_t>(kFramesPerBuffer) * info.channels);
    return true;
}

// Decodes one block and queues it. False means either that the sound has ended, with atEnd set, or
// that OpenAL refused the buffer; the buffer then remains the caller's.
bool StreamPlayer::Impl::fillBuffer(ALuint buffer)
{
    sf_count_t got = sound.readShorts(pcm.data(), kFramesPerBuffer);
    // Wraps only when a read brings nothing, so the tail of the file goes out as a shorter buffer
    // and the next one starts at frame 0. An endless count of -1 is never decremented.
    if (got <= 0 && loopsLeft != 0)
    {
        if (loopsLeft > 0)
            --loopsLeft;
        seekFrame(0);
        got = sound.readShorts(pcm.data(), kFramesPerBuffer);
    }
    if (got <= 0)
    {
        atEnd = true;
        return false;
    }
    const sf_count_t start = decodeFrame;
    decodeFrame += got;
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(got * info.channels * sizeof(short)),
                 info.samplerate);
    alSourceQueueBuffers(source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return false;
    queued.push_back({buffer, start, got});
    return true;
}

void StreamPlayer::Impl::primeQueue()
{
    if (!contextReady())
        return;
    while (!freeBuffers.empty() && !atEnd)
    {
        // The buffer is only looked at here and leaves the free list after it was queued, so a
        // failed fill does not lose it.
        const ALuint buffer = freeBuffers.back();
        if (!fillBuffer(buffer))
            break;
        freeBuffers.pop_back();
    }
}

void StreamPlayer::Impl::clearQueue()
{
    if (contextReady())
    {
        alSourceStop(source);
        // Setting buffer 0 on a stopped source releases the whole queue, including buffers that
        // were never played, which unqueueing could not do.
        alSourcei(source, AL_BUFFER, 0);
        alGetError();
    }
    for (const Queued& q : queued)
        freeBuffers.push_back(q.buffer);
    queued.clear();
}

void StreamPlayer::Impl::unqueueProcessed()
{
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !queued.empty())
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            break;
        // OpenAL hands buffers back in the order they were queued, so the front entry is the one
        // just released.
        freeBuffers.push_back(queued.front().buffer);
        queued.pop_front();
    }
}

// Finds the file frame being heard by walking the queue with the source's offset. If the queue
// holds the last 1000 frames and then 4096 from the start, offset 1500 leaves 500 in the second
// buffer, which is file frame 500.
sf_count_t StreamPlayer::Impl::positionFrame() const
{
    if (queued.empty())
        return decodeFrame;
    ALint offset = 0;
    if (contextReady())
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    sf_count_t rest = std::max<ALint>(offset, 0);
    // The offset runs over the whole queue, which may wrap to the start of the file.
    for (const Queued& q : queued)
    {
        if (rest < q.frames)
            return q.startFrame + rest;
        rest -= q.frames;
    }
    return queued.back().startFrame + queued.back().frames;
}

// Moves only the decoder and leaves queued buffers alone, as a loop needs; callers that jump
// elsewhere clear the queue first. If the seek fails, decoding goes back to frame 0.
void StreamPlayer::Impl::seekFrame(sf_count_t frame)
{
    frame = std::clamp<sf_count_t>(frame, 0, info.frames);
    decodeFrame = sf_seek(file, frame, SEEK_SET) < 0 ? 0 : frame;
    if (decodeFrame != frame)
        sf_seek(file, 0, SEEK_SET);
    atEnd = false;
}

// The feeder's loop. The lock is held except during the wait, so the other methods get their turn
// there.
void StreamPlayer::Impl::feed()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit)
    {
        // An early or spurious wake-up does no harm, since every round checks the whole state
        // again.
        wake.wait_for(lock, kFeedInterval);
        if (quit)
            break;
        if (!playing || !contextReady())
            continue;
        // Played buffers must come back first, as primeQueue() can only fill free ones.
        unqueueProcessed();
        primeQueue();
        if (queued.empty())
        {
            // Played to the end: the next play starts from the beginning with the full count.
            playing = false;
            loopsLeft = loops;
            seekFrame(0);
            // Posted, not called, because the delegate may call back into the player, which would
            // lock the held mutex again. The weak pointer makes the task do nothing once the
            // player is gone, and lock() keeps this object alive during the call.
            HostMainLoop::shared().post([weak = self] {
                if (auto impl = weak.lock())
                    impl->deliverFinished();
            });
            continue;
        }
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // The state is checked first because playing a source that already plays would restart it
        // at the head of its queue.
        if (state != AL_PLAYING)
            alSourcePlay(source);  // first start after a context came back, or an underrun
        alGetError();
    }
}

void StreamPlayer::Impl::deliverFinished()
{
    if (delegate)
        delegate->audioPlayerDidFinishPlaying(owner, true);
}

std::unique_ptr<StreamPlayer> StreamPlayer::createWithContentsOfFile(const std::string& path,
                                                                     std::string* error)
{
    auto impl = std::make_shared<Impl>();
    if (!impl->open(path, error))
        return nullptr;
    // Has to be set before the thread starts, since feed() copies it.
    impl->self = impl;
    std::unique_ptr<StreamPlayer> player(new StreamPlayer(impl));
    Impl* raw = impl.get();
    // The thread gets a raw pointer: a shared one would keep the object alive, and the destructor
    // that ends the thread would never run.
    impl->feeder = std::thread([raw] { raw->feed(); });
    HostAudioSession::sharedInstance().addPlayer(player.get());
    return player;
}

StreamPlayer::StreamPlayer(std::shared_ptr<Impl> impl) : m_impl(std::move(impl))
{
    m_impl->owner = this;
}

StreamPlayer::~StreamPlayer()
{
    HostAudioSession::sharedInstance().removePlayer(this);
}

// Fills the free buffers ahead of time without starting the sound. Calling it again on a full
// queue changes nothing.
bool StreamPlayer::prepareToPlay()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->primeQueue();
    return !m_impl->queued.empty();
}

bool StreamPlayer::play()
{
    Impl& p = *m_impl;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        // Set even without a current context; the feeder then starts the source once the context
        // is back, which is why true is returned either way.
        p.playing = true;
        if (p.contextReady())
        {
            p.primeQueue();
            alSourcePlay(p.source);
            alGetError();
        }
    }
    p.wake.notify_all();
    return true;
}

void StreamPlayer::pause()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Must be cleared, or the feeder would see a source that is not playing and start it again.
    // The queue stays, so play() goes on from the same place.
    m_impl->playing = false;
    if (m_impl->contextReady())
    {
        alSourcePause(m_impl->source);
        alGetError();
    }
}

void StreamPlayer::stop()
{
    Impl& p = *m_impl;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.playing = false;
    // Read before the queue is cleared: with an empty queue the position would be decodeFrame,
    // which is ahead of what was heard. Seeking back to it decodes the unheard frames again.
    const sf_count_t frame = p.positionFrame();
    p.clearQueue();
    p.seekFrame(frame);
}

bool StreamPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->playing;
}

double StreamPlayer::currentTime() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return static_cast<double>(m_impl->positionFrame()) / m_impl->info.samplerate;
}

void StreamPlayer::setCurrentTime(double seconds)
{
    Impl& p = *m_impl;
    std::lock_guard<std::mutex> lock(p.mutex);
    // Negative times and NaN both fail the comparison and become 0.
    const double frame = seconds > 0 ? seconds * p.info.samplerate : 0;
    p.clearQueue();
    // Compared as doubles before the cast, so a huge time cannot overflow the frame type. 2.5 s at
    // 44100 Hz is frame 110250; times past the end stop at the frame count.
    p.seekFrame(frame < static_cast<double>(p.info.frames) ? static_cast<sf_count_t>(frame) : p.info.frames);
    if (p.playing && p.contextReady())
    {
        p.primeQueue();
        alSourcePlay(p.source);
        alGetError();
    }
}

double StreamPlayer::duration() const
{
    // Needs no lock, because info does not change after open().
    return static_cast<double>(m_impl->info.frames) / m_impl->info.samplerate;
}

float StreamPlayer::volume() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->gain;
}

void StreamPlayer::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Kept even when no context is current, so volume() returns what was set.
    m_impl->gain = volume;
    if (m_impl->contextReady())
    {
        alSourcef(m_impl->source, AL_GAIN, volume);
        alGetError();
    }
}

long StreamPlayer::numberOfLoops() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->loops;
}

void StreamPlayer::setNumberOfLoops(long loops)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Every negative count means endless and is stored as -1. The count left is reset too, so a
    // change during playback starts counting anew.
    m_impl->loops = loops < -1 ? -1 : loops;
    m_impl->loopsLeft = m_impl->loops;
    // A count set after the queue reached the end of the file lets decoding wrap again.
    if (m_impl->loopsLeft != 0)
        m_impl->atEnd = false;
}

StreamPlayerDelegate* StreamPlayer::delegate() const
{
    return m_impl->delegate;
}

void StreamPlayer::setDelegate(StreamPlayerDelegate* delegate)
{
    // Takes no lock, as the delegate is used only on the main thread and the feeder never reads
    // it.
    m_impl->delegate = delegate;
}

void StreamPlayer::beginInterruption()
{
    // The delegate hears it while the player still shows whether it was playing.
    if (m_impl->delegate)
        m_impl->delegate->audioPlayerBeginInterruption(this);
    pause();
}

// Only passes the news on; the player stays paused until play() is called.
void StreamPlayer::endInterruption()
{
    if (m_impl->delegate)
        m_impl->delegate->audioPlayerEndInterruption(this);
}

ALuint StreamPlayer::sourceName() const
{
    return m_impl->source;
}

}  // namespace host
}  // namespace lantern
