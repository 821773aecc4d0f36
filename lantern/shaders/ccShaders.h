/*
 * Declares the shader source strings defined in ccShaders.cpp, so that code building programs can
 * pick a _vert and a _frag text whose varyings agree.
 */
#ifndef LANTERN_SHADERS_CCSHADERS_H
#define LANTERN_SHADERS_CCSHADERS_H

#include "platform/CCGL.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Texts of the built-in shaders; each is compiled behind the program's uniform header.
extern const GLchar* ccPosition_uColor_frag;
extern const GLchar* ccPosition_uColor_vert;

extern const GLchar* ccPositionColor_frag;
extern const GLchar* ccPositionColor_vert;

extern const GLchar* ccPositionTexture_frag;
extern const GLchar* ccPositionTexture_vert;

extern const GLchar* ccPositionTextureA8Color_frag;
extern const GLchar* ccPositionTextureA8Color_vert;

extern const GLchar* ccPositionTextureColor_frag;
extern const GLchar* ccPositionTextureColor_vert;

// Declared without a vertex partner; its varyings match those of ccPositionTextureColor_vert.
extern const GLchar* ccPositionTextureGray_frag;

extern const GLchar* ccPositionTextureColorAlphaTest_frag;

extern const GLchar* ccPositionTexture_uColor_frag;
extern const GLchar* ccPositionTexture_uColor_vert;

// Must be used with the vertex text below, the only one that writes v_color and v_texcoord.
extern const GLchar* ccPositionColorLengthTexture_frag;
extern const GLchar* ccPositionColorLengthTexture_vert;

extern const GLchar* ccExSwitchMask_frag;

NS_CC_END

#endif
