/*
 * Updates the game's files over HTTP: it fetches a version string, compares it with the installed
 * one, downloads a zip package, unpacks it below the storage path and puts that path first in the
 * file search. update() reads the settings and stored versions on the calling thread, then starts
 * a worker whose run() goes through checkUpdate, downLoad and uncompress. The worker reports
 * through the Helper's locked queue; the scheduler calls Helper::update, which handles one message
 * per call and does the store writes, search path changes and script events. The curl handle
 * passes from the check to the download, and m_cancel stops the worker at its next callback or
 * block.
 */
#include "extensions/AssetsManager/AssetsManager.h"
#include "support/LiveObjects.h"
#include "support/ShutdownRegistry.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <minizip/unzip.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "external/extra/network/HTTPTransferRegistry.h"
#include "external/extra/network/ProtocolText.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "script_support/CCScriptSupport.h"
#include "support/ccDecodeLimits.h"
#include "support/user_default/CCUserDefault.h"

namespace lantern {
namespace extension {

// The first two keys belong to the user defaults: the version in use, and the version whose
// package has been fetched but not yet installed. The updater.* keys below are read from the host
// settings.
const char* const AssetsManager::kCurrentVersionKey = "current-version-code";
const char* const AssetsManager::kDownloadedVersionKey = "downloaded-version-code";
const char* const AssetsManager::kTempPackageName = "lantern-update-temp-package.zip";
const char* const AssetsManager::kMaxPackageBytesKey = "updater.max_package_bytes";
const char* const AssetsManager::kMaxUnpackedBytesKey = "updater.max_unpacked_bytes";
const char* const AssetsManager::kLowSpeedBytesKey = "updater.low_speed_bytes";
const char* const AssetsManager::kLowSpeedTimeKey = "updater.low_speed_time";

namespace {

// The kind decides what obj points to: kProgress and kError carry a heap record that the receiver
// deletes, the others the manager itself, which the queue does not own. A new kind with a record
// also needs a case in the Helper's destructor.
enum MessageKind
{
    kUpdateSucceed = 0,
    kRecordDownloadedVersion = 1,
    kProgress = 2,
    kError = 3,
    kPutStorageFirst = 4,  // the check found no new version on the worker
};

// The manager whose worker runs on this thread, if any.
thread_local const AssetsManager* t_workerOf = nullptr;

// Set on the handle by checkUpdate and still in force for the package download, which reuses that
// handle.
const char* const kAllowedProtocols = "http,https";
const size_t kBufferSize = 8192;
// Includes the terminating zero, so the longest entry name accepted has 511 bytes.
const size_t kMaxFileName = 512;

bool isSuccessStatus(long status)
{
    return status >= 200 && status < 300;
}

CCScriptEngineProtocol* scriptEngine()
{
    return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

void sendScriptEvent(int handler, const char* name)
{
    // Handler 0 stands for no handler, and a game without a script engine gets no events.
    if (handler && scriptEngine())
    {
        scriptEngine()->executeEvent(handler, name, nullptr, nullptr);
    }
}

void warnIfPlain(const std::string& url)
{
    // Only a warning: the transfer goes ahead over plain HTTP as well.
    if (url.compare(0, 8, "https://") != 0)
    {
        CCLog("AssetsManager: warning, %s is not fetched over https", url.c_str());
    }
}

}  // namespace

// Payload of a kProgress message. The manager pointer is borrowed, so the manager has to outlive
// the delivery; its destructor therefore takes the Helper off the scheduler.
struct AssetsManager::ProgressMessage
{
    int percent;
    AssetsManager* manager;
};

struct AssetsManager::ErrorMessage
{
    ErrorCode code;
    AssetsManager* manager;
};

AssetsManager::AssetsManager(const char* packageUrl, const char* versionFileUrl, const char* storagePath)
    : m_storagePath(storagePath ? storagePath : ""),
      m_packageUrl(packageUrl ? packageUrl : ""),
      m_versionFileUrl(versionFileUrl ? versionFileUrl : "")
{
    checkStoragePath();
    // The Helper schedules itself on construction. This reference from new is the manager's own
    // and is given back in the destructor.
    m_schedule = new Helper();
    LiveObjects<AssetsManager>::add(this);
}

// The order matters: leaving the live list keeps stopAllWorkers away from a dying object, and the
// worker must be joined before the curl handle and the Helper go, because it uses both.
AssetsManager::~AssetsManager()
{
    LiveObjects<AssetsManager>::remove(this);
    m_cancel = true;
    joinWorker();
    unregisterScriptHandler();
    releaseCurl();
    if (m_schedule)
    {
        // Asks for an existing director so that destruction after shutdown does not create a new
        // one.
        if (CCDirector* director = CCDirector::existingDirector())
        {
            director->getScheduler()->unscheduleUpdateForTarget(m_schedule);
        }
        m_schedule->release();
    }
}

// The flags are set in a first pass so that the workers wind down side by side; waiting in the
// same pass would let the later ones run on while the first is joined. Each wait is bounded by
// kWorkerLimit.
void AssetsManager::stopAllWorkers()
{
    LiveObjects<AssetsManager>::forEach([](AssetsManager* manager) { manager->m_cancel = true; });
    LiveObjects<AssetsManager>::forEach([](AssetsManager* manager) {
        manager->m_worker.joinWithin(ShutdownRegistry::kWorkerLimit);
        // The step runs at the director's end and again at shutdown, after it.
        if (CCDirector* director = CCDirector::existingDirector())
        {
            director->getScheduler()->unscheduleUpdateForTarget(manager->m_schedule);
        }
    });
}

void AssetsManager::joinWorker()
{
    if (m_worker.joinable())
    {
        m_worker.join();
    }
}

// Paths are built by plain concatenation, so a non-empty storage path must end in a slash:
// "/data/app" becomes "/data/app/". An empty path stays empty and leaves the names relative to the
// working directory.
void AssetsManager::checkStoragePath()
{
    if (!m_storagePath.empty() && m_storagePath.back() != '/')
    {
        m_storagePath += "/";
    }
}

std::string AssetsManager::tempPackagePath() const
{
    return m_storagePath + kTempPackageName;
}

// May be called again at any time, since the handle is nulled after cleanup.
void AssetsManager::releaseCurl()
{
    if (m_curl)
    {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

bool AssetsManager::urlsRefused() const
{
    // Each goes into a request line; the log would show the rest as lines of their own.
    if (extra::isProtocolText(m_versionFileUrl) && extra::isProtocolText(m_packageUrl))
    {
        return false;
    }
    CCLog("AssetsManager: the version file url or the package url holds CR, LF or a zero byte");
    return true;
}

void AssetsManager::setPackageUrl(const char* packageUrl)
{
    m_packageUrl = packageUrl ? packageUrl : "";
}

void AssetsManager::setVersionFileUrl(const char* versionFileUrl)
{
    m_versionFileUrl = versionFileUrl ? versionFileUrl : "";
}

void AssetsManager::setStoragePath(const char* storagePath)
{
    m_storagePath = storagePath ? storagePath : "";
    checkStoragePath();
}

std::string AssetsManager::getVersion()
{
    return CCUserDefault::sharedUserDefault()->getStringForKey(kCurrentVersionKey);
}

// With the stored version blanked, the next check sees any non-empty server version as new. The
// unpacked files stay where they are.
void AssetsManager::deleteVersion()
{
    CCUserDefault::sharedUserDefault()->setStringForKey(kCurrentVersionKey, "");
}

void AssetsManager::registerScriptHandler(int handler)
{
    // The script engine holds the old handler until told otherwise, so it is dropped before the
    // new one takes its place.
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void AssetsManager::unregisterScriptHandler()
{
    if (scriptEngine())
    {
        scriptEngine()->removeScriptHandler(m_scriptHandler);
    }
    m_scriptHandler = 0;
}

// Only queues the code, so it works from the worker and from a direct checkUpdate alike; the
// script hears of it when the Helper is next updated.
void AssetsManager::sendErrorMessage(ErrorCode code)
{
    ErrorMessage* record = new ErrorMessage{code, this};
    _Message* msg = new _Message();
    msg->what = kError;
    msg->obj = record;
    m_schedule->sendMessage(msg);
}

void AssetsManager::setSearchPath()
{
    std::vector<std::string> paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    // At the front, so that a downloaded file is found before one of the same name further down
    // the list.
    paths.insert(paths.begin(), m_storagePath);
    CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
}

// Curl may deliver the answer in several pieces, so each is appended. The limit is tested before
// appending, which keeps an endless answer from filling memory.
size_t AssetsManager::getVersionCode(void* ptr, size_t size, size_t nmemb, void* userdata)
{
    std::string* version = static_cast<std::string*>(userdata);
    size_t n = size * nmemb;
    if (version->size() + n > kMaxVersionSize)
    {
        return 0;  // ends the transfer as failed
    }
    version->append(static_cast<const char*>(ptr), n);
    return n;
}

// A nonzero result makes curl abort, which lets the destructor and stopAllWorkers interrupt a
// check that is still waiting for the server.
int AssetsManager::versionProgress(void* ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<AssetsManager*>(ptr)->m_cancel ? 1 : 0;
}

// Copies the settings into members on the calling thread, so that the worker never has to touch
// the shared settings.
void AssetsManager::readLimits()
{
    const host::HostSettings& settings = host::HostSettings::shared();
    m_maxPackageBytes = settings.getCount(kMaxPackageBytesKey, kDefaultMaxPackageBytes);
    m_maxUnpackedBytes = settings.getCount(kMaxUnpackedBytesKey, kDefaultMaxUnpackedBytes);
    m_lowSpeedBytes = settings.getCount(kLowSpeedBytesKey, kDefaultLowSpeedBytes);
    m_lowSpeedTime = settings.getCount(kLowSpeedTimeKey, kDefaultLowSpeedTime);
}

// Curl gives up when the speed stays below the first value for as many seconds as the second. This
// ends a stalled transfer without capping the duration of a slow but steady one.
void AssetsManager::setLowSpeedLimit()
{
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(m_lowSpeedBytes));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_lowSpeedTime));
}

// Runs on the worker as part of update(), or directly on the caller's thread. True means that
// m_version holds the new version and m_curl stays open for downLoad; the false paths leave no
// open handle of this check behind.
bool AssetsManager::checkUpdate()
{
    if (m_versionFileUrl.empty() || urlsRefused())
    {
        return false;
    }
    const bool onWorker = t_workerOf == this;
    if (!onWorker)
    {
        // The running worker uses the same m_curl and m_version, so a direct check must not start
        // beside it.
        if (m_updating)
        {
            CCLog("AssetsManager: an update is running; no check now");
            return false;
        }
        readLimits();
        m_installedVersion = getVersion();
    }
    releaseCurl();
    extra::HTTPTransferRegistry::ensureGlobalInit();
    m_curl = curl_easy_init();
    if (!m_curl)
    {
        CCLog("can not init curl");
        return false;
    }

    // The write callback appends, so text from an earlier check has to go first.
    m_version.clear();
    curl_easy_setopt(m_curl, CURLOPT_URL, m_versionFileUrl.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Keeps curl from using signals for its timeouts, which is required when transfers run on
    // several threads.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &AssetsManager::getVersionCode);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_version);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &AssetsManager::versionProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    if (m_connectionTimeout)
    {
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectionTimeout));
    }
    // A direct call blocks its caller, the game's thread as a rule: it gets less time.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, onWorker ? kVersionFetchTimeout : kDirectCheckTimeout);
    setLowSpeedLimit();
    CURLcode res = curl_easy_perform(m_curl);
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    // A 404 still ends with CURLE_OK and leaves its error page in m_version, so the status is
    // tested as well and the text is cleared below.
    if (res != CURLE_OK || !isSuccessStatus(status))
    {
        sendErrorMessage(kNetwork);
        if (res != CURLE_OK)
        {
            CCLog("can not get version file content, error code is %d (%s) for %s", static_cast<int>(res),
                  curl_easy_strerror(res), m_versionFileUrl.c_str());
        }
        else
        {
            CCLog("can not get version file content, HTTP status %ld for %s", status, m_versionFileUrl.c_str());
        }
        m_version.clear();
        releaseCurl();
        return false;
    }
    // The transfer's settings must not leak into the package download.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 0L);

