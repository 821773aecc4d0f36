#ifndef LANTERN_TESTS_SUPPORT_TESTHELPERS_H
#define LANTERN_TESTS_SUPPORT_TESTHELPERS_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace lantern {
namespace test {

/** Captures what is written to standard output (the C stdio stream) while alive. */
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    /** Stops capturing (once) and returns everything written. */
    std::string finish();
    /** The captured text split into lines, without line ends. */
    std::vector<std::string> lines();

private:
    int m_savedFd = -1;
    std::string m_path;
    std::string m_text;
    bool m_done = false;
};

/** A fresh temporary directory, removed with everything in it when the object dies. */
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    /** path() + "/" + relative; parent directories are created. */
    std::string file(const std::string& relative) const;
    /** Writes bytes to a file below the directory and returns its full path. */
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_path;
};

std::string readFile(const std::string& path);
std::string fixturePath(const std::string& relative);
/** The bytes XXTEA-encrypted with the key, as a signed file holds them after its sign. */
std::string xxteaEncrypted(const std::string& plain, const std::string& key);

/** Stands by while a call that may open a named pipe runs: past the time limit it opens the
 *  pipe itself, again and again until stopped, so that an open waiting there returns and the
 *  test ends even when the call waits. */
class PipeUnblocker
{
public:
    PipeUnblocker(const std::string& path, double seconds)
        : m_path(path)
    {
        m_thread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stopped; }))
            {
                return;
            }
            while (!m_stopped)
            {
                const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                {
                    ::close(fd);
                }
                m_opened = true;
                m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopped; });
            }
        });
    }
    ~PipeUnblocker() { stop(); }

    /** Stops standing by; true when the pipe had to be opened. */
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
        {
            m_thread.join();
        }
        return m_opened;
    }

private:
    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    bool m_opened = false;
    std::thread m_thread;
};

}  // namespace test
}  // namespace lantern

#endif
