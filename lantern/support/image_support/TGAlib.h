#ifndef LANTERN_SUPPORT_IMAGE_SUPPORT_TGALIB_H
#define LANTERN_SUPPORT_IMAGE_SUPPORT_TGALIB_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

enum {
    TGA_OK = 0,
    TGA_ERROR_FILE_OPEN = 1,
    TGA_ERROR_READING_FILE = 2,
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,
    TGA_ERROR_COMPRESSED_FILE = 5,
};

/** A TGA image: pixels bottom row first, R, G, B(, A) for depths of 24 and 32 bits. */
typedef struct sImageTGA {
    int status;
    unsigned char type, pixelDepth;
    signed short width;
    signed short height;
    unsigned char* imageData;  // system allocator
    int flipped;
} tImageTGA;

/** Reads the 18-byte header: type, width, height, depth and flipped. */
bool tgaLoadHeader(unsigned char* buffer, unsigned long bufSize, tImageTGA* info);

/** Reads uncompressed pixels into info->imageData. */
bool tgaLoadImageData(unsigned char* buffer, unsigned long bufSize, tImageTGA* info);

/** Reverses the row order and clears flipped. */
void tgaFlipImage(tImageTGA* info);

/** Reads the file through the signed-file reader: a new record whatever its status, or null
 *  when the file cannot be read or is empty. */
tImageTGA* tgaLoad(const char* pszFilename);

/** A new record from TGA bytes held in memory, whatever its status; null without bytes. */
tImageTGA* tgaLoadBuffer(unsigned char* buffer, unsigned long size);

/** Frees the pixels and the record; nothing for null. */
void tgaDestroy(tImageTGA* info);

NS_CC_END

#endif
