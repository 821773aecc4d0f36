#ifndef LANTERN_TESTS_SUPPORT_TESTHELPERS_H
#define LANTERN_TESTS_SUPPORT_TESTHELPERS_H

#include <string>
#include <vector>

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

}  // namespace test
}  // namespace lantern

#endif
