#ifndef LANTERN_SUPPORT_ZIP_SUPPORT_IOAPI_MEM_H
#define LANTERN_SUPPORT_ZIP_SUPPORT_IOAPI_MEM_H

#include <minizip/ioapi.h>
#include <minizip/unzip.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Memory I/O for the zip reader. The "file name" is "<base hex> <size hex>"; the region
// belongs to the caller and must outlive the stream.
voidpf ZCALLBACK fopen_mem_func(voidpf opaque, const char* filename, int mode);
voidpf ZCALLBACK fopen_mem_func64_32(voidpf opaque, const void* filename, int mode);
uLong ZCALLBACK fread_mem_func(voidpf opaque, voidpf stream, void* buf, uLong size);
uLong ZCALLBACK fwrite_mem_func(voidpf opaque, voidpf stream, const void* buf, uLong size);
long ZCALLBACK ftell_mem_func(voidpf opaque, voidpf stream);
long ZCALLBACK fseek_mem_func(voidpf opaque, voidpf stream, uLong offset, int origin);
int ZCALLBACK fclose_mem_func(voidpf opaque, voidpf stream);
int ZCALLBACK ferror_mem_func(voidpf opaque, voidpf stream);

/** Fills a callback table with the memory functions (32-bit open, tell and seek). */
void fill_memory_filefunc64_32(zlib_filefunc64_32_def* def);

/** Opens a zip archive held in memory; null for a null buffer, size 0 or no archive. */
unzFile unzOpenBuffer(const void* buffer, unsigned long size);

NS_CC_END

#endif
