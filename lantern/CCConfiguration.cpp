/*
 * Keeps one shared table of settings under string keys, filled from three sources: fixed build
 * facts at creation, GL limits and features once gatherGPUInfo() runs, and property list files
 * merged by loadConfigFile(). The GL facts are also held in plain members beside the table. Typed
 * getters look a key up, check the class of the stored object and fall back to the caller's
 * default. gatherGPUInfo() needs a current GL context, and extension checks find nothing until it
 * has run.
 */
#include "CCConfiguration.h"

#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCPrettyPrinter.h"
#include "cocoa/CCString.h"
#include "platform/CCVersion.h"

NS_CC_BEGIN

namespace {
// GL_MAX_SAMPLES_APPLE.
const GLenum kMaxSamplesAllowed = 0x8D57;
}  // namespace

CCConfiguration* CCConfiguration::s_gSharedConfiguration = nullptr;

CCConfiguration::CCConfiguration()
    : m_nMaxTextureSize(0)
    , m_nMaxModelviewStackDepth(0)
    , m_bSupportsPVRTC(false)
    , m_bSupportsNPOT(false)
    , m_bSupportsBGRA8888(false)
    , m_bSupportsDiscardFramebuffer(false)
    , m_bSupportsShareableVAO(false)
    , m_nMaxSamplesAllowed(0)
    , m_nMaxTextureUnits(0)
    , m_pGlExtensions(nullptr)
{
}

CCConfiguration::~CCConfiguration() {}

// Creates the instance on the first call and runs init() at once, so callers get an object whose
// table exists.
CCConfiguration* CCConfiguration::sharedConfiguration()
{
    if (!s_gSharedConfiguration) {
        s_gSharedConfiguration = new CCConfiguration();
        s_gSharedConfiguration->init();
    }
    return s_gSharedConfiguration;
}

// Drops the shared reference and clears the pointer, so the next sharedConfiguration() builds a
// new instance. That one holds just the entries from init(): GL values must be gathered and config
// files loaded again.
void CCConfiguration::purgeConfiguration()
{
    CC_SAFE_RELEASE(s_gSharedConfiguration);
    s_gSharedConfiguration = nullptr;
}

bool CCConfiguration::init()
{
    // Must come first, since the lines below and the getters use the table without a null check.
    m_pValueDict.set(this, CCDictionary::create(), "CCConfiguration::init");
    m_pValueDict->setObject(CCString::create(lanternVersion()), "lantern.x.version");
    m_pValueDict->setObject(CCBool::create(false), "lantern.x.compiled_with_profiler");
    m_pValueDict->setObject(CCBool::create(true), "lantern.x.compiled_with_gl_state_cache");
    return true;
}

void CCConfiguration::dumpInfo() const
{
    CCPrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
    CCLogDebug("%s", visitor.getResult().c_str());
}