    // Versions are opaque text: any difference counts as new, so a server going back from 1.3 to
    // 1.2 also triggers an update.
    if (m_installedVersion == m_version)
    {
        if (onWorker)
        {
            // The search paths belong to the main thread; the pump puts the path first
            // before the error event reaches the script.
            _Message* msg = new _Message();
            msg->what = kPutStorageFirst;
            msg->obj = this;
            m_schedule->sendMessage(msg);
        }
        sendErrorMessage(kNoNewVersion);
        CCLogDebug("there is not new version");
        releaseCurl();
        if (!onWorker)
        {
            setSearchPath();
        }
        return false;
    }
    CCLogDebug("there is a new version: %s", m_version.c_str());
    return true;
}

// Starts an update and returns at once; results arrive as script events. A call during a running
// update does nothing, and a refused configuration is only logged.
void AssetsManager::update()
{
    if (m_updating)
    {
        return;
    }
    // The test accepts ".zip" anywhere in the address, so a package address ending in
    // "pack.zip?v=2" passes.
    if (m_versionFileUrl.empty() || m_packageUrl.empty() || m_packageUrl.find(".zip") == std::string::npos)
    {
        CCLog("no version file url, or no package url, or the package is not a zip file");
        return;
    }
    if (urlsRefused())
    {
        return;
    }
    warnIfPlain(m_versionFileUrl);
    warnIfPlain(m_packageUrl);
    // The store and the settings are read here; the check itself runs on the worker, so a
    // slow version server never holds up a frame.
    readLimits();
    m_installedVersion = getVersion();
    m_downloadedVersion = CCUserDefault::sharedUserDefault()->getStringForKey(kDownloadedVersionKey);
    // An earlier worker may have finished without being joined; its thread has to be gathered
    // before m_worker is replaced.
    joinWorker();
    // Set before the thread starts: a worker that finishes quickly clears the flag, and setting it
    // afterwards would block later updates.
    m_updating = true;
    m_worker = OwnedThread("update manager", [this] { run(); });
    ShutdownRegistry::join(ShutdownRegistry::kWorkers, "update managers", &AssetsManager::stopAllWorkers);
}

void AssetsManager::removeTempPackage()
{
    const std::string path = tempPackagePath();
    // A missing file is no error here, as a download can fail before its file was ever made.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
    {
        CCLog("can not remove downloaded zip file %s", path.c_str());
    }
}

// The worker's body. Failures break out of the one-pass loop so that the two lines after it run on
// each of these paths. The called steps queue their own error events, except uncompress, for which
// run() sends it.
void AssetsManager::run()
{
    t_workerOf = this;
    do
    {
        if (!checkUpdate())
        {
            break;
        }
        // An earlier run may have fetched this very version without installing it. The package on
        // disk is then used again, and only the handle left by the check has to be released.
        if (m_downloadedVersion != m_version)
        {
            if (!downLoad())
            {
                removeTempPackage();
                break;
            }
            _Message* msg = new _Message();
            // Queued before unpacking starts, so that a run broken off during the unpacking need
            // not download again. If unpacking fails, the later kError message blanks the record.
            msg->what = kRecordDownloadedVersion;
            msg->obj = this;
            m_schedule->sendMessage(msg);
        }
        else
        {
            releaseCurl();
        }
        if (!uncompress())
        {
            // A package that does not unpack is not kept: the next update fetches it again.
            removeTempPackage();
            sendErrorMessage(kUncompress);
            break;
        }
        _Message* msg = new _Message();
        msg->what = kUpdateSucceed;
        msg->obj = this;
        m_schedule->sendMessage(msg);
    } while (false);
    t_workerOf = nullptr;
    // Must stay the last step: once it is false, update() may start the next run on the same
    // members.
    m_updating = false;
}

size_t AssetsManager::downLoadPackage(void* ptr, size_t size, size_t nmemb, void* userdata)
{
    AssetsManager* manager = static_cast<AssetsManager*>(userdata);
    const unsigned long long n = static_cast<unsigned long long>(size) * nmemb;
    // Compares with the room left and not with a sum, so nothing can overflow; m_packageBytes
    // never exceeds the limit. With a limit of 100 and 90 received, a block of 10 passes and one
    // of 11 is refused.
    if (n > manager->m_maxPackageBytes - manager->m_packageBytes)
    {
        manager->m_packageTooLarge = true;
        return 0;  // ends the transfer as failed
    }
    manager->m_packageBytes += n;
    // Cleared so that an old error is not taken for the cause of a short write; EIO stands in when
    // stdio sets none.
    errno = 0;
    const size_t written = std::fwrite(ptr, size, nmemb, manager->m_packageFile);
    if (written != nmemb && !manager->m_packageWriteError)
    {
        manager->m_packageWriteError = errno ? errno : EIO;  // a short count ends the transfer
    }
    return written;
}

// Called by curl often during the download, on the worker. It also serves as the cancellation
// point, a nonzero result ending the transfer.
int AssetsManager::assetsManagerProgressFunc(void* ptr, double totalToDownload, double nowDownloaded, double,
                                             double)
{
    AssetsManager* manager = static_cast<AssetsManager*>(ptr);
    if (manager->m_cancel)
    {
        return 1;
    }
    // The total is unknown (0) for a chunked answer until its end.
    int percent = 0;
    if (totalToDownload > 0)
    {
        // Cuts off and does not round, so 100 appears only when all bytes are in: 512 of 2048
        // gives 25, and 999 of 1000 gives 99.
        double value = nowDownloaded / totalToDownload * 100.0;
        percent = value >= 100.0 ? 100 : static_cast<int>(value);
    }
    // One message per changed percentage; the Helper takes one message per update, and a message
    // for each callback would make the queue lag far behind.
    if (percent == manager->m_lastPercent)
    {
        return 0;
    }
    manager->m_lastPercent = percent;
    _Message* msg = new _Message();
    msg->what = kProgress;
    msg->obj = new ProgressMessage{percent, manager};
    manager->m_schedule->sendMessage(msg);
    CCLogDebug("downloading... %d%%", percent);
    return 0;
}

int AssetsManager::transferProgress(void* ptr, curl_off_t totalToDownload, curl_off_t nowDownloaded,
                                    curl_off_t totalToUpLoad, curl_off_t nowUpLoaded)
{
    return assetsManagerProgressFunc(ptr, static_cast<double>(totalToDownload), static_cast<double>(nowDownloaded),
                                     static_cast<double>(totalToUpLoad), static_cast<double>(nowUpLoaded));
}

// Fetches the package into the temporary file with the handle checkUpdate left open, keeping its
// protocol, signal and connection timeout options. The handle is released on each path; a partial
// file is left for run() to remove.
bool AssetsManager::downLoad()
{
    const std::string outFileName = tempPackagePath();
    // A failure here is only logged, as creating the file below decides whether the download can
    // go on.
    if (!m_storagePath.empty() && !host::HostPaths::makeDirectories(m_storagePath))
    {
        CCLog("can not create the storage folder %s: %s", m_storagePath.c_str(), std::strerror(errno));
    }
    std::string cause;
    FILE* fp = host::HostFiles::createRegularFile(outFileName.c_str(), cause);
    if (!fp)
    {
        sendErrorMessage(kCreateFile);
        CCLog("can not create file %s (%s)", outFileName.c_str(), cause.c_str());
        releaseCurl();
        return false;
    }
    // No real percentage equals -1, so the first callback always sends its value, even 0.
    m_lastPercent = -1;
    m_packageFile = fp;
    m_packageBytes = 0;
    m_packageTooLarge = false;
    m_packageWriteError = 0;
    curl_easy_setopt(m_curl, CURLOPT_URL, m_packageUrl.c_str());
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &AssetsManager::downLoadPackage);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    // Lets curl refuse a package by its announced length before fetching it. An answer without a
    // length is held to the same limit by downLoadPackage.
    curl_easy_setopt(m_curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxPackageBytes));
    setLowSpeedLimit();
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &AssetsManager::transferProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    CURLcode res = curl_easy_perform(m_curl);
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    // Released before the file is closed, so no callback can write to a closed stream.
    releaseCurl();
    // What stdio still buffers is written here: a full disk may show only now.
    if (std::fflush(fp) != 0 && !m_packageWriteError)
    {
        m_packageWriteError = errno ? errno : EIO;
    }
    if (std::fclose(fp) != 0 && !m_packageWriteError)
    {
        m_packageWriteError = errno ? errno : EIO;
    }
    m_packageFile = nullptr;
    // Tested before the transfer's result: a short write makes curl fail too, and would otherwise
    // be reported as a network error.
    if (m_packageWriteError)
    {
        // The package file cannot be written (a full disk): the event of a file that cannot be made.
        sendErrorMessage(kCreateFile);
        CCLog("can not write file %s (%s)", outFileName.c_str(), std::strerror(m_packageWriteError));
        return false;
    }
    if (res != CURLE_OK || !isSuccessStatus(status))
    {
        sendErrorMessage(kNetwork);
        CCLog("error when download package");
        // The size limit can strike in two places: in the write callback, or in curl itself from
        // the announced length.
        if (m_packageTooLarge || res == CURLE_FILESIZE_EXCEEDED)
        {
            CCLog("the package is larger than %llu bytes", m_maxPackageBytes);
        }
        else if (res == CURLE_OPERATION_TIMEDOUT)
        {
            CCLog("the package download was slower than %llu bytes a second for %llu seconds", m_lowSpeedBytes,
                  m_lowSpeedTime);
        }
        else if (res == CURLE_OK && !isSuccessStatus(status))
        {
            CCLog("the package answer has HTTP status %ld", status);
        }
        else if (res != CURLE_OK)
        {
            CCLog("can not download the package, error code is %d", static_cast<int>(res));
        }
        return false;
    }
    CCLogDebug("succeed downloading package %s", m_packageUrl.c_str());
    return true;
}

