#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_BONEKIT_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_BONEKIT_H

#include <string>

namespace boneKit {

/** Version strings of the skeletal runtime. */
class BoneKit
{
public:
    /** The only skeleton data version the XML reader accepts. */
    static const std::string DATA_VERSION;
    /** The runtime's own version. */
    static const std::string VERSION;
};

}  // namespace boneKit

#endif
