/*
 * Declares the GLSL sources by name, so that filters can pick a vertex and a fragment text while
 * the strings themselves are defined once.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_SHADERS_CCFILTERSHADERS_H
#define LANTERN_EXTENSIONS_FILTERS_SHADERS_CCFILTERSHADERS_H

#include "platform/CCGL.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

// Texts of the filter shaders; each is compiled behind the program's uniform header.
extern const GLchar* ccFilterShader_brightness_frag;
extern const GLchar* ccFilterShader_contrast_frag;
extern const GLchar* ccFilterShader_exposure_frag;
extern const GLchar* ccFilterShader_gamma_frag;
extern const GLchar* ccFilterShader_hue_frag;
extern const GLchar* ccFilterShader_saturation_frag;
extern const GLchar* ccFilterShader_rgb_frag;
extern const GLchar* ccFilterShader_haze_frag;
extern const GLchar* ccFilterShader_gray_frag;

// Either of these two goes with ccFilterShader_blur_frag, which reads the coordinate array they
// fill.
extern const GLchar* ccFilterShader_hblur_vert;
extern const GLchar* ccFilterShader_vblur_vert;
extern const GLchar* ccFilterShader_blur_frag;
extern const GLchar* ccFilterShader_gaussian_hblur_frag;
extern const GLchar* ccFilterShader_gaussian_vblur_frag;
extern const GLchar* ccFilterShader_zoom_blur_frag;
// Pairs with the motion blur fragment text below, which needs its eight step varyings.
extern const GLchar* ccFilterShader_motion_blur_vert;
extern const GLchar* ccFilterShader_motion_blur_frag;
// Pairs with the sharpen fragment text, which takes its neighbours and weights from here.
extern const GLchar* ccFilterShader_sharpen_vert;
extern const GLchar* ccFilterShader_sharpen_frag;
extern const GLchar* ccFilterShader_drop_shadow_frag;

NS_CC_EXT_END

#endif
