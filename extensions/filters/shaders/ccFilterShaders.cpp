/*
 * Holds the GLSL sources of the image filters as string constants that a filter compiles into its
 * program. Data runs from vertex attributes through the varyings to texel reads of CC_Texture0,
 * then to a weighted sum or a per-texel formula in gl_FragColor. Texts that must link together
 * share their varying names, some through a common macro, so a rename on one side breaks the link.
 * The vertex texts read CC_MVPMatrix without declaring it and compile only behind a header that
 * does. The grey and Gaussian texts multiply by v_fragmentColor; the others ignore the vertex
 * colour.
 */
#include "extensions/filters/shaders/ccFilterShaders.h"

NS_CC_EXT_BEGIN

// The fragment header shared by the filters that read one texel at v_texCoord.
#define LANTERN_FILTER_TEXEL_HEAD \
    "#ifdef GL_ES\n" \
    "precision mediump float;\n" \
    "#endif\n" \
    "varying vec2 v_texCoord;\n" \
    "uniform sampler2D CC_Texture0;\n"

const GLchar* ccFilterShader_brightness_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "uniform float u_brightness;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    gl_FragColor = vec4(c.rgb + vec3(u_brightness), c.a);\n"
    "}\n";

// Scales each channel's distance from mid grey, so 0.5 is the fixed point: 1.0 changes nothing and
// 0.0 gives flat grey. With u_contrast at 2.0, a channel of 0.6 becomes 0.1 * 2.0 + 0.5 = 0.7,
// while 0.8 becomes 1.1 and is clamped when written to an ordinary framebuffer.
const GLchar* ccFilterShader_contrast_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "uniform float u_contrast;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    gl_FragColor = vec4((c.rgb - vec3(0.5)) * u_contrast + vec3(0.5), c.a);\n"
    "}\n";

// The uniform counts in stops: 0.0 leaves the colour alone, 1.0 doubles it and -1.0 halves it, so
// 0.3 at one stop becomes 0.6. Under OpenGL ES the default precision is highp for the power and
// the product, and the coordinate is brought down to mediump by its own qualifier.
const GLchar* ccFilterShader_exposure_frag =
    "#ifdef GL_ES\n"
    "precision highp float;\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float u_exposure;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    gl_FragColor = vec4(c.rgb * pow(2.0, u_exposure), c.a);\n"
    "}\n";

// Raises each channel to u_gamma, so values above 1.0 darken the midtones and values below lighten
// them: 0.5 becomes 0.25 at 2.0, and 0.25 becomes 0.5 at 0.5. Black and white stay put. The
// uniform must be above zero, as GLSL leaves pow undefined for a zero base with an exponent of
// zero or less.
const GLchar* ccFilterShader_gamma_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "uniform float u_gamma;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    gl_FragColor = vec4(pow(c.rgb, vec3(u_gamma)), c.a);\n"
    "}\n";

// Converts to YIQ, turns the (i, q) vector by u_hueAdjust radians and converts back, keeping
// luminance and chroma. The zero fourth component of each constant keeps alpha out of the dot
// products. Pure red gives y 0.299, i 0.596, q 0.211; turned by pi, i and q change sign and the
// result is about (-0.40, 0.60, 0.60), shown as cyan once the red is clamped. Greys have almost no
// chroma, so turning them changes next to nothing.
const GLchar* ccFilterShader_hue_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "uniform float u_hueAdjust;\n"
    "const vec4 kRGBToYPrime = vec4(0.299, 0.587, 0.114, 0.0);\n"
    "const vec4 kRGBToI = vec4(0.595716, -0.274453, -0.321263, 0.0);\n"
    "const vec4 kRGBToQ = vec4(0.211456, -0.522591, 0.31135, 0.0);\n"
    "const vec4 kYIQToR = vec4(1.0, 0.9563, 0.6210, 0.0);\n"
    "const vec4 kYIQToG = vec4(1.0, -0.2721, -0.6474, 0.0);\n"
    "const vec4 kYIQToB = vec4(1.0, -1.1070, 1.7046, 0.0);\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float y = dot(c, kRGBToYPrime);\n"
    "    float i = dot(c, kRGBToI);\n"
    "    float q = dot(c, kRGBToQ);\n"
    "    float hue = atan(q, i) - u_hueAdjust;\n"
    "    float chroma = sqrt(i * i + q * q);\n"
    "    vec4 yiq = vec4(y, chroma * cos(hue), chroma * sin(hue), 0.0);\n"
    "    gl_FragColor = vec4(dot(yiq, kYIQToR), dot(yiq, kYIQToG), dot(yiq, kYIQToB), c.a);\n"
    "}\n";

