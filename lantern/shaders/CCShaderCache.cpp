/*
 * Keeps GL programs in a dictionary by key and fills in the built-in ones on demand from a table
 * of shader texts and attribute lists. programForKey stores a program with a deferred build the
 * first time a built-in key is asked for, and CCGLProgram calls back into buildDefaultShader when
 * the GL program is first needed. A bit mask records which built-ins have not been stored yet, so
 * adding or loading a program must clear its bit as well as fill the dictionary.
 */
#include "shaders/CCShaderCache.h"

#include <cstring>

#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"

NS_CC_BEGIN

namespace {

CCShaderCache* s_pSharedShaderCache = nullptr;

struct DefaultShader
{
    // The two shader fields point to the text variables rather than to the text, so the text is
    // looked up when the program is built.
    const char* key;
    const GLchar* const* vert;
    const GLchar* const* frag;
    // Attribute locations bound before linking, in this order; -1 ends the list.
    int attributes[3];
};

// An entry's position is its type number: the argument of loadDefaultShader and the bit in
// m_uPendingDefaults. Reordering entries changes what those numbers select.
const DefaultShader kDefaultShaders[] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords}},
    {kCCShader_PositionTextureGray, &ccPositionTextureColor_vert, &ccPositionTextureGray_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords}},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords}},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, -1}},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_TexCoords, -1}},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_TexCoords, -1}},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords}},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag,
     {kCCVertexAttrib_Position, -1, -1}},
    {kCCShader_PositionLengthTexureColor, &ccPositionColorLengthTexture_vert,
     &ccPositionColorLengthTexture_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_TexCoords, kCCVertexAttrib_Color}},
    {kCCShader_ControlSwitch, &ccPositionTextureColor_vert, &ccExSwitchMask_frag,
     {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords}},
};

const int kDefaultShaderCount = static_cast<int>(sizeof(kDefaultShaders) / sizeof(kDefaultShaders[0]));

const char* attributeName(int location)
{
    switch (location) {
    case kCCVertexAttrib_Position: return kCCAttributeNamePosition;
    case kCCVertexAttrib_Color: return kCCAttributeNameColor;
    // Any location other than position and color gets the texture coordinate name, so a new
    // attribute needs its own case.
    default: return kCCAttributeNameTexCoord;
    }
}

/** The built-in type stored under the key, or -1. */
int defaultShaderType(const char* key)
{
    // strcmp needs a real string; both callers rule out a null key first.
    for (int type = 0; type < kDefaultShaderCount; ++type) {
        if (std::strcmp(key, kDefaultShaders[type].key) == 0) {
            return type;
        }
    }
    return -1;
}

// Has the signature deferBuild expects, so it serves both immediate and deferred builds.
void buildDefaultShader(CCGLProgram* program, int type)
{
    // The type can come straight from a caller of loadDefaultShader; a bad one is logged and the
    // program stays untouched.
    if (type < 0 || type >= kDefaultShaderCount) {
        CCLog("lantern: %s:%d, error shader type", "loadDefaultShader", __LINE__);
        return;
    }
    const DefaultShader& shader = kDefaultShaders[type];
    program->initWithVertexShaderByteArray(*shader.vert, *shader.frag);
    // Bindings must precede link() to take effect. The Position_uColor entry, {0, -1, -1}, binds
    // only a_position.
    for (int location : shader.attributes) {
        if (location >= 0) {
            program->addAttribute(attributeName(location), static_cast<GLuint>(location));
        }
    }
    program->link();
    program->updateUniforms();
    CHECK_GL_ERROR_DEBUG();
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!s_pSharedShaderCache) {
        s_pSharedShaderCache = new CCShaderCache();
        if (!s_pSharedShaderCache->init()) {
            // Resets the pointer to null, so a failed init returns null and the next call tries
            // again.
            CC_SAFE_DELETE(s_pSharedShaderCache);
        }
    }
    return s_pSharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache()
{
    // Gives up only this reference. The next sharedShaderCache call creates a new cache with all
    // built-ins pending.
    CC_SAFE_RELEASE(s_pSharedShaderCache);
    s_pSharedShaderCache = nullptr;
}

CCShaderCache::CCShaderCache()
    : m_uPendingDefaults(0)
{
}

CCShaderCache::~CCShaderCache() {}

bool CCShaderCache::init()
{
    m_pPrograms.adopt(this, new CCDictionary(), "CCShaderCache::init");
    // With ten table entries this is (1 << 10) - 1 = 1023, so bits 0 to 9 are set.
    m_uPendingDefaults = (1u << kDefaultShaderCount) - 1;
    return true;
}

// Stores a new program object for each type, even where one exists. Programs handed out earlier
// are not updated, unlike with buildDefaultShaders.
void CCShaderCache::loadDefaultShaders()
{
    for (int type = 0; type < kDefaultShaderCount; ++type) {
        storeDefaultShader(type, false);
    }
}

void CCShaderCache::buildDefaultShaders()
{
    for (int type = 0; type < kDefaultShaderCount; ++type)
    {
        // The lookup creates a built-in that nobody has asked for yet, and returns the existing
        // object otherwise.
        if (CCGLProgram* program = programForKey(kDefaultShaders[type].key))
        {
            program->getProgram();  // runs a deferred build
        }
    }
}

CCGLProgram* CCShaderCache::storeDefaultShader(int type, bool deferred)
{
    CCScopedRef<CCGLProgram> program(new CCGLProgram());
    if (deferred) {
        program->deferBuild(buildDefaultShader, type);
    } else {
        buildDefaultShader(program.get(), type);
    }
    m_pPrograms->setObject(program.get(), kDefaultShaders[type].key);
    // Type 3, for example, clears the bit with value 8.
    m_uPendingDefaults &= ~(1u << type);
    return program.get();  // the cache holds it
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type)
{
    buildDefaultShader(program, type);
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    auto* program = static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
    // Once no built-in is pending, an unknown key returns here without comparing the table's keys.
    if (program || !m_uPendingDefaults || !key) {
        return program;
    }
    const int type = defaultShaderType(key);
    if (type < 0 || !(m_uPendingDefaults & (1u << type))) {
        return nullptr;
    }
    // Deferred, so a lookup alone compiles nothing.
    return storeDefaultShader(type, true);
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key)
{
    m_pPrograms->setObject(program, key);
    // A custom program under a built-in key takes that built-in's place, so its pending bit goes
    // too.
    const int type = key ? defaultShaderType(key) : -1;
    if (type >= 0) {
        m_uPendingDefaults &= ~(1u << type);
    }
}

NS_CC_END
