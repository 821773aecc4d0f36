#ifndef LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBENODE_H
#define LANTERN_TESTS_SCRIPTING_LUA_GENERATOR_PROBENODE_H

#include <cstdint>
#include <cstring>
#include <string>

#include <lua.hpp>

#include "cocoa/CCObject.h"
#include "tests/scripting/lua/generator/ProbeFace.h"

namespace probe {

enum Mode
{
    ModeOff = 0,
    ModeOn = 1,
    ModeBlink = 2
};

/**
 * A small engine class for the generator's Lua cases: each operation records what it was
 * handed, so that a case can tell what the binding passed on.
 */
class Node : public lantern::CCObject, public Face
{
public:
    static Node* create()
    {
        Node* n = new Node();
        n->autorelease();
        return n;
    }

    /** Builds a node named after its three names; null for an empty first name. */
    static Node* createByNames(const std::string& a, const std::string& b, const std::string& c)
    {
        lastNames = a + "|" + b + "|" + c;
        return a.empty() ? nullptr : create();
    }

    static void purge() { ++purges; }

    /** Appends the suffix to the name and answers the new length. */
    int rename(std::string& name, const std::string& suffix)
    {
        name += suffix;
        return static_cast<int>(name.size());
    }

    int getInt(const char* key, int fallback) const { return std::strlen(key) > 3 ? 1000 : fallback; }

    void play(const std::string& animation, float fadeIn, float loop, unsigned int layer, const std::string& mode,
              bool fade)
    {
        name = animation;
        length = fadeIn;
        std::memcpy(&loopBits, &loop, sizeof loopBits);
        index = layer;
        text = mode;
        flag = fade;
    }

    /** The sum of the numbers of the array table at the stack index. */
    double sumTable(lua_State* L, int table) const
    {
        double sum = 0;
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, table)); ++i)
        {
            lua_rawgeti(L, table, i);
            sum += lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
        return sum;
    }

    /** Pushes the name when asked to and answers the count pushed. */
    int pushName(lua_State* L, bool push) const
    {
        if (!push)
            return 0;
        lua_pushstring(L, name.c_str());
        return 1;
    }

    /** Takes a character pointer into a string, as engine setters do (null is refused). */
    void setLabel(const char* text) { name = std::string(text); }
    void setName(const std::string& value) { name = value; }
    const std::string& getName() const { return name; }
    void setLength(double value) { length = value; }
    double getLength() const { return length; }
    void setIndex(unsigned int value) { index = value; }
    unsigned int getIndex() const { return index; }
    void setUserData(void* value) { userData = value; }
    void* getUserData() const { return userData; }
    void setHandler(int id) { handler = id; }
    int getHandler() const { return handler; }
    void attach(int id, Node& other) { handler = id + (other.flag ? 0 : 0); }
    void setMode(Mode value) { mode = value; }
    /** Reads the other node: null is not taken. */
    void follow(Node* other) { index = other->index; }
    /** Takes null as "no node". */
    void watch(Node* other) { index = other ? other->index : 0; }
    /** A new node the caller owns. */
    Node* duplicate() const { return new Node(); }

    inline static const std::string NONE = "none";
    inline static int purges = 0;
    inline static std::string lastNames;

    std::string name;
    std::string text;
    double length = 0;
    uint32_t loopBits = 0;
    unsigned int index = 0;
    bool flag = false;
    void* userData = nullptr;
    int handler = 0;
    Mode mode = ModeOff;
};

}  // namespace probe

#endif
