/*
 * Holds the GLSL source strings of the built-in shaders as global pointers. The texts use
 * CC_MVPMatrix without declaring it, so they compile only behind the uniform header that the
 * program puts in front. A vertex text hands its results to a fragment text through varyings, and
 * GL matches these by name and type at link time, so a varying must be renamed in both halves at
 * once. Texts needed under several names are written once as macros, which are undefined again at
 * the end of the file.
 */
#include "shaders/ccShaders.h"

NS_CC_BEGIN

// Vertex shaders.

#define LANTERN_POSITION_TEXTURE_COLOR_VERT \
    "attribute vec4 a_position;\n" \
    "attribute vec2 a_texCoord;\n" \
    "attribute vec4 a_color;\n" \
    "\n" \
    "#ifdef GL_ES\n" \
    "varying lowp vec4 v_fragmentColor;\n" \
    "varying mediump vec2 v_texCoord;\n" \
    "#else\n" \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n" \
    "#endif\n" \
    "\n" \
    "void main()\n" \
    "{\n" \
    "    gl_Position = CC_MVPMatrix * a_position;\n" \
    "    v_fragmentColor = a_color;\n" \
    "    v_texCoord = a_texCoord;\n" \
    "}\n"

#define LANTERN_POSITION_TEXTURE_VERT \
    "attribute vec4 a_position;\n" \
    "attribute vec2 a_texCoord;\n" \
    "\n" \
    "#ifdef GL_ES\n" \
    "varying mediump vec2 v_texCoord;\n" \
    "#else\n" \
    "varying vec2 v_texCoord;\n" \
    "#endif\n" \
    "\n" \
    "void main()\n" \
    "{\n" \
    "    gl_Position = CC_MVPMatrix * a_position;\n" \
    "    v_texCoord = a_texCoord;\n" \
    "}\n"

#define LANTERN_VERTEX_COLOR_FRAG \
    "#ifdef GL_ES\n" \
    "precision lowp float;\n" \
    "#endif\n" \
    "\n" \
    "varying vec4 v_fragmentColor;\n" \
    "\n" \
    "void main()\n" \
    "{\n" \
    "    gl_FragColor = v_fragmentColor;\n" \
    "}\n"

const GLchar* ccPositionTextureColor_vert = LANTERN_POSITION_TEXTURE_COLOR_VERT;
// Same text as ccPositionTextureColor_vert: an alpha-only texture changes how the fragment half
// uses the sample, not what the vertex half passes on.
const GLchar* ccPositionTextureA8Color_vert = LANTERN_POSITION_TEXTURE_COLOR_VERT;
const GLchar* ccPositionTexture_vert = LANTERN_POSITION_TEXTURE_VERT;
// The uniform colour is applied in ccPositionTexture_uColor_frag, so this half needs no colour
// input and can share the plain texture text.
const GLchar* ccPositionTexture_uColor_vert = LANTERN_POSITION_TEXTURE_VERT;

// On GL ES the colour varying is lowp, whose guaranteed range of -2 to 2 is enough for components
// from 0 to 1.
const GLchar* ccPositionColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

// Copies u_color into v_fragmentColor, which lets the fragment half be the same text as for
// per-vertex colours. GL sets uniforms to 0 at link, so u_pointSize must be set before points are
// drawn.
const GLchar* ccPosition_uColor_vert =
    "attribute vec4 a_position;\n"
    "uniform vec4 u_color;\n"
    "uniform float u_pointSize;\n"
    "\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    gl_PointSize = u_pointSize;\n"
    "    v_fragmentColor = u_color;\n"
    "}\n";

