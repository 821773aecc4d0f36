#ifndef LANTERN_SHADERS_CCSHADERCACHE_H
#define LANTERN_SHADERS_CCSHADERCACHE_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCGLProgram;

// Keys of the built-in programs.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureGray "ShaderPositionTextureGray"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"
#define kCCShader_ControlSwitch "Shader_ControlSwitch"

/** The process-wide table of GL programs by key, holding the built-in programs from its
 *  first use. A built-in program is made when it is first asked for and compiled and linked
 *  when it is first used (its GL name, use, a uniform; loadDefaultShaders builds them all at
 *  once), so that a start pays only for the programs it draws with. */
class CCShaderCache : public CCObject
{
public:
    CCShaderCache();
    virtual ~CCShaderCache();

    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    bool init();
    void loadDefaultShaders();
    /** Builds every built-in program that is not built yet, keeping the program objects
     *  already handed out: the engine can then draw while memory is short. */
    void buildDefaultShaders();
    /** The program under the key, or null. */
    CCGLProgram* programForKey(const char* key);
    /** Stores the program (retained), replacing one under the same key. */
    void addProgram(CCGLProgram* program, const char* key);
    /** Initialises, links and sets up a constructed program as built-in type 0 to 9. */
    void loadDefaultShader(CCGLProgram* program, int type);

private:
    /** Stores a built-in program of the type under its key, built now or on first use. */
    CCGLProgram* storeDefaultShader(int type, bool deferred);

    CCOwned<CCDictionary> m_pPrograms{this};
    // Bit n: built-in type n is not compiled yet and no program was stored under its key.
    unsigned m_uPendingDefaults;
};

NS_CC_END

#endif
