#ifndef LANTERN_CCCONFIGURATION_H
#define LANTERN_CCCONFIGURATION_H

#include <string>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCDictionary;

/** The engine settings: build facts, the GPU capabilities probed from GL, and values set by
 *  scripts or added by configuration files. */
class CCConfiguration : public CCObject
{
public:
    static CCConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    virtual ~CCConfiguration();
    bool init();

    // Capabilities as the last probe left them (0 or false before any probe).
    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    /** Whether the GL extensions string has been fetched and contains the name. */
    bool checkForGLExtension(const std::string& searchName) const;

    const char* getCString(const char* key, const char* default_value = nullptr) const;
    bool getBool(const char* key, bool default_value = false) const;
    double getNumber(const char* key, double default_value = 0.0) const;
    CCObject* getObject(const char* key) const;
    void setObject(const char* key, CCObject* value);

    /** Logs every value. */
    void dumpInfo() const;
    /** Queries the GL driver's strings, limits and extensions into the settings. */
    void gatherGPUInfo();
    /** Adds the "data" entries of a configuration property list; never replaces a key. */
    void loadConfigFile(const char* filename);

private:
    CCConfiguration();

    static CCConfiguration* s_gSharedConfiguration;

    GLint m_nMaxTextureSize;
    GLint m_nMaxModelviewStackDepth;
    bool m_bSupportsPVRTC;
    bool m_bSupportsNPOT;
    bool m_bSupportsBGRA8888;
    bool m_bSupportsDiscardFramebuffer;
    bool m_bSupportsShareableVAO;
    GLint m_nMaxSamplesAllowed;
    GLint m_nMaxTextureUnits;
    const char* m_pGlExtensions;
    CCOwned<CCDictionary> m_pValueDict{this};
};

NS_CC_END

#endif
