#ifndef LANTERN_PLATFORM_LINUX_HOSTAUDIOSESSION_H
#define LANTERN_PLATFORM_LINUX_HOSTAUDIOSESSION_H

#include <mutex>
#include <string>
#include <vector>

namespace lantern {
namespace host {

class StreamPlayer;

/** Told of the start and end of an audio interruption, on the main thread. */
class HostAudioSessionDelegate
{
public:
    virtual ~HostAudioSessionDelegate() {}
    virtual void beginInterruption() {}
    virtual void endInterruption() {}
};

/** The process's audio session, simulated: it stores the category, accepts or refuses
 *  activation as configured, reports whether other audio plays (no, by default) and the
 *  audio route ("Speaker" by default). Interruptions are raised through its test API; they
 *  reach every stream player and then the delegate. Main thread only, apart from the
 *  player registry. */
class HostAudioSession
{
public:
    static const char* const kCategoryAmbient;
    static const char* const kCategorySoloAmbient;
    static const char* const kCategoryPlayback;
    static const char* const kCategoryPlayAndRecord;

    static HostAudioSession& sharedInstance();

    HostAudioSessionDelegate* delegate() const { return m_delegate; }
    void setDelegate(HostAudioSessionDelegate* delegate) { m_delegate = delegate; }

    /** Stores the category; true. */
    bool setCategory(const std::string& category);
    const std::string& category() const { return m_category; }
    /** Accepts the change unless activation is refused (refusal applies to activating only). */
    bool setActive(bool active);
    bool isActive() const { return m_active; }
    /** Calls of setActive(true) since the last reset. */
    int activationAttempts() const { return m_activationAttempts; }

    bool isOtherAudioPlaying() const { return m_otherAudioPlaying; }
    /** The route's name; null when there is none. */
    const char* audioRoute() const { return m_hasRoute ? m_route.c_str() : nullptr; }

    // Test API.
    void setOtherAudioPlaying(bool playing) { m_otherAudioPlaying = playing; }
    void setRefusesActivation(bool refuses) { m_refusesActivation = refuses; }
    /** A null route means none. */
    void setAudioRoute(const char* route);
    /** Every player, then the delegate, hears the start; the delegate, then every player, the
     *  end. */
    void beginInterruption();
    void endInterruption();
    /** Back to the defaults; keeps the delegate and the players. */
    void reset();

    // Stream players register themselves while they exist.
    void addPlayer(StreamPlayer* player);
    void removePlayer(StreamPlayer* player);

private:
    std::vector<StreamPlayer*> playersSnapshot() const;

    HostAudioSessionDelegate* m_delegate = nullptr;
    std::string m_category;
    bool m_active = false;
    bool m_refusesActivation = false;
    bool m_otherAudioPlaying = false;
    bool m_hasRoute = true;
    std::string m_route = "Speaker";
    int m_activationAttempts = 0;
    mutable std::mutex m_playersMutex;
    std::vector<StreamPlayer*> m_players;
};

}  // namespace host
}  // namespace lantern

#endif
