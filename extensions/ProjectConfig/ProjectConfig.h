/*
 * Holds the settings a project starts with and the rules for writing its paths. The setters only
 * store what they get; normalize() then rewrites all four paths together, and the getters return
 * whatever form is current.
 */
#ifndef LANTERN_EXTENSIONS_PROJECTCONFIG_PROJECTCONFIG_H
#define LANTERN_EXTENSIONS_PROJECTCONFIG_PROJECTCONFIG_H

#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"

/* A string literal, so it joins with neighbouring literals at compile time;
   replaceProjectDirToMacro compares against its length as a number, which has to change with it. */
#define kProjectDirMacro "$PROJDIR"

/** A project's start-up settings; paths inside the project are kept relative to "$PROJDIR". */
class ProjectConfig
{
public:
    ProjectConfig();

    /* Call after the setters; the project directory must be set by then for absolute paths inside
       it to be shortened. */
    void normalize();
    std::vector<std::string> getPackagePathArray() const;
    std::string replaceProjectDirToMacro(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;

    const std::string& getProjectDir() const { return m_projectDir; }
    void setProjectDir(const std::string& dir) { m_projectDir = dir; }
    const std::string& getScriptFile() const { return m_scriptFile; }
    void setScriptFile(const std::string& file) { m_scriptFile = file; }
    const std::string& getPackagePath() const { return m_packagePath; }
    void setPackagePath(const std::string& path) { m_packagePath = path; }
    const std::string& getWritableDir() const { return m_writablePath; }
    void setWritableDir(const std::string& dir) { m_writablePath = dir; }

private:
    bool m_isWelcome = false;
    std::string m_projectDir;
    std::string m_scriptFile;
    std::string m_packagePath;
    std::string m_writablePath;
    lantern::CCSize m_frameSize;
    float m_frameScale = 1.0f;
    bool m_showConsole = true;
    bool m_loadPrecompiledFramework = true;
    bool m_writeDebugLogToFile = true;
    lantern::CCPoint m_windowOffset;
    int m_debuggerType = 0;
    bool m_exitWhenRelaunch = false;
};

#endif