// Blends between the texel's luminance and its colour: 0.0 gives grey, 1.0 the original, and more
// than 1.0 pushes away from grey. Red (1, 0, 0) at 0.5 has luminance 0.2125 and becomes about
// (0.606, 0.106, 0.106). The weights sum to 1, so greys never shift. The coordinate stays highp
// because lowp is too coarse to address texels; u_saturation takes the lowp default, which OpenGL
// ES guarantees only between -2 and 2.
const GLchar* ccFilterShader_saturation_frag =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "varying highp vec2 v_texCoord;\n"
    "#else\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float u_saturation;\n"
    "const vec3 kLuminanceWeighting = vec3(0.2125, 0.7154, 0.0721);\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float luminance = dot(c.rgb, kLuminanceWeighting);\n"
    "    gl_FragColor = vec4(mix(vec3(luminance), c.rgb, u_saturation), c.a);\n"
    "}\n";

// Each channel has its own factor, 1.0 being neutral: (0.4, 0.5, 0.6) with factors 1.5, 1.0 and
// 0.0 becomes (0.6, 0.5, 0.0). All three uniforms have to be set, since one never uploaded reads
// as zero after linking and blacks out its channel.
const GLchar* ccFilterShader_rgb_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "uniform float u_redAdj;\n"
    "uniform float u_greenAdj;\n"
    "uniform float u_blueAdj;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    gl_FragColor = vec4(c.r * u_redAdj, c.g * u_greenAdj, c.b * u_blueAdj, c.a);\n"
    "}\n";

const GLchar* ccFilterShader_haze_frag =
    "#ifdef GL_ES\n"
    "precision highp float;\n"
    "uniform lowp float u_hazeDistance;\n"
    "#else\n"
    "uniform float u_hazeDistance;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float u_slope;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float d = v_texCoord.y * u_slope + u_hazeDistance;\n"
    "    gl_FragColor = (c - d * vec4(1.0)) / (1.0 - d);\n"
    "}\n";

// The dot product takes all four components, so u_grayParam.w adds a share of the texel's alpha to
// the grey; zero there leaves a plain weighted sum of red, green and blue. The vertex colour
// multiplies the result, so tint and opacity carried by the vertices still apply.
const GLchar* ccFilterShader_gray_frag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform vec4 u_grayParam;\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float g = dot(c, u_grayParam);\n"
    "    gl_FragColor = vec4(g, g, g, c.a) * v_fragmentColor;\n"
    "}\n";

// Fourteen coordinates along one axis, at -r, -6r/7, ..., -r/7 and +r/7, ..., +r.
#define LANTERN_FILTER_BLUR_VERT(axis) \
    "attribute vec4 a_position;\n" \
    "attribute vec2 a_texCoord;\n" \
    "attribute vec4 a_color;\n" \
    "uniform float u_radius;\n" \
    "#ifdef GL_ES\n" \
    "varying lowp vec4 v_fragmentColor;\n" \
    "varying mediump vec2 v_texCoord;\n" \
    "#else\n" \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n" \
    "#endif\n" \
    "varying vec2 v_blurTexCoords[14];\n" \
    "void main()\n" \
    "{\n" \
    "    gl_Position = CC_MVPMatrix * a_position;\n" \
    "    v_fragmentColor = a_color;\n" \
    "    v_texCoord = a_texCoord;\n" \
    "    for (int i = 0; i < 7; ++i) {\n" \
    "        vec2 offset = " axis " * (u_radius / 7.0 * float(7 - i));\n" \
    "        v_blurTexCoords[i] = a_texCoord - offset;\n" \
    "        v_blurTexCoords[13 - i] = a_texCoord + offset;\n" \
    "    }\n" \
    "}\n"

// To be linked with ccFilterShader_blur_frag, whose weights rely on the index order: 0 to 6 run
// from far to near on the minus side, 7 to 13 from near to far on the plus side. u_radius is in
// texture coordinates, not pixels: 0.07 puts the samples 0.01 apart, which is 5.12 texels on a
// texture 512 wide.
const GLchar* ccFilterShader_hblur_vert = LANTERN_FILTER_BLUR_VERT("vec2(1.0, 0.0)");
// The same offsets along y. Blurring one axis and then the other takes 15 + 15 reads per pixel,
// where a square kernel of that size would take 225.
const GLchar* ccFilterShader_vblur_vert = LANTERN_FILTER_BLUR_VERT("vec2(0.0, 1.0)");