bool AssetsManager::createDirectory(const char* path)
{
    // An existing entry counts as success, but EEXIST does not tell a directory from a file;
    // mayInstall makes that distinction with S_ISDIR.
    return mkdir(path, 0777) == 0 || errno == EEXIST;
}

// Maps an entry name to a path below the storage path, or to an empty string when the name is
// refused. With storage "/s/", the name "a\.//b/" becomes "/s/a/b": separators are unified, and
// empty and "." components vanish.
std::string AssetsManager::destinationFor(const std::string& name, bool directory)
{
    // Both "/" and "\" separate components; a name must stay below the storage path.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
    {
        return "";
    }
    std::string relative;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
        {
            end = name.size();
        }
        std::string component = name.substr(start, end - start);
        // Refused wherever it stands, even in "a/../b", which would stay inside; nothing has to be
        // resolved that way.
        if (component == "..")
        {
            return "";
        }
        if (!component.empty() && component != ".")
        {
            if (!relative.empty())
            {
                relative += "/";
            }
            relative += component;
        }
        start = end + 1;
    }
    if (relative.empty())
    {
        // A name such as "./" means the storage folder itself, which is fine for a directory but
        // cannot be a file.
        return directory ? m_storagePath : "";
    }
    return m_storagePath + relative;
}

