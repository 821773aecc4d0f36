/*
 * Brings a project's paths into one form: forward slashes, directories ending in a slash, and
 * paths inside the project written with the macro. The setters store text as given, so normalize()
 * has to follow them.
 */
#include "extensions/ProjectConfig/ProjectConfig.h"

#include "extensions/ProjectConfig/SimulatorConfig.h"

ProjectConfig::ProjectConfig()
    : m_scriptFile(kProjectDirMacro "/scripts/main.lua"), m_frameSize(960, 640), m_windowOffset(0, 0)
{
    normalize();
}

void ProjectConfig::normalize()
{
    SimulatorConfig::makeNormalizePath(&m_projectDir);
    SimulatorConfig::makeNormalizePath(&m_scriptFile);
    SimulatorConfig::makeNormalizePath(&m_writablePath);
    SimulatorConfig::makeNormalizePath(&m_packagePath);

    // The closing slash keeps the prefix test exact: "/a/proj/" does not match "/a/project/x".
    if (!m_projectDir.empty() && m_projectDir.back() != '/')
    {
        m_projectDir += "/";
    }
    // An unset writable directory falls back to the project directory.
    if (!m_projectDir.empty() && m_writablePath.empty())
    {
        m_writablePath = m_projectDir;
    }
    if (!m_writablePath.empty() && m_writablePath.back() != '/')
    {
        m_writablePath += "/";
    }
    m_writablePath = replaceProjectDirToMacro(m_writablePath);
    m_scriptFile = replaceProjectDirToMacro(m_scriptFile);

    std::string packagePath;
    for (const std::string& piece : getPackagePathArray())
    {
        packagePath += replaceProjectDirToMacro(piece) + ";";
    }
    // Drops the separator after the last piece.
    if (!packagePath.empty())
    {
        packagePath.pop_back();
    }
    m_packagePath = packagePath;
}

// Splits at semicolons and skips empty pieces: ";a;;b" gives "a" and "b".
std::vector<std::string> ProjectConfig::getPackagePathArray() const
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t sep; (sep = m_packagePath.find(';', start)) != std::string::npos; start = sep + 1)
    {
        if (sep > start)
        {
            pieces.push_back(m_packagePath.substr(start, sep - start));
        }
    }
    if (start < m_packagePath.size())
    {
        pieces.push_back(m_packagePath.substr(start));
    }
    return pieces;
}

// With project directory "/a/proj/", "/a/proj/x.lua" becomes "$PROJDIR/x.lua"; an absolute path
// elsewhere is unchanged.
std::string ProjectConfig::replaceProjectDirToMacro(const std::string& path) const
{
    if (isAbsolutePath(path))
    {
        if (!m_projectDir.empty() && path.compare(0, m_projectDir.size(), m_projectDir) == 0)
        {
            return kProjectDirMacro "/" + path.substr(m_projectDir.size());
        }
        return path;
    }
    // 8 is the length of the macro; paths that already carry it are not prefixed twice.
    if (path.compare(0, 8, kProjectDirMacro) == 0)
    {
        return path;
    }
    return kProjectDirMacro "/" + path;
}

bool ProjectConfig::isAbsolutePath(const std::string& path) const
{
    return !path.empty() && path[0] == '/';
}
