#ifndef LANTERN_EXTENSIONS_ASSETSMANAGER_ASSETSMANAGER_H
#define LANTERN_EXTENSIONS_ASSETSMANAGER_ASSETSMANAGER_H

#include <atomic>
#include <cstdio>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "cocoa/CCObject.h"
#include "support/OwnedThread.h"

namespace lantern {
namespace extension {

/**
 * Keeps a directory of downloaded assets up to date: fetches a version file, and when its
 * content differs from the installed version downloads a zip package, unpacks it into the
 * storage path and puts that path in front of the file search paths.
 *
 * `update` runs the check, the download and the unpacking on a worker, which reports through
 * a pump drained one message per frame; `checkUpdate` called directly runs on the caller's
 * thread with a short total time-out. Only 2xx answers count. The package is bounded in size
 * and in speed (settings below), its unpacked size in total and per entry (the decode limits'
 * zip entry cap), and the free space is checked before unpacking. The temporary package is
 * deleted after every failure or cancellation, so the next update downloads it again. Entries
 * that would leave the storage path are refused.
 */
class AssetsManager
{
public:
    enum ErrorCode
    {
        kCreateFile = 0,
        kNetwork = 1,
        kNoNewVersion = 2,
        kUncompress = 3,
    };

    struct _Message
    {
        unsigned int what = 0;
        void* obj = nullptr;
    };

    /** Drains the worker's messages on the main thread, one per frame. */
    class Helper : public CCObject
    {
    public:
        Helper();
        ~Helper() override;
        void sendMessage(_Message* msg);
        void update(float dt) override;
        void handleUpdateSucceed(_Message* msg);

    private:
        std::list<_Message*> m_messageQueue;
        std::mutex m_messageQueueMutex;
    };

    static const char* const kCurrentVersionKey;
    static const char* const kDownloadedVersionKey;
    static const char* const kTempPackageName;
    /** Longest version file accepted. */
    static const size_t kMaxVersionSize = 64 * 1024;
    /** Total time allowed for the version fetch on the worker, in seconds. */
    static const long kVersionFetchTimeout = 30;
    /** Total time allowed for a direct `checkUpdate`, which blocks its caller, in seconds. */
    static const long kDirectCheckTimeout = 5;

    /** Settings: the largest package downloaded, the largest total unpacked, and the speed
     *  (bytes per second) below which a transfer lasting the given seconds is given up. */
    static const char* const kMaxPackageBytesKey;
    static const char* const kMaxUnpackedBytesKey;
    static const char* const kLowSpeedBytesKey;
    static const char* const kLowSpeedTimeKey;
    static const unsigned long long kDefaultMaxPackageBytes = 256ull * 1024 * 1024;
    static const unsigned long long kDefaultMaxUnpackedBytes = 1024ull * 1024 * 1024;
    static const unsigned long long kDefaultLowSpeedBytes = 1024;
    static const unsigned long long kDefaultLowSpeedTime = 30;

    AssetsManager(const char* packageUrl = nullptr, const char* versionFileUrl = nullptr,
                  const char* storagePath = nullptr);
    virtual ~AssetsManager();

    virtual bool checkUpdate();
    virtual void update();

    const char* getPackageUrl() const { return m_packageUrl.c_str(); }
    void setPackageUrl(const char* packageUrl);
    const char* getVersionFileUrl() const { return m_versionFileUrl.c_str(); }
    void setVersionFileUrl(const char* versionFileUrl);
    const char* getStoragePath() const { return m_storagePath.c_str(); }
    void setStoragePath(const char* storagePath);

    std::string getVersion();
    void deleteVersion();

    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getScriptHandler() const { return m_scriptHandler; }

    void setConnectionTimeout(unsigned int timeout) { m_connectionTimeout = timeout; }
    unsigned int getConnectionTimeout() const { return m_connectionTimeout; }

    void sendErrorMessage(ErrorCode code);
    void setSearchPath();