// Serves both axes, as the direction lies wholly in the vertex text. Weights k and 13 - k are
// equal, and all fifteen sum to 1, so flat areas keep their brightness; a change to one weight has
// to be balanced in the others. Alpha is blurred with the colour, which softens the edges of the
// shape too.
const GLchar* ccFilterShader_blur_frag =
    LANTERN_FILTER_TEXEL_HEAD
    "varying vec2 v_blurTexCoords[14];\n"
    "void main()\n"
    "{\n"
    "    vec4 sum = texture2D(CC_Texture0, v_texCoord) * 0.159576912161;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[0]) * 0.0044299121055113265;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[1]) * 0.00895781211794;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[2]) * 0.0215963866053;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[3]) * 0.0443683338718;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[4]) * 0.0776744219933;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[5]) * 0.115876621105;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[6]) * 0.147308056121;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[7]) * 0.147308056121;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[8]) * 0.115876621105;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[9]) * 0.0776744219933;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[10]) * 0.0443683338718;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[11]) * 0.0215963866053;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[12]) * 0.00895781211794;\n"
    "    sum += texture2D(CC_Texture0, v_blurTexCoords[13]) * 0.0044299121055113265;\n"
    "    gl_FragColor = sum;\n"
    "}\n";

// Nine taps at k * u_radius / u_resolution along one axis; the weights sum to 0.98.
#define LANTERN_FILTER_GAUSSIAN_FRAG(axis) \
    "#ifdef GL_ES\n" \
    "precision mediump float;\n" \
    "varying lowp vec4 v_fragmentColor;\n" \
    "#else\n" \
    "varying vec4 v_fragmentColor;\n" \
    "#endif\n" \
    "varying vec2 v_texCoord;\n" \
    "uniform sampler2D CC_Texture0;\n" \
    "uniform float u_resolution;\n" \
    "uniform float u_radius;\n" \
    "void main()\n" \
    "{\n" \
    "    vec2 b = " axis " * (u_radius / u_resolution);\n" \
    "    vec4 sum = texture2D(CC_Texture0, v_texCoord) * 0.16;\n" \
    "    sum += (texture2D(CC_Texture0, v_texCoord - b) + texture2D(CC_Texture0, v_texCoord + b)) * 0.15;\n" \
    "    sum += (texture2D(CC_Texture0, v_texCoord - 2.0 * b) + texture2D(CC_Texture0, v_texCoord + 2.0 * b)) * 0.12;\n" \
    "    sum += (texture2D(CC_Texture0, v_texCoord - 3.0 * b) + texture2D(CC_Texture0, v_texCoord + 3.0 * b)) * 0.09;\n" \
    "    sum += (texture2D(CC_Texture0, v_texCoord - 4.0 * b) + texture2D(CC_Texture0, v_texCoord + 4.0 * b)) * 0.05;\n" \
    "    gl_FragColor = v_fragmentColor * sum;\n" \
    "}\n"

// With u_resolution as the texture's width, u_radius is the gap between taps in texels: 2 over 512
// reaches 8 texels to each side. A zero resolution would divide by zero. The vertex colour is
// multiplied in on every pass, so with two passes a tint belongs in one of them only, or it counts
// twice.
const GLchar* ccFilterShader_gaussian_hblur_frag = LANTERN_FILTER_GAUSSIAN_FRAG("vec2(1.0, 0.0)");
// The vertical twin. u_resolution is a single number, so here it has to be the height for the gap
// to come out in texels.
const GLchar* ccFilterShader_gaussian_vblur_frag = LANTERN_FILTER_GAUSSIAN_FRAG("vec2(0.0, 1.0)");

