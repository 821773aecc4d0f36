#ifndef LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBEFACE_H
#define LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBEFACE_H

#include <string>

namespace probe {

/** The second base of the generator's probe class: reached from Lua only through its accessor. */
class Face
{
public:
    virtual ~Face() = default;

    std::string faceName() const { return "face" + std::to_string(side); }

    int side = 4;
};

}  // namespace probe

#endif