void CCConfiguration::gatherGPUInfo()
{
    // glGetString() returns null on failure, for example without a current context; an empty
    // string is stored then.
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return CCString::create(s ? reinterpret_cast<const char*>(s) : "");
    };
    m_pValueDict->setObject(text(GL_VENDOR), "gl.vendor");
    m_pValueDict->setObject(text(GL_RENDERER), "gl.renderer");
    m_pValueDict->setObject(text(GL_VERSION), "gl.version");

    // Must be set before the extension checks below, which search this text. The pointer is kept
    // without a copy, because the string belongs to GL.
    m_pGlExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureSize), "gl.max_texture_size");
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureUnits), "gl.max_texture_units");
    // A driver that does not know this enum raises a GL error and leaves the member as it was, 0
    // after construction.
    glGetIntegerv(kMaxSamplesAllowed, &m_nMaxSamplesAllowed);
    m_pValueDict->setObject(CCInteger::create(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_pValueDict->setObject(CCBool::create(m_bSupportsPVRTC), "gl.supports_PVRTC");
    // Set without asking the driver, unlike the features around it.
    m_bSupportsNPOT = true;
    m_pValueDict->setObject(CCBool::create(m_bSupportsNPOT), "gl.supports_NPOT");
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_pValueDict->setObject(CCBool::create(m_bSupportsBGRA8888), "gl.supports_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_pValueDict->setObject(CCBool::create(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    // Has no vendor prefix, so that GL_OES_vertex_array_object and GL_ARB_vertex_array_object both
    // match.
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_pValueDict->setObject(CCBool::create(m_bSupportsShareableVAO), "gl.supports_vertex_array_object");

    CHECK_GL_ERROR_DEBUG();
}

// A plain substring search, so part of a name is enough to match. Returns false while the
// extension text is null, as it is before gatherGPUInfo().
bool CCConfiguration::checkForGLExtension(const std::string& searchName) const
{
    return m_pGlExtensions && std::strstr(m_pGlExtensions, searchName.c_str()) != nullptr;
}

// Accepts a CCString and converts nothing: "gl.max_texture_size" is stored as a CCInteger, so
// asking for it here ends at the assertion. A missing key is no error and gives default_value.
const char* CCConfiguration::getCString(const char* key, const char* default_value) const
{
    CCObject* ret = m_pValueDict->objectForKey(key);
    if (!ret) {
        return default_value;
    }
    if (auto* str = dynamic_cast<CCString*>(ret)) {
        return str->getCString();
    }
    CCAssertOrReturn(false, "Key found, but from different type", default_value);
}

bool CCConfiguration::getBool(const char* key, bool default_value) const
{
    CCObject* ret = m_pValueDict->objectForKey(key);
    if (!ret) {
        return default_value;
    }
    if (auto* boolObj = dynamic_cast<CCBool*>(ret)) {
        return boolObj->getValue();
    }
    // Lets settings stored as text, as in a config file, be read as booleans too.
    if (auto* strObj = dynamic_cast<CCString*>(ret)) {
        return strObj->boolValue();
    }
    CCAssertOrReturn(false, "Key found, but from different type", default_value);
}

// Tries CCDouble, then CCInteger, then text converted to a double. A CCBool such as
// "gl.supports_NPOT" matches none of them and reaches the assertion.
double CCConfiguration::getNumber(const char* key, double default_value) const
{
    CCObject* ret = m_pValueDict->objectForKey(key);
    if (!ret) {
        return default_value;
    }
    if (auto* obj = dynamic_cast<CCDouble*>(ret)) {
        return obj->getValue();
    }
    if (auto* obj = dynamic_cast<CCInteger*>(ret)) {
        return obj->getValue();
    }
    if (auto* strObj = dynamic_cast<CCString*>(ret)) {
        return strObj->doubleValue();
    }
    CCAssertOrReturn(false, "Key found, but from different type", default_value);
}

CCObject* CCConfiguration::getObject(const char* key) const
{
    return m_pValueDict->objectForKey(key);
}

void CCConfiguration::setObject(const char* key, CCObject* value)
{
    m_pValueDict->setObject(value, key);
}

// Merges the file's "data" dictionary into the table once "metadata" has shown format 1. A file
// that fails either check is logged and changes nothing.
void CCConfiguration::loadConfigFile(const char* filename)
{
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(filename);
    CCAssertOrReturn(dict != nullptr, "cannot create dictionary");

    bool validMetadata = false;
    if (auto* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"))) {
        // The format has to be a CCString: "1" passes, while "2", a missing entry or another type
        // leaves validMetadata false.
        if (auto* format = dynamic_cast<CCString*>(metadata->objectForKey("format"))) {
            validMetadata = format->intValue() == 1;
        }
    }
    if (!validMetadata) {
        CCLog("Invalid config format for file: %s", filename);
        return;
    }

    auto* data = dynamic_cast<CCDictionary*>(dict->objectForKey("data"));
    // dynamic_cast gives null for a missing entry as well as for one of another type, so both end
    // here.
    if (!data) {
        CCLog("Expected 'data' dict, but not found. Config file: %s", filename);
        return;
    }

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(data, element)
    {
        // Existing keys win: when two files set the same key, the value loaded first stays and the
        // later one is logged and dropped.
        if (!m_pValueDict->objectForKey(element->getStrKey())) {
            m_pValueDict->setObject(element->getObject(), element->getStrKey());
        } else {
            CCLog("Key already present. Ignoring '%s'", element->getStrKey());
        }
    }

    // Comes after the merge, so that defaults the director reads from this table include the new
    // entries.
    CCDirector::sharedDirector()->setDefaultValues();
}

NS_CC_END