// Multiplies the colour by its alpha before interpolation: (1.0, 0.5, 0.0, 0.5) leaves as (0.5,
// 0.25, 0.0, 0.5). The varyings are spelled v_color and v_texcoord here, so among these texts this
// half links only with ccPositionColorLengthTexture_frag.
const GLchar* ccPositionColorLengthTexture_vert =
    "#ifdef GL_ES\n"
    "attribute mediump vec4 a_position;\n"
    "attribute mediump vec2 a_texCoord;\n"
    "attribute mediump vec4 a_color;\n"
    "\n"
    "varying mediump vec4 v_color;\n"
    "varying mediump vec2 v_texcoord;\n"
    "#else\n"
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texcoord;\n"
    "#endif\n"
    "\n"
    "void main()\n"
    "{\n"
    "    v_color = vec4(a_color.rgb * a_color.a, a_color.a);\n"
    "    v_texcoord = a_texCoord;\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "}\n";

// Fragment shaders.

const GLchar* ccPositionColor_frag = LANTERN_VERTEX_COLOR_FRAG;
const GLchar* ccPosition_uColor_frag = LANTERN_VERTEX_COLOR_FRAG;

const GLchar* ccPositionTextureColor_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
    "}\n";

// The weights add up to 1.0, so white stays white and pure red becomes a gray of 0.299; alpha is
// taken unchanged from the texture. The sampler is called u_texture, not CC_Texture0, and reads
// unit 0 unless it is set otherwise.
const GLchar* ccPositionTextureGray_frag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(u_texture, v_texCoord);\n"
    "    float g = c.r * 0.299 + c.g * 0.587 + c.b * 0.114;\n"
    "    gl_FragColor = vec4(g, g, g, c.a);\n"
    "}\n";

// Tests the texture's own alpha before the vertex colour is applied, so fading a node does not
// change which texels are cut. The limit itself is cut too: with CC_alpha_value 0.5, an alpha of
// 0.5 is discarded and 0.6 is kept. Discarded fragments also leave depth and stencil untouched.
const GLchar* ccPositionTextureColorAlphaTest_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float CC_alpha_value;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    vec4 texColor = texture2D(CC_Texture0, v_texCoord);\n"
    "    if (texColor.a <= CC_alpha_value)\n"
    "        discard;\n"
    "    gl_FragColor = texColor * v_fragmentColor;\n"
    "}\n";

const GLchar* ccPositionTexture_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord);\n"
    "}\n";

const GLchar* ccPositionTexture_uColor_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "uniform vec4 u_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;\n"
    "}\n";

// An alpha-only texture samples as black with an alpha, so multiplying whole colours would turn
// everything black. RGB therefore comes from the vertex colour, and only the alphas are
// multiplied: 0.5 and 0.5 give 0.25.
const GLchar* ccPositionTextureA8Color_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(v_fragmentColor.rgb,\n"
    "                        v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);\n"
    "}\n";

// Draws a disc out of texture coordinates, without a texture. A length of 1.0 gives step(0.0, 0.0)
// = 1 and is still drawn; 1.2 gives step(0.0, -0.2) = 0 and outputs all zeros. GL ES fragment
// shaders have no default float precision, so the varyings state theirs.
const GLchar* ccPositionColorLengthTexture_frag =
    "#ifdef GL_ES\n"
    "varying mediump vec4 v_color;\n"
    "varying mediump vec2 v_texcoord;\n"
    "#else\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texcoord;\n"
    "#endif\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));\n"
    "}\n";

// Both samplers use the same coordinates, so image and mask must line up in texture space, and
// they need different texture units. The mask scales only alpha, not RGB, so it shows fully only
// with a blend function that multiplies by source alpha.
const GLchar* ccExSwitchMask_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "#endif\n"
    "\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_mask;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    vec4 texColor = texture2D(u_texture, v_texCoord);\n"
    "    vec4 maskColor = texture2D(u_mask, v_texCoord);\n"
    "    gl_FragColor = v_fragmentColor * vec4(texColor.r, texColor.g, texColor.b, maskColor.a * texColor.a);\n"
    "}\n";

#undef LANTERN_POSITION_TEXTURE_COLOR_VERT
#undef LANTERN_POSITION_TEXTURE_VERT
#undef LANTERN_VERTEX_COLOR_FRAG

NS_CC_END
