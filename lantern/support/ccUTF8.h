#ifndef LANTERN_SUPPORT_CCUTF8_H
#define LANTERN_SUPPORT_CCUTF8_H

#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Units before the zero unit. */
int cc_wcslen(const unsigned short* str);

/** Removes the run of white-space units at the end. */
void cc_utf8_trim_ws(std::vector<unsigned short>* str);

/** True for the Unicode white-space characters of the basic plane. */
bool isspace_unicode(unsigned short ch);

/** Index of the last unit that is not c, or 0xFFFFFFFF when there is none. */
unsigned int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short c);

/** The units before the zero unit. */
std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str);

/** A new zero-ended UTF-16 array (delete[]) and its unit count, or null for null or
 *  ill-formed UTF-8. */
unsigned short* cc_utf8_to_utf16(const char* str_old, int* rUtf16Size = nullptr);

/** The text with each ill-formed UTF-8 sequence (an overlong form, a surrogate, a value past
 *  U+10FFFF, a cut-off or stray byte) replaced by U+FFFD; well-formed text comes back as it is. */
std::string cc_utf8_sanitized(const std::string& text);

NS_CC_END

#endif
