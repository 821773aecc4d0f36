/*
 * Writes the entries through minizip to an archive file in a temporary directory, then returns
 * that file's bytes.
 */
#include "support/ZipArchiveBuilder.h"

#include <cstring>

#include <minizip/zip.h>
#include <zlib.h>

#include "support/TestHelpers.h"

namespace lantern {
namespace test {

std::string ZipArchiveBuilder::build(const std::vector<Entry>& entries, bool deflate)
{
    TempDir dir;
    const std::string path = dir.file("archive.zip");
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const Entry& e : entries)
    {
        zip_fileinfo info;
        // minizip copies the date and attributes from here into the headers, so unset fields would
        // put stray stack bytes in the archive.
        std::memset(&info, 0, sizeof(info));
        int method = deflate ? Z_DEFLATED : 0;
        zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                            deflate ? Z_DEFAULT_COMPRESSION : 0);
        if (!e.data.empty())
        {
            zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
        }
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, so the file is a complete archive only after this and
    // must be read afterwards.
    zipClose(zf, nullptr);
    return readFile(path);
}

}  // namespace test
}  // namespace lantern
