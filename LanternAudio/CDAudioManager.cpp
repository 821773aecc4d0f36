/*
 * Creates the shared audio manager on demand and carries its sound engine and two long sources
 * through mode changes, app events and session interruptions. Creation, configuration and end run
 * under one class lock, while the playback and event methods do not take it. Two flags pair the
 * events: becoming active acts only after a resign, and resuming only after an interruption. If
 * the session cannot be reactivated at once, a scheduled retry takes over until it succeeds or
 * runs out of tries, and then puts the engine's context back.
 */
#include "LanternAudio/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "LanternAudio/CDAsynchInitialiser.h"
#include "LanternAudio/CDAudioNotifications.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostApplicationNotifications.h"
#include "platform/linux/HostNotificationCenter.h"
#include "support/ShutdownRegistry.h"

namespace LanternAudio {

using lantern::host::HostAudioSession;
using lantern::host::HostNotificationCenter;

CDAudioManager* CDAudioManager::sharedManager_ = nullptr;
bool CDAudioManager::configured = false;
int CDAudioManager::configuredMode = kCDModeAutomatic;
tAudioManagerState CDAudioManager::_sharedManagerState = kCDManagerUninitialised;

namespace {

using ClassLock = std::lock_guard<std::recursive_mutex>;

}  // namespace

std::recursive_mutex& CDAudioManager::classLock()
{
    // Recursive because locked methods nest: initAsynchronously calls configure, and sharedManager
    // runs the constructor, which locks again. Being local to the function, the mutex is
    // constructed on first use, even if that happens during static initialisation.
    static std::recursive_mutex lock;
    return lock;
}

CDAudioManager* CDAudioManager::sharedManager()
{
    {
        ClassLock lock(classLock());
        if (!sharedManager_)
        {
            const int mode = configured ? configuredMode : kCDModeAutomatic;
            // end returns early when there is no instance, so it can be registered before the
            // manager is made.
            lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kLibraries, "audio manager", &CDAudioManager::end);
            auto* manager = new CDAudioManager();
            manager->init(mode);
            // Published only after init has finished. Code run by init must not call
            // sharedManager: the recursive lock would let the same thread in, the pointer would
            // still be null and a second manager would be started.
            sharedManager_ = manager;
            _sharedManagerState = kCDManagerInitialised;
            // Observers run with the class lock held. They may call sharedManager on this thread,
            // but one that waits for another thread needing the lock would deadlock.
            HostNotificationCenter::defaultCenter().postNotification(kCDN_AudioManagerInitialised);
        }
    }
    return sharedManager_;
}

CDAudioManager* CDAudioManager::existingManager()
{
    ClassLock lock(classLock());
    return sharedManager_;
}

tAudioManagerState CDAudioManager::sharedManagerState()
{
    ClassLock lock(classLock());
    return _sharedManagerState;
}

void CDAudioManager::configure(int mode)
{
    ClassLock lock(classLock());
    configuredMode = mode;
    configured = true;
}

void CDAudioManager::initAsynchronously(int mode)
{
    ClassLock lock(classLock());
    // Once creation has begun or finished, a further call returns before its mode is stored.
    if (_sharedManagerState != kCDManagerUninitialised)
        return;
    // State and mode are set before the worker starts; its sharedManager call then waits until
    // this lock is released.
    _sharedManagerState = kCDManagerInitialising;
    configure(mode);
    CDAsynchInitialiser::start();
}

void CDAudioManager::end()
{
    ClassLock lock(classLock());
    if (!sharedManager_)
        return;
    // The destructor cancels too, but it runs only when the last reference goes. Cancelling here
    // ends the retries even if someone else still holds the manager.
    sharedManager_->cancelReactivation();
    sharedManager_->release();
    sharedManager_ = nullptr;
}

CDAudioManager::CDAudioManager()
{
    ClassLock lock(classLock());
    CCAssert(sharedManager_ == nullptr, "Attempted to allocate a second instance of a singleton.");
}

bool CDAudioManager::init(int mode)
{
    HostAudioSession::sharedInstance().setDelegate(this);
    _mode = mode;
    backgroundMusicCompletionSelector = nullptr;
    _isObservingAppEvents = false;
    _mute = false;
    _resigned = false;
    _interrupted = false;
    enabled_ = true;
    _audioSessionActive = false;
    setMode(mode);

    soundEngine_.adopt(this, new CDSoundEngine(), "CDAudioManager::init");
    soundEngine_->init();

    audioSourceChannels.set(this, lantern::CCArray::createWithCapacity(2), "CDAudioManager::init");
    // The music source is added first and so lands at index 0, the kASC_Left slot read below.
    for (bool music : {true, false})
    {
        lantern::CCScopedRef<CDLongAudioSource> source =
            lantern::ccScopedIfInit<CDLongAudioSource>([](CDLongAudioSource* p) { return p->init(); });
        source->setBackgroundMusic(music);
        audioSourceChannels->addObject(source.get());
    }
    backgroundMusic_ = static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(kASC_Left));
    // Only this source reports to the manager, so the completion listener hears nothing of the
    // other channel.
    backgroundMusic_->setDelegate(this);

    HostNotificationCenter::defaultCenter().addObserver(
        this, kCDN_BadAlContext, [this](const std::string&, const void*) { badAlContextHandler(); });
    return true;
}

