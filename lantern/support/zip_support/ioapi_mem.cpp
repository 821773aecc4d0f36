/*
 * Lets minizip read a zip archive that already sits in memory by giving it file callbacks that
 * work on a caller's region instead of a disk file. unzOpenBuffer writes the region's address and
 * size as hex text into a fake file name, minizip passes that name back to the open callback, and
 * the record made there is the stream handed to the other callbacks. Reads, writes and seeks share
 * the record's single offset and stay within the region's size.
 */
#include "support/zip_support/ioapi_mem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

NS_CC_BEGIN

namespace {

// One open stream. cur_offset never passes size, which keeps the "bytes left" subtraction in read
// and write from wrapping. limit marks the end of the valid content and serves as the origin for
// seeks from the end.
struct ourmemory_t
{
    char* base;
    uLong size;
    uLong limit;
    uLong cur_offset;
};

}  // namespace

// Parses the hex name: "7f00 20" gives base 0x7f00 and size 32. The second parse starts where the
// first stopped and skips the space itself. A missing or zero number makes the open fail.
voidpf ZCALLBACK fopen_mem_func(voidpf opaque, const char* filename, int mode)
{
    if (!filename)
    {
        return nullptr;
    }
    char* end = nullptr;
    unsigned long long base = strtoull(filename, &end, 16);
    unsigned long size = strtoul(end, nullptr, 16);
    if (base == 0 || size == 0)
    {
        return nullptr;
    }
    ourmemory_t* mem = static_cast<ourmemory_t*>(malloc(sizeof(ourmemory_t)));
    if (!mem)
    {
        return nullptr;
    }
    mem->base = reinterpret_cast<char*>(static_cast<uintptr_t>(base));
    mem->size = size;
    // A created stream starts with no content and grows as it is written; otherwise the whole
    // region counts as content.
    mem->limit = (mode & ZLIB_FILEFUNC_MODE_CREATE) ? 0 : size;
    mem->cur_offset = 0;
    return mem;
}

voidpf ZCALLBACK fopen_mem_func64_32(voidpf opaque, const void* filename, int mode)
{
    return fopen_mem_func(opaque, static_cast<const char*>(filename), mode);
}

uLong ZCALLBACK fread_mem_func(voidpf opaque, voidpf stream, void* buf, uLong size)
{
    ourmemory_t* mem = static_cast<ourmemory_t*>(stream);
    uLong left = mem->size - mem->cur_offset;
    // Short count at the end of the region: size 100, offset 90 and a request for 20 give 10.
    uLong n = size < left ? size : left;
    memcpy(buf, mem->base + mem->cur_offset, n);
    mem->cur_offset += n;
    return n;
}

uLong ZCALLBACK fwrite_mem_func(voidpf opaque, voidpf stream, const void* buf, uLong size)
{
    ourmemory_t* mem = static_cast<ourmemory_t*>(stream);
    uLong left = mem->size - mem->cur_offset;
    uLong n = size < left ? size : left;
    memcpy(mem->base + mem->cur_offset, buf, n);
    mem->cur_offset += n;
    // Overwriting earlier bytes leaves the content end alone; only writing past it moves it.
    if (mem->cur_offset > mem->limit)
    {
        mem->limit = mem->cur_offset;
    }
    return n;
}

long ZCALLBACK ftell_mem_func(voidpf opaque, voidpf stream)
{
    return static_cast<long>(static_cast<ourmemory_t*>(stream)->cur_offset);
}

long ZCALLBACK fseek_mem_func(voidpf opaque, voidpf stream, uLong offset, int origin)
{
    ourmemory_t* mem = static_cast<ourmemory_t*>(stream);
    uLong from;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET: from = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: from = mem->cur_offset; break;
    case ZLIB_FILEFUNC_SEEK_END: from = mem->limit; break;
    default: return -1;
    }
    uLong target = from + offset;
    // The first test catches an unsigned sum that wrapped round. Landing exactly on size is
    // allowed, and the next read then returns 0.
    if (target < from || target > mem->size)
    {
        return 1;
    }
    if (target > mem->limit)
    {
        // Zeroes the gap that a seek past the written content would otherwise leave holding old
        // bytes.
        memset(mem->base + mem->limit, 0, target - mem->limit);
    }
    mem->cur_offset = target;
    return 0;
}

int ZCALLBACK fclose_mem_func(voidpf opaque, voidpf stream)
{
    // Frees only the record; the region stays with the caller.
    free(stream);
    return 0;
}

int ZCALLBACK ferror_mem_func(voidpf opaque, voidpf stream)
{
    return 0;
}

void fill_memory_filefunc64_32(zlib_filefunc64_32_def* def)
{
    def->zfile_func64.zopen64_file = fopen_mem_func64_32;
    def->zfile_func64.zread_file = fread_mem_func;
    def->zfile_func64.zwrite_file = fwrite_mem_func;
    // With these two left null, minizip falls back to the 32-bit tell and seek set below.
    def->zfile_func64.ztell64_file = nullptr;
    def->zfile_func64.zseek64_file = nullptr;
    def->zfile_func64.zclose_file = fclose_mem_func;
    def->zfile_func64.zerror_file = ferror_mem_func;
    def->zfile_func64.opaque = nullptr;
    def->zopen32_file = fopen_mem_func;
    def->ztell32_file = ftell_mem_func;
    def->zseek32_file = fseek_mem_func;
}

unzFile unzOpenBuffer(const void* buffer, unsigned long size)
{
    if (!buffer || size == 0)
    {
        return nullptr;
    }
    // Two 16-digit numbers, a space and the terminator need 34 bytes. The name may be a local
    // because the open callback keeps only the parsed numbers.
    char name[48] = {0};
    snprintf(name, sizeof(name), "%llx %lx",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(buffer)), size);

    zlib_filefunc64_32_def table;
    fill_memory_filefunc64_32(&table);

    // The library opens through the 32-bit half of the table when the 64-bit seek is empty,
    // which is what the public 32-bit open sets up from these same functions.
    zlib_filefunc_def def32;
    def32.zopen_file = table.zopen32_file;
    def32.zread_file = table.zfile_func64.zread_file;
    def32.zwrite_file = table.zfile_func64.zwrite_file;
    def32.ztell_file = table.ztell32_file;
    def32.zseek_file = table.zseek32_file;
    def32.zclose_file = table.zfile_func64.zclose_file;
    def32.zerror_file = table.zfile_func64.zerror_file;
    def32.opaque = table.zfile_func64.opaque;
    return unzOpen2(name, &def32);
}

NS_CC_END
