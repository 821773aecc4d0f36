/*
 * Decodes TGA images from memory or a file into a packed pixel buffer. tgaLoad reads the file and
 * passes it to tgaLoadBuffer, which parses the header, checks type, depth and size, allocates the
 * pixels and then copies or run-length expands them. Pixels of three or four bytes change from
 * blue-first to red-first order on the way. The outcome is in the status field, so a non-null
 * result still has to be checked, and the caller ends it with tgaDestroy.
 */
#include "support/image_support/TGAlib.h"

#include <cstdlib>
#include <cstring>

#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/ccDecodeLimits.h"

NS_CC_BEGIN

static const unsigned long kHeaderSize = 18;

// Pixels start after the header, the ID field and any colour map.
static unsigned long tgaDataOffset(const unsigned char* buffer, unsigned long bufSize)
{
    // Byte 0 is the length of the ID field. Callers have made sure of a full header before these
    // bytes are read.
    unsigned long offset = kHeaderSize + buffer[0];
    if (buffer[1] == 1)
    {
        unsigned long length = buffer[5] | (buffer[6] << 8);
        unsigned long entryBits = buffer[7];
        // Entry sizes round up to whole bytes: 256 entries of 15 bits take 2 bytes each and add
        // 512.
        offset += length * ((entryBits + 7) / 8);
    }
    return offset;
}

bool tgaLoadHeader(unsigned char* buffer, unsigned long bufSize, tImageTGA* info)
{
    if (bufSize < 3)
    {
        return false;
    }
    info->type = buffer[2];
    if (bufSize < 17)
    {
        return false;
    }
    // Low byte first: the bytes 0x00 0x01 give 256.
    info->width = static_cast<signed short>(buffer[12] | (buffer[13] << 8));
    info->height = static_cast<signed short>(buffer[14] | (buffer[15] << 8));
    info->pixelDepth = buffer[16];
    if (bufSize < kHeaderSize)
    {
        return false;
    }
    // In TGA this bit says that the top row is stored first. tgaLoadBuffer flips such images, so
    // rows come out bottom first.
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    return true;
}

// Needs a parsed header and an imageData block of width * height * bytes per pixel; the input
// length is checked here, the size of that block cannot be.
bool tgaLoadImageData(unsigned char* buffer, unsigned long bufSize, tImageTGA* info)
{
    if (bufSize < kHeaderSize || info->width <= 0 || info->height <= 0 || !info->imageData)
    {
        return false;
    }
    unsigned long mode = info->pixelDepth / 8;
    unsigned long total = static_cast<unsigned long>(info->height) * info->width * mode;
    unsigned long offset = tgaDataOffset(buffer, bufSize);
    // Testing offset first keeps the subtraction from wrapping below zero, and subtracting avoids
    // a sum that could overflow.
    if (offset > bufSize || bufSize - offset < total)
    {
        return false;
    }
    memcpy(info->imageData, buffer + offset, total);
    // Pixels of 8 and 16 bits have no separate red and blue bytes to swap.
    if (mode >= 3)
    {
        for (unsigned long i = 0; i < total; i += mode)
        {
            unsigned char aux = info->imageData[i];
            info->imageData[i] = info->imageData[i + 2];
            info->imageData[i + 2] = aux;
        }
    }
    return true;
}

// Returns false when the data ended before every pixel was read (the rest stays zero).
static bool tgaLoadRLEImageData(unsigned char* buffer, unsigned long bufSize, tImageTGA* info)
{
    unsigned int mode = info->pixelDepth / 8;
    unsigned long total = static_cast<unsigned long>(info->height) * info->width;
    unsigned long step = tgaDataOffset(buffer, bufSize);
    // Room for the widest pixel, as tgaLoadBuffer lets no depth above 32 bits through.
    unsigned char aux[4] = {0, 0, 0, 0};
    unsigned int runlength = 0;
    bool rlePacket = false;
    unsigned long index = 0;

    // Each pass writes one pixel. runlength counts those the current packet still owes after it;
    // at 0 the next byte is a packet header. Packets may run across row ends, since rows play no
    // part here.
    for (unsigned long i = 0; i < total; i++)
    {
        if (runlength != 0)
        {
            runlength--;
            // A run repeats aux as it stands, already swapped; a raw packet reads a new pixel each
            // time.
            if (!rlePacket)
            {
                if (step > bufSize || bufSize - step < mode)
                {
                    return false;
                }
                memcpy(aux, buffer + step, mode);
                step += mode;
                if (mode >= 3)
                {
                    unsigned char tmp = aux[0];
                    aux[0] = aux[2];
                    aux[2] = tmp;
                }
            }
        }
        else
        {
            if (step >= bufSize)
            {
                return false;
            }
            unsigned char header = buffer[step++];
            // The top bit marks a run and the low seven bits hold the pixel count minus one: 0x82
            // repeats one pixel three times, 0x02 is followed by three separate pixels.
            rlePacket = (header & 0x80) != 0;
            runlength = header & 0x7F;
            if (step > bufSize || bufSize - step < mode)
            {
                return false;
            }
            memcpy(aux, buffer + step, mode);
            step += mode;
            if (mode >= 3)
            {
                unsigned char tmp = aux[0];
                aux[0] = aux[2];
                aux[2] = tmp;
            }
        }
        memcpy(info->imageData + index, aux, mode);
        index += mode;
    }
    return true;
}