// Samples along the line through u_blurCenter, with a step that grows with the distance from it,
// so the centre stays sharp. For a centre of (0.5, 0.5), size 1.0 and a texel at (0.9, 0.5), the
// step is -0.004 in x and the outermost taps lie 0.016 away. The weights sum to 1.
const GLchar* ccFilterShader_zoom_blur_frag =
    "#ifdef GL_ES\n"
    "precision highp float;\n"
    "#define LOWP lowp\n"
    "#else\n"
    "#define LOWP\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform vec2 u_blurCenter;\n"
    "uniform float u_blurSize;\n"
    "void main()\n"
    "{\n"
    "    vec2 o = (1.0 / 100.0) * (u_blurCenter - v_texCoord) * u_blurSize;\n"
    "    LOWP vec4 sum = texture2D(CC_Texture0, v_texCoord) * 0.18;\n"
    "    sum += (texture2D(CC_Texture0, v_texCoord + o) + texture2D(CC_Texture0, v_texCoord - o)) * 0.15;\n"
    "    sum += (texture2D(CC_Texture0, v_texCoord + 2.0 * o) + texture2D(CC_Texture0, v_texCoord - 2.0 * o)) * 0.12;\n"
    "    sum += (texture2D(CC_Texture0, v_texCoord + 3.0 * o) + texture2D(CC_Texture0, v_texCoord - 3.0 * o)) * 0.09;\n"
    "    sum += (texture2D(CC_Texture0, v_texCoord + 4.0 * o) + texture2D(CC_Texture0, v_texCoord - 4.0 * o)) * 0.05;\n"
    "    gl_FragColor = sum;\n"
    "}\n";

// The centre and the four steps back and forward along the motion.
#define LANTERN_FILTER_MOTION_VARYINGS \
    "varying vec2 v_texCoord;\n" \
    "varying vec2 v_oneStepBackTextureCoordinate;\n" \
    "varying vec2 v_twoStepsBackTextureCoordinate;\n" \
    "varying vec2 v_threeStepsBackTextureCoordinate;\n" \
    "varying vec2 v_fourStepsBackTextureCoordinate;\n" \
    "varying vec2 v_oneStepForwardTextureCoordinate;\n" \
    "varying vec2 v_twoStepsForwardTextureCoordinate;\n" \
    "varying vec2 v_threeStepsForwardTextureCoordinate;\n" \
    "varying vec2 v_fourStepsForwardTextureCoordinate;\n"

// Works out the nine sample coordinates per vertex; they are linear in a_texCoord, so
// interpolation gives the right value at every pixel. The step holds both direction and spacing in
// texture coordinates: (0.002, 0.0) reaches 0.008 to either side.
const GLchar* ccFilterShader_motion_blur_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform vec2 u_directionalTexelStep;\n"
    LANTERN_FILTER_MOTION_VARYINGS
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "    v_oneStepBackTextureCoordinate = a_texCoord - u_directionalTexelStep;\n"
    "    v_twoStepsBackTextureCoordinate = a_texCoord - 2.0 * u_directionalTexelStep;\n"
    "    v_threeStepsBackTextureCoordinate = a_texCoord - 3.0 * u_directionalTexelStep;\n"
    "    v_fourStepsBackTextureCoordinate = a_texCoord - 4.0 * u_directionalTexelStep;\n"
    "    v_oneStepForwardTextureCoordinate = a_texCoord + u_directionalTexelStep;\n"
    "    v_twoStepsForwardTextureCoordinate = a_texCoord + 2.0 * u_directionalTexelStep;\n"
    "    v_threeStepsForwardTextureCoordinate = a_texCoord + 3.0 * u_directionalTexelStep;\n"
    "    v_fourStepsForwardTextureCoordinate = a_texCoord + 4.0 * u_directionalTexelStep;\n"
    "}\n";

// The precision statement has to come before the shared varyings, as OpenGL ES gives fragment
// floats no default precision. LOWP is defined empty on the desktop so that one body serves both.
// The weights, 0.18 + 2 * (0.15 + 0.12 + 0.09 + 0.05), sum to 1 and keep the brightness.
const GLchar* ccFilterShader_motion_blur_frag =
    "#ifdef GL_ES\n"
    "precision highp float;\n"
    "#define LOWP lowp\n"
    "#else\n"
    "#define LOWP\n"
    "#endif\n"
    "uniform sampler2D CC_Texture0;\n"
    LANTERN_FILTER_MOTION_VARYINGS
    "void main()\n"
    "{\n"
    "    LOWP vec4 sum = texture2D(CC_Texture0, v_texCoord) * 0.18;\n"
    "    sum += texture2D(CC_Texture0, v_oneStepBackTextureCoordinate) * 0.15;\n"
    "    sum += texture2D(CC_Texture0, v_twoStepsBackTextureCoordinate) * 0.12;\n"
    "    sum += texture2D(CC_Texture0, v_threeStepsBackTextureCoordinate) * 0.09;\n"
    "    sum += texture2D(CC_Texture0, v_fourStepsBackTextureCoordinate) * 0.05;\n"
    "    sum += texture2D(CC_Texture0, v_oneStepForwardTextureCoordinate) * 0.15;\n"
    "    sum += texture2D(CC_Texture0, v_twoStepsForwardTextureCoordinate) * 0.12;\n"
    "    sum += texture2D(CC_Texture0, v_threeStepsForwardTextureCoordinate) * 0.09;\n"
    "    sum += texture2D(CC_Texture0, v_fourStepsForwardTextureCoordinate) * 0.05;\n"
    "    gl_FragColor = sum;\n"
    "}\n";

