// Binary packing of strings.
//   string.pack(format, ...)             -> packed string
//   string.unpack(data, format [, init]) -> position after the last byte read, values...
// Format letters (each may be followed by a repeat count):
//   z zero-terminated string   p string after a 1-byte length   P string after a 2-byte length
//   a string after a size_t length   A raw string (unpack: the count is its length; none: the rest)
//   f float  d double  n Lua number  c char  b unsigned char  h short  H unsigned short
//   i int  I unsigned int  l long  L unsigned long
//   < little endian  > big endian  = native order
#include "scripting/lua/lua_extensions/lpack.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Adds pack and unpack to Lua's string table. Both go through a format string letter by letter,
// with readCount taking the number after a letter, and an order mark applies to the letters after
// it. pack appends the bytes of its arguments to one buffer; unpack moves a position over the
// data, pushes what it reads, and stops without an error when the data runs short. Field sizes are
// those of the C++ types on the running platform, so l, L and a can differ in width between
// platforms.
enum Order
{
    kLittle,
    kBig
};

Order nativeOrder()
{
    // In memory 1 is 01 00 on a little-endian machine and 00 01 on a big-endian one, so the first
    // byte tells them apart.
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first ? kLittle : kBig;
}

// Reads a decimal count after a letter; -1 when none is given.
long readCount(const char*& f)
{
    // Keeps "no count" apart from an explicit 0, which repeats a letter zero times.
    if (!std::isdigit(static_cast<unsigned char>(*f)))
        return -1;
    long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*f)))
    {
        // Keeps n below 1000000000, which fits a 32-bit long: the largest step is 99999999 * 10 +
        // 9. Further digits are skipped but still consumed, so 1234567890 is read as 123456789.
        if (n < 100000000)
            n = n * 10 + (*f - '0');
        ++f;
    }
    return n;
}

void putBytes(std::string& out, const void* value, size_t size, Order order)
{
    const unsigned char* p = static_cast<const unsigned char*>(value);
    // In the other order the bytes go out last to first: 0x1234 lies as 34 12 on a little-endian
    // machine and is written as 12 34 after ">".
    if (order == nativeOrder())
        out.append(reinterpret_cast<const char*>(p), size);
    else
        for (size_t i = size; i > 0; --i)
            out.push_back(static_cast<char>(p[i - 1]));
}

void getBytes(const char* in, void* value, size_t size, Order order)
{
    unsigned char* p = static_cast<unsigned char*>(value);
    // Copied bytewise, because the position in the data need not be aligned for the type. The
    // caller has checked that size bytes remain.
    if (order == nativeOrder())
        std::memcpy(p, in, size);
    else
        for (size_t i = 0; i < size; ++i)
            p[i] = static_cast<unsigned char>(in[size - 1 - i]);
}

template <typename T>
void packNumber(lua_State* L, std::string& out, int arg, Order order)
{
    // Conversion to an integer type drops the fraction: 3.9 under "i" packs as 3. An argument that
    // is not a number raises a Lua error.
    T value = static_cast<T>(luaL_checknumber(L, arg));
    putBytes(out, &value, sizeof(T), order);
}

template <typename T>
void packLength(std::string& out, size_t length, Order order)
{
    // The cast must not lose bits, so pack checks the length against 255 or 65535 first for the
    // one- and two-byte prefixes.
    T value = static_cast<T>(length);
    putBytes(out, &value, sizeof(T), order);
}

