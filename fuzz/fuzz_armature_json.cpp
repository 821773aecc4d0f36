// Armature JSON files from bytes. The records are decoded into the load record and released with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern::extension;
    const std::string text(reinterpret_cast<const char*>(data), size);
    _DataInfo info;
    info.filename = "fuzz";
    CCDataReaderHelper::addDataFromJsonCache(text.c_str(), &info);
    return 0;
}
