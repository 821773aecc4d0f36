#ifndef LANTERN_SUPPORT_BASE64_H
#define LANTERN_SUPPORT_BASE64_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Decodes base64 text (standard alphabet; other bytes are skipped, "=" ends the text).
 *  Returns the number of bytes decoded and the buffer (new[], the caller delete[]s it) through
 *  out, or 0 with a null buffer when the text is malformed (a single digit before "="). */
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

/** Decodes into output, which must hold inputLength * 3 / 4 bytes; the byte count goes to
 *  *outputLength. Returns the number of errors (0 or 1). */
int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength);

NS_CC_END

#endif