    /** True while the worker runs. */
    bool isUpdating() const { return m_updating; }

    /** Cancels the update of every manager still alive and waits for its worker to end; no
     *  event of it is delivered any more. For the end of the process. */
    static void stopAllWorkers();

    bool downLoad();
    bool uncompress();
    bool createDirectory(const char* path);

    static size_t getVersionCode(void* ptr, size_t size, size_t nmemb, void* userdata);
    static size_t downLoadPackage(void* ptr, size_t size, size_t nmemb, void* userdata);
    static int assetsManagerProgressFunc(void* ptr, double totalToDownload, double nowDownloaded,
                                         double totalToUpLoad, double nowUpLoaded);

private:
    friend class Helper;
    struct ProgressMessage;
    struct ErrorMessage;

    void checkStoragePath();
    std::string tempPackagePath() const;
    void releaseCurl();
    /** True, with a log line, when a URL holds CR, LF or a zero byte. */
    bool urlsRefused() const;
    void joinWorker();
    void run();
    /** The entry name's destination below the storage path, or "" when it is refused. */
    std::string destinationFor(const std::string& name, bool directory);
    /** Makes the directories of a relative path (all of it, or all but its last component)
     *  below base; false when one cannot be made or resolves outside root. */
    bool createParents(const std::string& base, const std::string& relative, const std::string& root,
                       bool wholePath);
    /** Whether an unpacked entry (relative path, directory flag) may go below the storage path:
     *  no level of it leads outside root, and a file replaces no link or directory. */
    bool mayInstall(const std::string& relative, bool directory, const std::string& root);
    /** Moves the entries unpacked below staging into the storage path once every one of them
     *  may go there; false, with nothing moved, when one may not, and false when a move fails. */
    bool installStaged(const std::vector<std::pair<std::string, bool>>& entries, const std::string& staging,
                       const std::string& root);
    /** Removes a file or a directory with everything below it, following no link. */
    static void removeTree(const std::string& path);
    static bool isEmptyArchive(const std::string& path);
    static bool isInside(const std::string& path, const std::string& root);
    bool writeEntry(void* zipFile, const std::string& name, const std::string& destination);
    static int transferProgress(void* ptr, curl_off_t totalToDownload, curl_off_t nowDownloaded,
                                curl_off_t totalToUpLoad, curl_off_t nowUpLoaded);
    static int versionProgress(void* ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void readLimits();
    void setLowSpeedLimit();
    /** The declared sizes of every entry fit the caps and the free space below the storage path. */
    bool unpackedSizeAllowed(void* zipFile, unsigned long long entries);
    void removeTempPackage();

    std::string m_storagePath;
    std::string m_version;
    std::string m_packageUrl;
    std::string m_versionFileUrl;
    std::string m_downloadedVersion;
    /** "current-version-code" as read on the main thread when the check began. */
    std::string m_installedVersion;
    CURL* m_curl = nullptr;
    Helper* m_schedule = nullptr;  // owning
    OwnedThread m_worker;
    std::atomic<bool> m_updating{false};
    std::atomic<bool> m_cancel{false};
    unsigned int m_connectionTimeout = 0;
    int m_scriptHandler = 0;
    int m_lastPercent = -1;
    unsigned long long m_maxPackageBytes = kDefaultMaxPackageBytes;
    unsigned long long m_maxUnpackedBytes = kDefaultMaxUnpackedBytes;
    unsigned long long m_lowSpeedBytes = kDefaultLowSpeedBytes;
    unsigned long long m_lowSpeedTime = kDefaultLowSpeedTime;
    // Worker only: the package bytes written and the unpacked bytes so far.
    unsigned long long m_packageBytes = 0;
    unsigned long long m_unpackedBytes = 0;
    bool m_packageTooLarge = false;
    int m_packageWriteError = 0;  // errno of the package file's first failed write
    FILE* m_packageFile = nullptr;
};

}  // namespace extension
}  // namespace lantern

#endif
