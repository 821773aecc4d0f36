// The font rasteriser and the font matcher, opened on the first TrueType or system-font text.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes calls on to two separate libraries, which together cover the way from a font name to
// glyph bitmaps. A Fontconfig pattern is filled in, substituted and matched, and the match can
// supply the file path and face index that FT_New_Face needs; FreeType then loads, strokes and
// renders glyphs from that face. The two share no state here, so each entry must name the library
// that really exports its function: the wrong name would still be accepted as an argument, but the
// symbol would be sought in the wrong place.
LANTERN_DEFERRED_LIBRARY(freetypeLibrary, LANTERN_SONAME_FREETYPE)
LANTERN_DEFERRED_LIBRARY(fontconfigLibrary, LANTERN_SONAME_FONTCONFIG)

}  // namespace

extern "C" {

// Success is reported in opposite ways: FT_Error is 0 on success, while FcBool is nonzero.
// FT_Get_Char_Index returns 0 when the face has no glyph for the code. Faces must be released
// before FT_Done_FreeType, which destroys those still open. A string from FcPatternGetString
// belongs to the pattern, so it must be copied before FcPatternDestroy. Stroker radii are in 1/64
// pixel, so 2 pixels is 128, whereas scaled advances from FT_Get_Advance are in 1/65536 pixel, so
// 10 pixels is 655360.
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Done_Face, (FT_Face face), (face))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
LANTERN_DEFERRED(freetypeLibrary, void, FT_Done_Glyph, (FT_Glyph glyph), (glyph))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Get_Advance,
                 (FT_Face face, FT_UInt index, FT_Int32 flags, FT_Fixed* advance), (face, index, flags, advance))
LANTERN_DEFERRED(freetypeLibrary, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong code), (face, code))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Get_Glyph, (FT_GlyphSlot slot, FT_Glyph* glyph), (slot, glyph))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Glyph_Copy, (FT_Glyph source, FT_Glyph* target), (source, target))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Glyph_Stroke, (FT_Glyph * glyph, FT_Stroker stroker, FT_Bool destroy),
                 (glyph, stroker, destroy))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Glyph_To_Bitmap,
                 (FT_Glyph * glyph, FT_Render_Mode mode, const FT_Vector* origin, FT_Bool destroy),
                 (glyph, mode, origin, destroy))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt index, FT_Int32 flags),
                 (face, index, flags))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_New_Face,
                 (FT_Library library, const char* path, FT_Long index, FT_Face* face), (library, path, index, face))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt width, FT_UInt height),
                 (face, width, height))
LANTERN_DEFERRED(freetypeLibrary, void, FT_Stroker_Done, (FT_Stroker stroker), (stroker))
LANTERN_DEFERRED(freetypeLibrary, FT_Error, FT_Stroker_New, (FT_Library library, FT_Stroker* stroker),
                 (library, stroker))
LANTERN_DEFERRED(freetypeLibrary, void, FT_Stroker_Set,
                 (FT_Stroker stroker, FT_Fixed radius, FT_Stroker_LineCap cap, FT_Stroker_LineJoin join,
                  FT_Fixed miterLimit),
                 (stroker, radius, cap, join, miterLimit))

LANTERN_DEFERRED(fontconfigLibrary, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
                 (config, pattern, kind))
LANTERN_DEFERRED(fontconfigLibrary, void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
LANTERN_DEFERRED(fontconfigLibrary, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
                 (config, pattern, result))
LANTERN_DEFERRED(fontconfigLibrary, FcBool, FcInit, (void), ())
LANTERN_DEFERRED(fontconfigLibrary, FcBool, FcPatternAddString,
                 (FcPattern * pattern, const char* object, const FcChar8* value), (pattern, object, value))
LANTERN_DEFERRED(fontconfigLibrary, FcPattern*, FcPatternCreate, (void), ())
LANTERN_DEFERRED(fontconfigLibrary, void, FcPatternDestroy, (FcPattern * pattern), (pattern))
LANTERN_DEFERRED(fontconfigLibrary, FcResult, FcPatternGetInteger,
                 (const FcPattern* pattern, const char* object, int n, int* value), (pattern, object, n, value))
LANTERN_DEFERRED(fontconfigLibrary, FcResult, FcPatternGetString,
                 (const FcPattern* pattern, const char* object, int n, FcChar8** value), (pattern, object, n, value))

}  // extern "C"
