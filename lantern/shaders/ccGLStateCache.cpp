/*
 * Shadows part of the GL state (current program, bound textures, active unit, blend function, VAO
 * and attribute arrays) and skips calls that would change nothing. This holds only while such
 * changes go through these functions; after GL state is lost or changed elsewhere,
 * ccGLInvalidateStateCache must run before the cached values are relied on again.
 */
#include "shaders/ccGLStateCache.h"

#include "math/gl_matrix.h"

NS_CC_BEGIN

namespace {

// Means "unknown". Zero would not do, because it is a real value for GL: no program or no texture
// bound.
const GLuint kNone = 0xFFFFFFFF;

GLuint s_uCurrentShaderProgram = kNone;
GLuint s_uCurrentProjectionMatrix = kNone;
GLuint s_uCurrentBoundTexture[kCCMaxActiveTexture] = {
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
};
GLuint s_uActiveTextureUnit = kNone;
GLenum s_eBlendingSource = kNone;
GLenum s_eBlendingDest = kNone;
bool s_bVertexAttribPosition = false;
bool s_bVertexAttribColor = false;
bool s_bVertexAttribTexCoords = false;
int s_eGLServerState = 0;
GLuint s_uVAO = 0;

void setActiveUnit(GLuint unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    s_uActiveTextureUnit = unit;
}

void applyBlend(GLenum sfactor, GLenum dfactor)
{
    // These factors give source * 1 + destination * 0, the plain source colour, so blending can be
    // off.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

// The flag is passed by reference, so it changes together with the GL array it describes.
void setAttribArray(GLuint index, bool enable, bool& cached)
{
    if (enable == cached) {
        return;
    }
    if (enable) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
    cached = enable;
}

}  // namespace

void ccGLInvalidateStateCache()
{
    kmGLFreeAll();
    s_uCurrentProjectionMatrix = kNone;
    // The attribute flags and the VAO return to the defaults of a new GL context, not to
    // "unknown", so the next call assumes arrays are disabled.
    s_bVertexAttribPosition = false;
    s_bVertexAttribColor = false;
    s_bVertexAttribTexCoords = false;
    s_uCurrentShaderProgram = kNone;
    for (GLuint& name : s_uCurrentBoundTexture) {
        name = kNone;
    }
    s_uActiveTextureUnit = kNone;
    s_eBlendingSource = kNone;
    s_eBlendingDest = kNone;
    s_eGLServerState = 0;
    s_uVAO = 0;
}

void ccGLUseProgram(GLuint program)
{
    if (program != s_uCurrentShaderProgram) {
        s_uCurrentShaderProgram = program;
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program)
{
    // GL may give the deleted name to a new program; a stale entry would make ccGLUseProgram skip
    // activating it.
    if (program == s_uCurrentShaderProgram) {
        s_uCurrentShaderProgram = kNone;
    }
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    if (sfactor != s_eBlendingSource || dfactor != s_eBlendingDest) {
        s_eBlendingSource = sfactor;
        s_eBlendingDest = dfactor;
        applyBlend(sfactor, dfactor);
    }
}

void ccGLBindTexture2D(GLuint textureId)
{
    ccGLBindTexture2DN(0, textureId);
}

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    CCAssertOrReturn(textureUnit < kCCMaxActiveTexture, "textureUnit is too big");
    // When the texture is already bound, the active unit is left as it was. Code that needs this
    // unit active must call ccGLActiveTexture.
    if (s_uCurrentBoundTexture[textureUnit] != textureId) {
        s_uCurrentBoundTexture[textureUnit] = textureId;
        // glBindTexture acts on the active unit, so the unit is selected first.
        setActiveUnit(textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void ccGLDeleteTexture(GLuint textureId)
{
    ccGLDeleteTextureN(0, textureId);
}

void ccGLDeleteTextureN(GLuint /*textureUnit*/, GLuint textureId)
{
    // GL unbinds a deleted texture from every unit and may hand its name out again.
    for (GLuint& name : s_uCurrentBoundTexture) {
        if (name == textureId) {
            name = kNone;
        }
    }
    glDeleteTextures(1, &textureId);
}

void ccGLActiveTexture(GLuint textureUnit)
{
    CCAssertOrReturn(textureUnit < kCCMaxActiveTexture, "textureUnit is too big");
    if (s_uActiveTextureUnit != textureUnit) {
        setActiveUnit(textureUnit);
    }
}

void ccGLBindVAO(GLuint vaoId)
{
    if (s_uVAO != vaoId) {
        s_uVAO = vaoId;
        glBindVertexArrayOES(vaoId);
    }
}

void ccGLEnableVertexAttribs(unsigned int flags)
{
    // Enabled arrays are part of the bound VAO, and the three flags describe VAO 0, so it must be
    // bound before they are compared.
    ccGLBindVAO(0);
    // With all three arrays enabled, asking for position and texture coordinates makes one GL
    // call, disabling index 1.
    setAttribArray(0, (flags & kCCVertexAttribFlag_Position) != 0, s_bVertexAttribPosition);
    setAttribArray(1, (flags & kCCVertexAttribFlag_Color) != 0, s_bVertexAttribColor);
    setAttribArray(2, (flags & kCCVertexAttribFlag_TexCoords) != 0, s_bVertexAttribTexCoords);
}

void ccGLEnable(ccGLServerState /*flags*/)
{
}

void ccSetProjectionMatrixDirty()
{
    s_uCurrentProjectionMatrix = kNone;
}

NS_CC_END