int pack(lua_State* L)
{
    const char* f = luaL_checkstring(L, 1);
    int arg = 2;
    Order order = nativeOrder();
    std::string out;
    while (*f)
    {
        const char c = *f++;
        long count = readCount(f);
        if (count < 0)
            count = 1;
        switch (c)
        {
        // The continue goes to the outer loop before arg is touched, so order marks and spaces use
        // up no argument, and a count after them has no effect.
        case '<': order = kLittle; continue;
        case '>': order = kBig; continue;
        case '=': order = nativeOrder(); continue;
        case ' ': continue;
        default: break;
        }
        // Each repeat takes an argument of its own: "i3" packs three integers, and "A3" packs
        // three strings, whereas for unpack "A3" is one string of three bytes.
        for (long k = 0; k < count; ++k, ++arg)
        {
            switch (c)
            {
            case 'z':
            case 'p':
            case 'P':
            case 'a':
            case 'A': {
                size_t length;
                const char* s = luaL_checklstring(L, arg, &length);
                if (c == 'p')
                {
                    luaL_argcheck(L, length <= 0xff, arg, "string too long for 'p'");
                    packLength<uint8_t>(out, length, order);
                }
                else if (c == 'P')
                {
                    luaL_argcheck(L, length <= 0xffff, arg, "string too long for 'P'");
                    packLength<uint16_t>(out, length, order);
                }
                else if (c == 'a')
                    packLength<size_t>(out, length, order);
                out.append(s, length);
                // The string is written whole, inner zeros included, but unpack ends a "z" at the
                // first zero it meets.
                if (c == 'z')
                    out.push_back('\0');
                break;
            }
            case 'f': packNumber<float>(L, out, arg, order); break;
            case 'd': packNumber<double>(L, out, arg, order); break;
            case 'n': packNumber<lua_Number>(L, out, arg, order); break;
            case 'c': packNumber<signed char>(L, out, arg, order); break;
            case 'b': packNumber<unsigned char>(L, out, arg, order); break;
            case 'h': packNumber<short>(L, out, arg, order); break;
            case 'H': packNumber<unsigned short>(L, out, arg, order); break;
            case 'i': packNumber<int>(L, out, arg, order); break;
            case 'I': packNumber<unsigned int>(L, out, arg, order); break;
            case 'l': packNumber<long>(L, out, arg, order); break;
            case 'L': packNumber<unsigned long>(L, out, arg, order); break;
            default: return luaL_error(L, "bad format option '%c'", c);
            }
        }
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

template <typename T>
bool unpackNumber(lua_State* L, const char* s, size_t length, size_t& pos, Order order)
{
    // Since pos never exceeds length, the subtraction cannot wrap.
    if (length - pos < sizeof(T))
        return false;
    T value;
    getBytes(s + pos, &value, sizeof(T), order);
    pos += sizeof(T);
    // Results are Lua numbers: where lua_Number is a double, 64-bit integers beyond 2^53 may be
    // rounded.
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return true;
}

template <typename T>
bool unpackCounted(lua_State* L, const char* s, size_t length, size_t& pos, Order order)
{
    if (length - pos < sizeof(T))
        return false;
    T n;
    getBytes(s + pos, &n, sizeof(T), order);
    const size_t size = static_cast<size_t>(n);
    // The length comes from the data and may be huge, so it is compared with what remains instead
    // of being added to pos, which could wrap. On failure pos still points at the length prefix.
    if (length - pos - sizeof(T) < size)
        return false;
    lua_pushlstring(L, s + pos + sizeof(T), size);
    pos += sizeof(T) + size;
    return true;
}

int unpack(lua_State* L)
{
    size_t length;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* f = luaL_checkstring(L, 2);
    const lua_Integer init = luaL_optinteger(L, 3, 1);
    // Turns the 1-based start into an offset: 3 gives 2, and zero or less starts at the beginning.
    // The clamp below sets up pos <= length, on which the later subtractions rely.
    size_t pos = init > 0 ? static_cast<size_t>(init - 1) : 0;
    if (pos > length)
        pos = length;
    Order order = nativeOrder();
    int results = 0;
    bool more = true;
    while (*f && more)
    {
        const char c = *f++;
        const long given = readCount(f);
        switch (c)
        {
        case '<': order = kLittle; continue;
        case '>': order = kBig; continue;
        case '=': order = nativeOrder(); continue;
        case ' ': continue;
        default: break;
        }
        // Handled apart because its count is a byte length, not a repeat; without one it takes the
        // rest, which may be empty.
        if (c == 'A')
        {
            const size_t size = given < 0 ? length - pos : static_cast<size_t>(given);
            // This break leaves the format loop, so the values read so far are still returned.
            if (length - pos < size)
                break;
            luaL_checkstack(L, 1, "too many results");
            lua_pushlstring(L, s + pos, size);
            pos += size;
            ++results;
            continue;
        }
        const long count = given < 0 ? 1 : given;
        for (long k = 0; k < count && more; ++k)
        {
            luaL_checkstack(L, 1, "too many results");
            switch (c)
            {
            case 'z': {
                const void* end = std::memchr(s + pos, '\0', length - pos);
                if (!end)
                {
                    more = false;
                    break;
                }
                const size_t size = static_cast<const char*>(end) - (s + pos);
                lua_pushlstring(L, s + pos, size);
                // Steps over the terminator as well, which is not part of the result.
                pos += size + 1;
                break;
            }
            case 'p': more = unpackCounted<uint8_t>(L, s, length, pos, order); break;
            case 'P': more = unpackCounted<uint16_t>(L, s, length, pos, order); break;
            case 'a': more = unpackCounted<size_t>(L, s, length, pos, order); break;
            case 'f': more = unpackNumber<float>(L, s, length, pos, order); break;
            case 'd': more = unpackNumber<double>(L, s, length, pos, order); break;
            case 'n': more = unpackNumber<lua_Number>(L, s, length, pos, order); break;
            case 'c': more = unpackNumber<signed char>(L, s, length, pos, order); break;
            case 'b': more = unpackNumber<unsigned char>(L, s, length, pos, order); break;
            case 'h': more = unpackNumber<short>(L, s, length, pos, order); break;
            case 'H': more = unpackNumber<unsigned short>(L, s, length, pos, order); break;
            case 'i': more = unpackNumber<int>(L, s, length, pos, order); break;
            case 'I': more = unpackNumber<unsigned int>(L, s, length, pos, order); break;
            case 'l': more = unpackNumber<long>(L, s, length, pos, order); break;
            case 'L': more = unpackNumber<unsigned long>(L, s, length, pos, order); break;
            default: return luaL_error(L, "bad format option '%c'", c);
            }
            // A read that fails pushes nothing, so results stays equal to the number of values on
            // the stack.
            if (more)
                ++results;
        }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(pos + 1));
    // Moves the position below the values: with 2 results it goes to index -3, giving position,
    // first, second. It is 1-based, so it can be passed as the start of the next call.
    lua_insert(L, -(results + 1));
    return results + 1;
}

}  // namespace

extern "C" int luaopen_pack(lua_State* L)
{
    lua_getglobal(L, "string");
    // If the string library is not open, nothing is installed and no error is raised.
    if (lua_istable(L, -1))
    {
        lua_pushcfunction(L, pack);
        lua_setfield(L, -2, "pack");
        lua_pushcfunction(L, unpack);
        lua_setfield(L, -2, "unpack");
    }
    lua_pop(L, 1);
    return 0;
}