void tgaFlipImage(tImageTGA* info)
{
    int mode = info->pixelDepth / 8;
    int rowbytes = info->width * mode;
    if (rowbytes <= 0 || !info->imageData)
    {
        return;
    }
    unsigned char* row = static_cast<unsigned char*>(malloc(rowbytes));
    if (!row)
    {
        // flipped stays set, which is how tgaLoadBuffer learns that the flip failed.
        return;
    }
    // Swaps rows from the outside in; the middle row of an odd height stays. Height 5 swaps 0 with
    // 4 and 1 with 3.
    for (int y = 0; y < info->height / 2; y++)
    {
        unsigned char* top = info->imageData + static_cast<size_t>(y) * rowbytes;
        unsigned char* bottom = info->imageData + static_cast<size_t>(info->height - 1 - y) * rowbytes;
        memcpy(row, top, rowbytes);
        memcpy(top, bottom, rowbytes);
        memcpy(bottom, row, rowbytes);
    }
    free(row);
    info->flipped = 0;
}

tImageTGA* tgaLoadBuffer(unsigned char* buffer, unsigned long size)
{
    if (!buffer || size == 0)
    {
        return nullptr;
    }
    // Zeroed, so imageData is null until it is allocated and tgaDestroy can take a result that
    // failed at any step.
    tImageTGA* info = static_cast<tImageTGA*>(calloc(1, sizeof(tImageTGA)));
    if (!info)
    {
        return nullptr;
    }
    // Runs once; a break leaves with the status set and info still returned.
    do
    {
        if (!tgaLoadHeader(buffer, size, info))
        {
            info->status = TGA_ERROR_MEMORY;
            break;
        }
        if (info->type == 1)
        {
            info->status = TGA_ERROR_INDEXED_COLOR;
            break;
        }
        if (info->type != 2 && info->type != 3 && info->type != 10)
        {
            info->status = TGA_ERROR_COMPRESSED_FILE;
            break;
        }
        if (info->pixelDepth != 8 && info->pixelDepth != 16 && info->pixelDepth != 24 && info->pixelDepth != 32)
        {
            info->status = TGA_ERROR_COMPRESSED_FILE;
            break;
        }
        // Sizes of 32,768 and more read as negative; they and empty images are refused.
        if (info->width <= 0 || info->height <= 0 || !ccDecodeImageSizeAllowed(info->width, info->height))
        {
            info->status = TGA_ERROR_MEMORY;
            break;
        }
        size_t total = static_cast<size_t>(info->width) * info->height * (info->pixelDepth / 8);
        unsigned long offset = tgaDataOffset(buffer, size);
        if (info->type != 10 && (offset > size || size - offset < total))
        {
            // Uncompressed pixels that are not all there: refused before allocating.
            info->status = TGA_ERROR_READING_FILE;
            break;
        }
        // Zeroed because run-length data may end before it has filled every pixel.
        info->imageData = static_cast<unsigned char*>(calloc(total, 1));
        if (!info->imageData)
        {
            info->status = TGA_ERROR_MEMORY;
            break;
        }
        if (info->type == 10)
        {
            if (!tgaLoadRLEImageData(buffer, size, info))
            {
                // Short run-length data is tolerated and the status still becomes TGA_OK, whereas
                // short uncompressed data is an error.
                CCLog("TGA run-length data ends early; the remaining pixels are zero");
            }
        }
        else if (!tgaLoadImageData(buffer, size, info))
        {
            info->status = TGA_ERROR_READING_FILE;
            break;
        }
        info->status = TGA_OK;
        if (info->flipped)
        {
            tgaFlipImage(info);
            if (info->flipped)
            {
                info->status = TGA_ERROR_MEMORY;
            }
        }
    } while (0);
    return info;
}

tImageTGA* tgaLoad(const char* pszFilename)
{
    // The size limit is applied to the resolved path before the file is read into memory.
    if (!pszFilename || !ccImageFileSizeAllowed(CCFileUtils::sharedFileUtils()->fullPathForFilename(pszFilename)))
    {
        return nullptr;
    }
    unsigned long size = 0;
    unsigned char* buffer = CZHelperFunc::getFileData(pszFilename, "rb", &size);
    tImageTGA* info = nullptr;
    if (buffer && size > 0)
    {
        info = tgaLoadBuffer(buffer, size);
    }
    // The image has its own copy of the pixels, so the file's bytes can go; delete[] accepts the
    // null of a failed read.
    delete[] buffer;
    return info;
}

void tgaDestroy(tImageTGA* info)
{
    if (info)
    {
        free(info->imageData);
        free(info);
    }
}

NS_CC_END
