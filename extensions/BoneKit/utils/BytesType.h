#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_BYTESTYPE_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_BYTESTYPE_H

#include <string>

namespace boneKit {

/** Names of data kinds; BLANK is the empty name. */
class BytesType
{
public:
    static const std::string SWF;
    static const std::string PNG;
    static const std::string JPG;
    static const std::string ATF;
    static const std::string ZIP;
    static const std::string BLANK;
};

}  // namespace boneKit

#endif
