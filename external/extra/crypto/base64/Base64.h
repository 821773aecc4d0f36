#ifndef LANTERN_EXTERNAL_EXTRA_CRYPTO_BASE64_BASE64_H
#define LANTERN_EXTERNAL_EXTRA_CRYPTO_BASE64_BASE64_H

// Standard-alphabet Base64 with "=" padding and no line breaks.

/** Output size of Base64encode for len input bytes, the terminating zero included. */
int Base64encode_len(int len);

/** Encodes len bytes into encoded (Base64encode_len(len) bytes); returns the characters
 *  written, the terminating zero included. */
int Base64encode(char* encoded, const char* string, int len);

/** Size Base64decode needs for the leading Base64 characters of the text, plus one. */
int Base64decode_len(const char* bufcoded);

/** Decodes the leading Base64 characters of the text (it stops at the first other byte) into
 *  bufplain, writes a zero byte after them and returns the number of bytes decoded. */
int Base64decode(char* bufplain, const char* bufcoded);

#endif
