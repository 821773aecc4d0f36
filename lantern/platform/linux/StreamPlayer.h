#ifndef LANTERN_PLATFORM_LINUX_STREAMPLAYER_H
#define LANTERN_PLATFORM_LINUX_STREAMPLAYER_H

#include <AL/al.h>

#include <memory>
#include <string>

namespace lantern {
namespace host {

class StreamPlayer;

/** Hears a stream player's end of file and the start and end of an audio interruption. All
 *  calls arrive on the main thread. */
class StreamPlayerDelegate
{
public:
    virtual ~StreamPlayerDelegate() {}
    virtual void audioPlayerDidFinishPlaying(StreamPlayer* player, bool successfully) {}
    virtual void audioPlayerBeginInterruption(StreamPlayer* player) {}
    virtual void audioPlayerEndInterruption(StreamPlayer* player) {}
};

/** Plays one long sound file without decoding it whole: one OpenAL source with a few queued
 *  buffers, refilled from the file by a feeder thread. Uses the OpenAL context current when it
 *  is created. The loop count -1 repeats forever, 0 plays once, n plays n + 1 times. stop keeps
 *  the position. The end of the file is reported through the main loop (HostMainLoop::post);
 *  interruptions come from the host audio session, on the main thread. */
class StreamPlayer
{
public:
    /** Null with a reason in error when the file cannot be opened or streamed. Only regular
     *  files are opened: a pipe or a directory is refused at once. */
    static std::unique_ptr<StreamPlayer> createWithContentsOfFile(const std::string& path,
                                                                  std::string* error);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    /** Decodes the first buffers, so that play starts at once. */
    bool prepareToPlay();
    bool play();
    void pause();
    void stop();
    bool isPlaying() const;

    /** Seconds from the start of the file. */
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;

    float volume() const;
    void setVolume(float volume);
    long numberOfLoops() const;
    void setNumberOfLoops(long loops);

    StreamPlayerDelegate* delegate() const;
    void setDelegate(StreamPlayerDelegate* delegate);

    /** From the host audio session: an interruption halts a playing player; its end only tells
     *  the delegate, which decides whether to play again. */
    void beginInterruption();
    void endInterruption();

    /** The OpenAL source the player streams into. */
    ALuint sourceName() const;

    struct Impl;

private:
    explicit StreamPlayer(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> m_impl;
};

}  // namespace host
}  // namespace lantern

#endif