// Creates the directories that relative needs below base. For the file "a/b/c.txt" these are a and
// a/b; for the directory "a/b", wholePath adds a slash so that the last level is made too.
bool AssetsManager::createParents(const std::string& base, const std::string& relative, const std::string& root,
                                  bool wholePath)
{
    // Level by level from the base, each one resolved inside root before the next is made, so
    // that no directory is created through a link leading out.
    const std::string dirs = wholePath ? relative + "/" : relative;
    for (size_t slash = dirs.find('/'); slash != std::string::npos; slash = dirs.find('/', slash + 1))
    {
        std::string dir = base + dirs.substr(0, slash);
        if (!createDirectory(dir.c_str()))
        {
            CCLog("can not create directory %s", dir.c_str());
            if (wholePath)
            {
                continue;  // a directory entry: the unpacking goes on
            }
            return false;
        }
        // Resolves links, so an existing link that leads out of root is caught before anything is
        // made beneath it.
        if (!isInside(dir, root))
        {
            CCLog("refused directory %s outside the storage path", dir.c_str());
            return false;
        }
    }
    return true;
}

// Looks without changing anything, so that installStaged can put the whole list to this test
// before it moves the first file.
bool AssetsManager::mayInstall(const std::string& relative, bool directory, const std::string& root)
{
    // Every level that stands already is a directory inside root; a level still to be made has
    // nothing below it. A file replaces no link and no directory.
    const std::string dirs = directory ? relative + "/" : relative;
    struct stat st;
    for (size_t slash = dirs.find('/'); slash != std::string::npos; slash = dirs.find('/', slash + 1))
    {
        const std::string dir = m_storagePath + dirs.substr(0, slash);
        // lstat also reports a dangling link as present, so such a link goes on to the isInside
        // test and fails there instead of passing for a missing level.
        if (lstat(dir.c_str(), &st) != 0)
        {
            return true;
        }
        if (!isInside(dir, root) || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        {
            CCLog("refused directory %s outside the storage path", dir.c_str());
            return false;
        }
    }
    const std::string destination = m_storagePath + relative;
    if (!directory && lstat(destination.c_str(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)))
    {
        CCLog("can not open destination file %s", destination.c_str());
        return false;
    }
    return true;
}

// Moves the staged entries into place. The separate first pass keeps an entry refused late in the
// list from leaving earlier ones installed.
bool AssetsManager::installStaged(const std::vector<std::pair<std::string, bool>>& entries, const std::string& staging,
                                  const std::string& root)
{
    for (const auto& entry : entries)
    {
        if (!mayInstall(entry.first, entry.second, root))
        {
            return false;
        }
    }
    for (const auto& entry : entries)
    {
        if (!createParents(m_storagePath, entry.first, root, entry.second))
        {
            return false;
        }
        const std::string destination = m_storagePath + entry.first;
        // Staging lies below the storage path, so a rename normally stays within one file system
        // and replaces an existing file in a single step, with no half-written state.
        if (!entry.second && std::rename((staging + entry.first).c_str(), destination.c_str()) != 0)
        {
            CCLog("can not write destination file %s", destination.c_str());
            return false;
        }
    }
    return true;
}

// Also called when the folder may not exist; nftw then fails without calling removeOne, and the
// result is ignored.
void AssetsManager::removeTree(const std::string& path)
{
    // Depth first and without following links: a link is removed, never what it points to.
    auto removeOne = [](const char* item, const struct stat*, int, struct FTW*) {
        std::remove(item);
        return 0;
    };
    nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

// Expects root to be resolved and to end in a slash. The slash added to the path makes root count
// as inside itself, while "/data/app2" is not inside "/data/app/". A path that does not exist
// cannot be resolved and gives false.
bool AssetsManager::isInside(const std::string& path, const std::string& root)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) && (std::string(resolved) + "/").compare(0, root.size(), root) == 0;
}

