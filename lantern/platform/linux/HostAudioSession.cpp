/*
 * Keeps the state of a simulated audio session and passes interruptions to the registered stream
 * players and the delegate. The start and the end travel in mirrored order. Players are held as
 * plain pointers that the session does not own, and the mutex covers their list alone.
 */
#include "platform/linux/HostAudioSession.h"

#include <algorithm>

#include "platform/linux/StreamPlayer.h"

namespace lantern {
namespace host {

const char* const HostAudioSession::kCategoryAmbient = "Ambient";
const char* const HostAudioSession::kCategorySoloAmbient = "SoloAmbient";
const char* const HostAudioSession::kCategoryPlayback = "Playback";
const char* const HostAudioSession::kCategoryPlayAndRecord = "PlayAndRecord";

HostAudioSession& HostAudioSession::sharedInstance()
{
    static HostAudioSession instance;
    return instance;
}

bool HostAudioSession::setCategory(const std::string& category)
{
    m_category = category;
    return true;
}

bool HostAudioSession::setActive(bool active)
{
    if (active)
    {
        // A refused attempt is counted too, and it leaves m_active as it was.
        ++m_activationAttempts;
        if (m_refusesActivation)
            return false;
    }
    m_active = active;
    return true;
}

void HostAudioSession::setAudioRoute(const char* route)
{
    // The flag keeps "no route" apart from a route with an empty name.
    m_hasRoute = route != nullptr;
    m_route = route ? route : "";
}

void HostAudioSession::beginInterruption()
{
    // The loop runs over a copy with the mutex released, so a player may register another from its
    // callback; the newcomer is not told of this start.
    for (StreamPlayer* player : playersSnapshot())
        player->beginInterruption();
    if (m_delegate)
        m_delegate->beginInterruption();
}

void HostAudioSession::endInterruption()
{
    if (m_delegate)
        m_delegate->endInterruption();
    for (StreamPlayer* player : playersSnapshot())
        player->endInterruption();
}

void HostAudioSession::reset()
{
    m_category.clear();
    m_active = false;
    m_refusesActivation = false;
    m_otherAudioPlaying = false;
    setAudioRoute("Speaker");
    m_activationAttempts = 0;
}

void HostAudioSession::addPlayer(StreamPlayer* player)
{
    std::lock_guard<std::mutex> lock(m_playersMutex);
    m_players.push_back(player);
}

void HostAudioSession::removePlayer(StreamPlayer* player)
{
    std::lock_guard<std::mutex> lock(m_playersMutex);
    // Drops every entry for the player and does nothing if it was not registered.
    m_players.erase(std::remove(m_players.begin(), m_players.end(), player), m_players.end());
}

std::vector<StreamPlayer*> HostAudioSession::playersSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_playersMutex);
    return m_players;
}

}  // namespace host
}  // namespace lantern
