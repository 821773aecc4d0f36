#ifndef LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBEINITNODE_H
#define LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBEINITNODE_H

#include "tests/scripting/lua/generator/ProbeNode.h"

namespace probe {

/** A probe node whose init counts its calls and answers as a case sets. */
class InitNode : public Node
{
public:
    bool init()
    {
        ++inits;
        return initAnswer;
    }

    inline static int inits = 0;
    inline static bool initAnswer = true;
};

}  // namespace probe

#endif