CDAudioManager::~CDAudioManager()
{
    cancelReactivation();
    stopBackgroundMusic();
    // The observers capture a bare this, so they must go before the object does. This covers the
    // bad context observer from init and the app event ones from setResignBehavior.
    HostNotificationCenter::defaultCenter().removeObserver(this);
    audioSessionSetActive(false);
    HostAudioSession& session = HostAudioSession::sharedInstance();
    // A delegate that someone else has set in the meantime is left in place.
    if (session.delegate() == this)
        session.setDelegate(nullptr);
    // The channels' players stream through the engine's context: they go first.
    audioSourceChannels.reset();
    soundEngine_.reset();
}

void CDAudioManager::setMode(int mode)
{
    _mode = mode;
    switch (mode)
    {
    case kCDModeAmbient:
        _audioSessionCategory = HostAudioSession::kCategoryAmbient;
        willPlayBackgroundMusic_ = false;
        break;
    case kCDModeSoloAmbient:
        _audioSessionCategory = HostAudioSession::kCategorySoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayback:
        _audioSessionCategory = HostAudioSession::kCategoryPlayback;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayAndRecord:
        _audioSessionCategory = HostAudioSession::kCategoryPlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    default:
        // Automatic mode, and any unknown value, is decided by what is playing at this moment:
        // with other audio running, the manager's own music is held back. Each call decides
        // afresh, so the same mode can give a different result later.
        if (isOtherAudioPlaying())
        {
            _audioSessionCategory = HostAudioSession::kCategoryAmbient;
            willPlayBackgroundMusic_ = false;
        }
        else
        {
            _audioSessionCategory = HostAudioSession::kCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
        }
        break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::audioSessionSetActive(bool active)
{
    // The flag follows successful switches only; after a failure it keeps its previous value.
    if (!HostAudioSession::sharedInstance().setActive(active))
        return false;
    _audioSessionActive = active;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category)
{
    return HostAudioSession::sharedInstance().setCategory(category);
}

bool CDAudioManager::isOtherAudioPlaying()
{
    return HostAudioSession::sharedInstance().isOtherAudioPlaying();
}

bool CDAudioManager::isDeviceMuted()
{
    // Mute is inferred from the route: a null or empty name counts as muted.
    const char* route = HostAudioSession::sharedInstance().audioRoute();
    return !route || !*route;
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel)
{
    if (channel < 0 || static_cast<unsigned>(channel) >= audioSourceChannels->count())
        return nullptr;
    return static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(channel));
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    CDLongAudioSource* source = audioSourceForChannel(channel);
    // A channel out of range loads nothing, and the caller gets null.
    if (source)
        source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    backgroundMusic_->load(filePath);
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    // When the mode or mute holds playback back, the file is still loaded and its loop count set.
    if (willPlayBackgroundMusic_ && !_mute)
        backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic()
{
    // The destructor calls this as well, and the pointer stays null until init has built the
    // channels.
    if (backgroundMusic_)
        backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic()
{
    backgroundMusic_->pause();
}

void CDAudioManager::resumeBackgroundMusic()
{
    // Music that was stopped or never started is not paused, so this does not start it.
    if (willPlayBackgroundMusic_ && !_mute && backgroundMusic_->paused())
        backgroundMusic_->resume();
}

void CDAudioManager::rewindBackgroundMusic()
{
    backgroundMusic_->rewind();
}

bool CDAudioManager::isBackgroundMusicPlaying()
{
    return backgroundMusic_->isPlaying();
}

void CDAudioManager::setBackgroundMusicCompletionListener(lantern::CCObject* listener,
                                                          lantern::SEL_CallFunc selector)
{
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*)
{
    // Both halves must be set. The listener is not retained, so whoever set it must clear it with
    // a null listener before the object dies.
    if (backgroundMusicCompletionListener && backgroundMusicCompletionSelector)
        (backgroundMusicCompletionListener->*backgroundMusicCompletionSelector)();
}

void CDAudioManager::setMute(bool muteValue)
{
    // Compares with the manager's own flag only: a source muted directly is not brought back in
    // line by repeating the current value.
    if (muteValue == _mute)
        return;
    _mute = muteValue;
    soundEngine_->setMute(muteValue);
    for (unsigned i = 0; i < audioSourceChannels->count(); ++i)
        static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(i))->setMute(muteValue);
}

void CDAudioManager::setEnabled(bool enabledValue)
{
    if (enabledValue == enabled_)
        return;
    enabled_ = enabledValue;
    soundEngine_->setEnabled(enabledValue);
    for (unsigned i = 0; i < audioSourceChannels->count(); ++i)
        static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(i))->setEnabled(enabledValue);
}

void CDAudioManager::setResignBehavior(int resignBehavior, bool autoHandle)
{
    // Observers are added once at most. A later call with autoHandle false changes the behaviour
    // but leaves them registered until the manager is destroyed.
    if (autoHandle && !_isObservingAppEvents)
    {
        HostNotificationCenter& center = HostNotificationCenter::defaultCenter();
        center.addObserver(this, lantern::host::kHostApplicationWillResignActive,
                           [this](const std::string&, const void*) { applicationWillResignActive(); });
        center.addObserver(this, lantern::host::kHostApplicationDidBecomeActive,
                           [this](const std::string&, const void*) { applicationDidBecomeActive(); });
        center.addObserver(this, lantern::host::kHostApplicationWillTerminate,
                           [this](const std::string&, const void*) { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void CDAudioManager::applicationWillResignActive()
{
    _resigned = true;
    // Goes to the session directly, so _mode and _audioSessionCategory keep their values and
    // setMode can bring the category back later.
    audioSessionSetCategory(HostAudioSession::kCategoryAmbient);
    for (unsigned i = 0; i < audioSourceChannels->count(); ++i)
    {
        auto* source = static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(i));
        switch (_resignBehavior)
        {
        case kCDResignStop:
            source->stop();
            break;
        case kCDResignStopAndResume:
            // Whether the source plays, and where, has to be read before the stop below ends
            // playback.
            if (source->isPlaying())
            {
                source->setSystemPaused(true);
                source->setSystemPauseLocation(source->audioSourcePlayer()->currentTime());
            }
            else
            {
                // Clears a mark left from an earlier resign that was never resumed, so an idle
                // source does not start on return.
                source->setSystemPaused(false);
            }
            source->stop();
            break;
        default:
            break;
        }
    }
}

void CDAudioManager::applicationDidBecomeActive()
{
    if (!_resigned)
        return;
    _resigned = false;
    // Must come before the check below: in automatic mode it may find that other audio has started
    // meanwhile, and then nothing is resumed.
    setMode(_mode);
    if (_resignBehavior != kCDResignStopAndResume || !willPlayBackgroundMusic_)
        return;
    for (unsigned i = 0; i < audioSourceChannels->count(); ++i)
    {
        auto* source = static_cast<CDLongAudioSource*>(audioSourceChannels->objectAtIndex(i));
        if (source->systemPaused())
        {
            source->resume();
            source->setSystemPaused(false);
        }
    }
}

void CDAudioManager::applicationWillTerminate()
{
    stopBackgroundMusic();
}

void CDAudioManager::beginInterruption()
{
    audioSessionInterrupted();
}

void CDAudioManager::endInterruption()
{
    audioSessionResumed();
}

void CDAudioManager::audioSessionInterrupted()
{
    if (_interrupted)
        return;
    // A retry left from an earlier resumption could otherwise switch the session on again in the
    // middle of this interruption.
    cancelReactivation();
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext())
    {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void CDAudioManager::audioSessionResumed()
{
    if (!_interrupted)
        return;
    _interrupted = false;
    // The immediate try counts as the first. If it fails, up to ten more follow at 0.5 s
    // intervals, the last about 5 s later.
    _reactivationTries = 1;
    if (audioSessionSetActive(true))
    {
        restoreContextIfNone();
        return;
    }
    // Later tries run on the scheduler, so the frame loop keeps going meanwhile.
    lantern::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CDAudioManager::retryReactivation), this, kReactivationInterval,
        lantern::kCCRepeatForever, kReactivationInterval, false);
    _reactivationScheduled = true;
}

void CDAudioManager::retryReactivation(float)
{
    ++_reactivationTries;
    // The schedule repeats forever, so this test is what ends it. On the tenth retry the count
    // reaches 11 and retrying stops even if the session is still inactive; the context is restored
    // either way.
    if (audioSessionSetActive(true) || _reactivationTries >= kReactivationTries)
    {
        cancelReactivation();
        restoreContextIfNone();
    }
}

void CDAudioManager::cancelReactivation()
{
    // Makes the call harmless when nothing is scheduled, which end, the destructor and a new
    // interruption rely on.
    if (!_reactivationScheduled)
        return;
    _reactivationScheduled = false;
    // The audio manager ends at shutdown, after the director.
    if (lantern::CCDirector* director = lantern::CCDirector::existingDirector())
    {
        director->getScheduler()->unscheduleSelector(schedule_selector(CDAudioManager::retryReactivation), this);
    }
}

void CDAudioManager::restoreContextIfNone()
{
    // A context that is already current, whoever set it, is left alone.
    if (!alcGetCurrentContext())
    {
        alcMakeContextCurrent(soundEngine_->openALContext());
        alGetError();
    }
}

void CDAudioManager::badAlContextHandler()
{
    // A bad context during an interruption is treated as the interruption's end. Resuming clears
    // _interrupted at once, so further notices during the retries do nothing.
    if (_interrupted && !alcGetCurrentContext())
        audioSessionResumed();
}

}  // namespace LanternAudio