// The centre, its four neighbours and the weights of both.
#define LANTERN_FILTER_SHARPEN_VARYINGS \
    "varying vec2 v_texCoord;\n" \
    "varying vec2 v_leftTexCoord;\n" \
    "varying vec2 v_rightTexCoord;\n" \
    "varying vec2 v_topTexCoord;\n" \
    "varying vec2 v_bottomTexCoord;\n" \
    "varying float v_centerMultiplier;\n" \
    "varying float v_edgeMultiplier;\n"

// The width and height factors are steps in texture coordinates, so 1.0 / 256 reaches the next
// texel on a side of 256. The multipliers are the same at each vertex and reach the fragments
// unchanged. Centre minus four edges is always 1 + 4s - 4s = 1, which leaves flat areas as they
// were.
const GLchar* ccFilterShader_sharpen_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform float u_widthFactor;\n"
    "uniform float u_heightFactor;\n"
    "uniform float u_sharpness;\n"
    LANTERN_FILTER_SHARPEN_VARYINGS
    "void main()\n"
    "{\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    vec2 widthStep = vec2(u_widthFactor, 0.0);\n"
    "    vec2 heightStep = vec2(0.0, u_heightFactor);\n"
    "    v_texCoord = a_texCoord;\n"
    "    v_leftTexCoord = a_texCoord - widthStep;\n"
    "    v_rightTexCoord = a_texCoord + widthStep;\n"
    "    v_topTexCoord = a_texCoord + heightStep;\n"
    "    v_bottomTexCoord = a_texCoord - heightStep;\n"
    "    v_centerMultiplier = 1.0 + 4.0 * u_sharpness;\n"
    "    v_edgeMultiplier = u_sharpness;\n"
    "}\n";

const GLchar* ccFilterShader_sharpen_frag =
    "uniform sampler2D CC_Texture0;\n"
    LANTERN_FILTER_SHARPEN_VARYINGS
    "void main()\n"
    "{\n"
    "    vec3 centre = texture2D(CC_Texture0, v_texCoord).rgb;\n"
    "    vec3 left = texture2D(CC_Texture0, v_leftTexCoord).rgb;\n"
    "    vec3 right = texture2D(CC_Texture0, v_rightTexCoord).rgb;\n"
    "    vec3 top = texture2D(CC_Texture0, v_topTexCoord).rgb;\n"
    "    vec4 bottom = texture2D(CC_Texture0, v_bottomTexCoord);\n"
    "    vec3 rgb = centre * v_centerMultiplier - v_edgeMultiplier * (left + right + top + bottom.rgb);\n"
    "    gl_FragColor = vec4(rgb, bottom.a);\n"
    "}\n";

// A sepia vignette around the centre of a fixed 480 x 320 resolution, in framebuffer pixels,
// whatever the size of the target; it draws no shadow. The grey weight 0.144 is kept as is.
const GLchar* ccFilterShader_drop_shadow_frag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform vec2 u_resolution;\n"
    "const float RADIUS = 0.75;\n"
    "const float SOFTNESS = 0.45;\n"
    "const vec3 SEPIA = vec3(1.2, 1.0, 0.8);\n"
    "void main()\n"
    "{\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    vec2 p = gl_FragCoord.xy / u_resolution - vec2(0.5);\n"
    "    p.x *= u_resolution.x / u_resolution.y;\n"
    "    float t = clamp((length(p) - RADIUS) / ((RADIUS - SOFTNESS) - RADIUS), 0.0, 1.0);\n"
    "    float vignette = t * t * (3.0 - 2.0 * t);\n"
    "    vec3 colour = mix(c.rgb, c.rgb * vignette, 0.5);\n"
    "    float grey = dot(colour, vec3(0.299, 0.587, 0.144));\n"
    "    vec3 sepia = vec3(grey) * SEPIA;\n"
    "    gl_FragColor = vec4(mix(colour, sepia, 0.75), 1.0);\n"
    "}\n";

NS_CC_EXT_END
