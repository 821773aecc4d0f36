/*
 * Gives tests temporary folders, a capture of standard output, whole-file reads and
 * XXTEA-encrypted input. Both the capture and the temporary directory get a unique folder from
 * makeTempPath and delete it when they are done. The capture works on the file descriptor, so
 * output of the C stream goes to a file until finish() puts the saved descriptor back and reads
 * that file.
 */
#include "support/TestHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/xxtea/xxtea.h"

namespace lantern {
namespace test {

namespace fs = std::filesystem;

// An empty LANTERN_TEST_TMP counts as unset. mkdtemp replaces the X's in place, hence the
// writable, null-terminated copy.
static std::string makeTempPath(const char* prefix)
{
    const char* base = std::getenv("LANTERN_TEST_TMP");
    std::string root = base && *base ? base : fs::temp_directory_path().string();
    fs::create_directories(root);
    std::string templ = root + "/" + prefix + "XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    return buf.data();
}

StdoutCapture::StdoutCapture()
{
    // Text still buffered from before the capture would otherwise end up in the captured file.
    fflush(stdout);
    std::string dir = makeTempPath("stdout");
    m_path = dir + "/out.txt";
    m_savedFd = dup(fileno(stdout));
    FILE* f = std::fopen(m_path.c_str(), "w");
    dup2(fileno(f), fileno(stdout));
    std::fclose(f);
}

StdoutCapture::~StdoutCapture()
{
    finish();
}

std::string StdoutCapture::finish()
{
    if (!m_done)
    {
        // Later calls, such as the destructor's, only return the stored text.
        m_done = true;
        // Must come before the descriptor is restored, or the buffered tail would go to the real
        // output.
        fflush(stdout);
        dup2(m_savedFd, fileno(stdout));
        close(m_savedFd);
        m_text = readFile(m_path);
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters because the
        // destructor runs this.
        fs::remove_all(fs::path(m_path).parent_path(), ec);
    }
    return m_text;
}

std::vector<std::string> StdoutCapture::lines()
{
    std::vector<std::string> out;
    std::istringstream is(finish());
    std::string line;
    while (std::getline(is, line))
    {
        out.push_back(line);
    }
    return out;
}

TempDir::TempDir() : m_path(makeTempPath("lantern"))
{
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& relative) const
{
    fs::path p = fs::path(m_path) / relative;
    fs::create_directories(p.parent_path());
    return p.string();
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const
{
    std::string p = file(relative);
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

std::string fixturePath(const std::string& relative)
{
    return std::string(LANTERN_TEST_FIXTURES) + "/" + relative;
}

std::string xxteaEncrypted(const std::string& plain, const std::string& key)
{
    xxtea_long length = 0;
    unsigned char* data =
        xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<xxtea_long>(plain.size()),
                      reinterpret_cast<const unsigned char*>(key.data()), static_cast<xxtea_long>(key.size()), &length);
    std::string out(reinterpret_cast<char*>(data), data ? length : 0);
    std::free(data);
    return out;
}

}  // namespace test
}  // namespace lantern