// Unpacks the entry at the reader's current position; the parent directories must exist already.
// On failure the destination is removed and the entry closed again.
bool AssetsManager::writeEntry(void* zipFile, const std::string& name, const std::string& destination)
{
    if (unzOpenCurrentFile(zipFile) != UNZ_OK)
    {
        CCLog("can not open file %s", name.c_str());
        return false;
    }
    // A link already standing at the destination is not followed.
    int fd = open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!out)
    {
        CCLog("can not open destination file %s", destination.c_str());
        // Closed by hand only if fdopen failed; otherwise the stream owns the descriptor and
        // fclose closes it.
        if (fd >= 0)
        {
            ::close(fd);
        }
        unzCloseCurrentFile(zipFile);
        return false;
    }
    std::vector<char> buffer(kBufferSize);
    bool ok = true;
    const unsigned long long entryCap = ccGetDecodeLimits().maxZipEntryBytes;
    unsigned long long entryBytes = 0;
    for (;;)
    {
        int n = unzReadCurrentFile(zipFile, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0)
        {
            CCLog("can not read zip file %s, error code is %d", name.c_str(), n);
            ok = false;
            break;
        }
        if (n == 0)
        {
            break;
        }
        // The declared sizes were checked; these hold the entry to them whatever the stream says.
        entryBytes += static_cast<unsigned long long>(n);
        // Counts across all entries of the package, unlike entryBytes, so many small entries
        // cannot pass the total together.
        m_unpackedBytes += static_cast<unsigned long long>(n);
        if (entryBytes > entryCap || m_unpackedBytes > m_maxUnpackedBytes)
        {
            CCLog("refused zip entry %s: it unpacks to more than the size allowed", name.c_str());
            ok = false;
            break;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
        {
            CCLog("can not write destination file %s", destination.c_str());
            ok = false;
            break;
        }
        // Looked at after each block of at most 8192 bytes, so a cancelled worker need not finish
        // a large entry.
        if (m_cancel)
        {
            ok = false;
            break;
        }
    }
    // Buffered data may be written only here, so a full disk can show up as late as this.
    if (std::fclose(out) != 0 && ok)
    {
        CCLog("can not write destination file %s", destination.c_str());
        ok = false;
    }
    // A damaged stream may end early; the checksum is checked only over the whole entry.
    unz_file_info info;
    if (ok && unzGetCurrentFileInfo(zipFile, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
        && entryBytes != info.uncompressed_size)
    {
        CCLog("can not read zip file %s: %llu bytes unpacked of %llu", name.c_str(), entryBytes,
              static_cast<unsigned long long>(info.uncompressed_size));
        ok = false;
    }
    // The reader reports a checksum mismatch when the entry is closed, which is why this result
    // decides as well.
    if (unzCloseCurrentFile(zipFile) != UNZ_OK && ok)
    {
        CCLog("can not read zip file %s, error code is %d", name.c_str(), UNZ_CRCERROR);
        ok = false;
    }
    if (!ok)
    {
        unlink(destination.c_str());  // no partial file stays behind
    }
    return ok;
}

bool AssetsManager::isEmptyArchive(const std::string& path)
{
    // The zip reader refuses an archive that is only its end record with no entries.
    const unsigned char expected[22] = {'P', 'K', 5, 6};
    unsigned char bytes[sizeof(expected)];
    uint64_t size = 0;
    const int fd = host::HostFiles::openRegularFile(path, &size);
    if (fd < 0)
    {
        return false;
    }
    // Any other size leaves n at 0 and so never matches; only a file of exactly 22 bytes is read
    // and compared.
    const size_t n = size == sizeof(expected) ? host::HostFiles::readFully(fd, bytes, sizeof(bytes)) : 0;
    ::close(fd);
    return n == sizeof(expected) && std::memcmp(bytes, expected, sizeof(expected)) == 0;
}

// Adds up the sizes declared in the archive before anything is written. It expects the reader at
// the first entry, as unzOpen leaves it, and on success puts it back there for the unpacking loop.
bool AssetsManager::unpackedSizeAllowed(void* zipFile, unsigned long long entries)
{
    const unsigned long long entryCap = ccGetDecodeLimits().maxZipEntryBytes;
    unsigned long long total = 0;
    char fileName[kMaxFileName];
    for (unsigned long long i = 0; i < entries; ++i)
    {
        unz_file_info info;
        if ((i > 0 && unzGoToNextFile(zipFile) != UNZ_OK)
            || unzGetCurrentFileInfo(zipFile, &info, fileName, kMaxFileName, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            CCLog("can not read file info");
            return false;
        }
        const unsigned long long size = info.uncompressed_size;
        if (size > entryCap)
        {
            CCLog("refused zip entry %s: %llu bytes unpacked, more than %llu",
                  info.size_filename < kMaxFileName ? fileName : "(long name)", size, entryCap);
            return false;
        }
        total += size;
        // Tested after each addition, so the sum stays close to the limit and cannot wrap around
        // on a long list.
        if (total > m_maxUnpackedBytes)
        {
            CCLog("refused package: it unpacks to more than %llu bytes", m_maxUnpackedBytes);
            return false;
        }
    }
    struct statvfs fs;
    // If the file system cannot be queried, this test is skipped and a full disk shows while
    // writing. Free space is blocks times block size: 1000 blocks of 4096 bytes hold 4,096,000.
    if (statvfs(m_storagePath.c_str(), &fs) == 0)
    {
        const unsigned long long available = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
        if (total > available)
        {
            CCLog("not enough free space in %s: %llu bytes needed, %llu available", m_storagePath.c_str(), total,
                  available);
            return false;
        }
    }
    if (unzGoToFirstFile(zipFile) != UNZ_OK)
    {
        CCLog("can not read file info");
        return false;
    }
    return true;
}

// Checks the package as a whole, unpacks its entries into a staging folder, then lets
// installStaged move them. Returns false without an event; run() reports it.
bool AssetsManager::uncompress()
{
    const std::string outFileName = tempPackagePath();
    // The zip reader opens with stdio, which waits on a pipe: only a regular file goes to it.
    uint64_t packageSize = 0;
    if (!host::HostFiles::regularFileSize(outFileName, &packageSize))
    {
        CCLog("can not open downloaded zip file %s (%s)", outFileName.c_str(),
              host::HostFiles::readFailureCause(outFileName, errno).c_str());
        return false;
    }
    unzFile zipFile = unzOpen(outFileName.c_str());
    // A package without entries has nothing to install and counts as success, although the reader
    // cannot open it.
    if (!zipFile && isEmptyArchive(outFileName))
    {
        CCLogDebug("start uncompressing");
        CCLogDebug("end uncompressing");
        return true;
    }
    if (!zipFile)
    {
        CCLog("can not open downloaded zip file %s", outFileName.c_str());
        return false;
    }
    unz_global_info globalInfo;
    if (unzGetGlobalInfo(zipFile, &globalInfo) != UNZ_OK)
    {
        CCLog("can not read file global info of %s", outFileName.c_str());
        unzClose(zipFile);
        return false;
    }

    char storageReal[PATH_MAX];
    // The resolved form is what isInside compares with, so the storage path may itself be a link.
    if (!realpath(m_storagePath.c_str(), storageReal))
    {
        CCLog("can not resolve storage path %s", m_storagePath.c_str());
        unzClose(zipFile);
        return false;
    }
    const std::string storageRoot = std::string(storageReal) + "/";
    if (!unpackedSizeAllowed(zipFile, globalInfo.number_entry))
    {
        unzClose(zipFile);
        return false;
    }
    // writeEntry adds to this for each entry, so a new package has to start from zero.
    m_unpackedBytes = 0;

    // Every entry is unpacked into the staging folder first, and moved into place only when all
    // of them are sound: a refused package leaves nothing of itself behind.
    const std::string stagingName = std::string(kTempPackageName) + ".unpack";
    const std::string staging = m_storagePath + stagingName + "/";
    // A run that was broken off may have left its folder, and old files must not mix with the new
    // ones.
    removeTree(staging);
    char stagingReal[PATH_MAX];
    if (!createDirectory(staging.c_str()) || !realpath(staging.c_str(), stagingReal)
        || !isInside(staging, storageRoot))
    {
        CCLog("can not create directory %s", staging.c_str());
        unzClose(zipFile);
        removeTree(staging);
        return false;
    }
    const std::string stagingRoot = std::string(stagingReal) + "/";
    std::vector<std::pair<std::string, bool>> entries;
    std::set<std::string> seen;
    // Returns false so that the checks below can clean up and leave in one statement.
    auto refuse = [&] {
        unzClose(zipFile);
        removeTree(staging);
        return false;
    };

    CCLogDebug("start uncompressing");
    char fileName[kMaxFileName];
    for (uLong i = 0; i < globalInfo.number_entry; ++i)
    {
        unz_file_info fileInfo;
        if (unzGetCurrentFileInfo(zipFile, &fileInfo, fileName, kMaxFileName, nullptr, 0, nullptr, 0) != UNZ_OK)
        {
            CCLog("can not read file info");
            return refuse();
        }
        // The whole name must fit the buffer, and hold no zero byte.
        if (fileInfo.size_filename == 0 || fileInfo.size_filename >= kMaxFileName
            || std::strlen(fileName) != fileInfo.size_filename)
        {
            CCLog("refused zip entry %lu: name of %lu bytes", static_cast<unsigned long>(i),
                  static_cast<unsigned long>(fileInfo.size_filename));
            return refuse();
        }
        const std::string name(fileName);
        // Zip archives mark a directory by a trailing separator in its name; there is no data to
        // write for it.
        const bool directory = name.back() == '/' || name.back() == '\\';
        const std::string destination = destinationFor(name, directory);
        // The part after the storage path, used below both staging and storage: "/s/a/b" with
        // storage "/s/" gives "a/b".
        const std::string relative = destination.empty() ? std::string() : destination.substr(m_storagePath.size());
        // The staging folder's name is its own.
        if (destination.empty() || relative.compare(0, relative.find('/'), stagingName) == 0)
        {
            CCLog("refused zip entry %s", name.c_str());
            return refuse();
        }
        if (!createParents(staging, relative, stagingRoot, directory)
            || (!directory && !writeEntry(zipFile, name, staging + relative)))
        {
            return refuse();
        }
        // A repeated name is listed once. Its later copy has already overwritten the staged file,
        // and a second rename would find that file gone.
        if (seen.insert(relative).second)
        {
            entries.emplace_back(relative, directory);
        }
        // Not done after the last entry, where the reader reports the end of the list and a sound
        // package would be refused.
        if (i + 1 < globalInfo.number_entry && unzGoToNextFile(zipFile) != UNZ_OK)
        {
            CCLog("can not read next file");
            return refuse();
        }
    }
    unzClose(zipFile);
    const bool installed = installStaged(entries, staging, storageRoot);
    removeTree(staging);
    if (installed)
    {
        CCLogDebug("end uncompressing");
    }
    return installed;
}

AssetsManager::Helper::Helper()
{
    // Priority 0 and not paused: delivery starts with the next scheduler update. This needs a
    // director, so constructing a manager creates one if none exists.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
}

// Frees messages that were never delivered. The remaining kinds point to the manager, which is not
// the queue's to delete.
AssetsManager::Helper::~Helper()
{
    for (_Message* msg : m_messageQueue)
    {
        if (msg->what == kProgress)
        {
            delete static_cast<ProgressMessage*>(msg->obj);
        }
        else if (msg->what == kError)
        {
            delete static_cast<ErrorMessage*>(msg->obj);
        }
        delete msg;
    }
}

// Takes ownership of the message. The lock is needed because the worker sends while the main
// thread takes messages out.
void AssetsManager::Helper::sendMessage(_Message* msg)
{
    std::lock_guard<std::mutex> lock(m_messageQueueMutex);
    m_messageQueue.push_back(msg);
}

// Handles the oldest message, at most one per call, so the events keep the order in which they
// were sent.
void AssetsManager::Helper::update(float)
{
    _Message* msg = nullptr;
    {
        // The lock ends with this block, before any handler runs: a script handler may start a
        // check that sends a message, and holding the lock would then deadlock.
        std::lock_guard<std::mutex> lock(m_messageQueueMutex);
        if (m_messageQueue.empty())
        {
            return;
        }
        msg = m_messageQueue.front();
        m_messageQueue.pop_front();
    }
    switch (msg->what)
    {
    case kUpdateSucceed:
        handleUpdateSucceed(msg);
        break;
    case kPutStorageFirst:
        static_cast<AssetsManager*>(msg->obj)->setSearchPath();
        break;
    case kRecordDownloadedVersion:
    {
        AssetsManager* manager = static_cast<AssetsManager*>(msg->obj);
        CCUserDefault::sharedUserDefault()->setStringForKey(kDownloadedVersionKey, manager->m_version);
        CCUserDefault::sharedUserDefault()->flush();
        break;
    }
    case kProgress:
    {
        ProgressMessage* record = static_cast<ProgressMessage*>(msg->obj);
        char text[16];
        std::snprintf(text, sizeof(text), "%d", record->percent);
        // The percentage itself is the event name, for example "25".
        sendScriptEvent(record->manager->m_scriptHandler, text);
        delete record;
        break;
    }
    case kError:
    {
        ErrorMessage* record = static_cast<ErrorMessage*>(msg->obj);
        // run() has removed the package, so the record of it must go too; otherwise the next
        // update would skip the download and find no file to unpack.
        if (record->code == kUncompress)
        {
            CCUserDefault::sharedUserDefault()->setStringForKey(kDownloadedVersionKey, "");
            CCUserDefault::sharedUserDefault()->flush();
        }
        const char* name = "errorUnknown";
        switch (record->code)
        {
        case kCreateFile:
            name = "errorCreateFile";
            break;
        case kNetwork:
            name = "errorNetwork";
            break;
        case kNoNewVersion:
            name = "errorNoNewVersion";
            break;
        case kUncompress:
            name = "errorUncompress";
            break;
        }
        sendScriptEvent(record->manager->m_scriptHandler, name);
        delete record;
        break;
    }
    default:
        break;
    }
    delete msg;
}

// Makes the update take effect: the new version is stored and flushed, the search path set, and
// the package removed. The script is told last, so its handler already finds the new version and
// files.
void AssetsManager::Helper::handleUpdateSucceed(_Message* msg)
{
    AssetsManager* manager = static_cast<AssetsManager*>(msg->obj);
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey(kCurrentVersionKey, manager->m_version);
    // The package is installed and about to be deleted, so it no longer counts as waiting on disk.
    store->setStringForKey(kDownloadedVersionKey, "");
    store->flush();
    manager->setSearchPath();
    const std::string zipFile = manager->tempPackagePath();
    if (std::remove(zipFile.c_str()) != 0)
    {
        CCLog("can not remove downloaded zip file %s", zipFile.c_str());
    }
    sendScriptEvent(manager->m_scriptHandler, "success");
}

}  // namespace extension
}  // namespace lantern
