#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_READER_SCENEFILEWRITER_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_READER_SCENEFILEWRITER_H

#include <cstdio>
#include <string>
#include <vector>

namespace lantern {
namespace test {

/**
 * Scene files as JSON text with every object's members at the positions of the binary form,
 * so that the same text also converts (CsbWriter::fromJson) into its binary twin.
 */
struct SceneObj
{
    std::string cls = "CCNode";
    int tag = -1;
    float x = 0, y = 0;
    int visible = 1, zorder = 0;
    float scalex = 1, scaley = 1, rotation = 0;
    std::vector<std::string> components;  // JSON objects
    std::vector<SceneObj> children;
};

inline std::string sceneNum(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline std::string sceneList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

inline std::string sceneProperties(const SceneObj& o)
{
    return "\"x\":" + sceneNum(o.x) + ",\"y\":" + sceneNum(o.y) + ",\"visible\":" + std::to_string(o.visible)
           + ",\"objecttag\":" + std::to_string(o.tag) + ",\"zorder\":" + std::to_string(o.zorder)
           + ",\"scalex\":" + sceneNum(o.scalex) + ",\"scaley\":" + sceneNum(o.scaley)
           + ",\"rotation\":" + sceneNum(o.rotation);
}

/** A game object: class name at 1, children at 12, components at 13. */
inline std::string sceneGameObject(const SceneObj& o)
{
    std::vector<std::string> kids;
    for (const SceneObj& c : o.children)
        kids.push_back(sceneGameObject(c));
    return "{\"name\":\"n\",\"classname\":\"" + o.cls + "\"," + sceneProperties(o) + ",\"f10\":0,\"f11\":0,"
           + "\"gameobjects\":" + sceneList(kids) + ",\"components\":" + sceneList(o.components) + "}";
}

/** The root: game objects at 11, triggers at 13, components at 15. */
inline std::string sceneRoot(const SceneObj& o, const std::string& triggers = "[]")
{
    std::vector<std::string> kids;
    for (const SceneObj& c : o.children)
        kids.push_back(sceneGameObject(c));
    return "{\"classname\":\"" + o.cls + "\",\"name\":\"scene\"," + sceneProperties(o)
           + ",\"f10\":0,\"gameobjects\":" + sceneList(kids) + ",\"f12\":0,\"Triggers\":" + triggers
           + ",\"f14\":0,\"components\":" + sceneList(o.components) + "}";
}

/** A file data object; an empty resource type text writes null. */
inline std::string sceneFileData(const std::string& path, const std::string& plist = "",
                                 const std::string& resourceType = "0")
{
    return "{\"path\":\"" + path + "\",\"plistFile\":\"" + plist
           + "\",\"resourceType\":" + (resourceType.empty() ? "null" : resourceType) + "}";
}

/** A render or audio entry: class 1, name 2, file data 4, loop 5, selected movement 6. An
 *  empty name writes null. */
inline std::string sceneEntry(const std::string& cls, const std::string& name, const std::string& fileData,
                              int loop = 0, const std::string& movement = "")
{
    return "{\"__type\":\"c\",\"classname\":\"" + cls + "\",\"name\":"
           + (name.empty() ? std::string("null") : "\"" + name + "\"") + ",\"f3\":0,\"fileData\":" + fileData
           + ",\"loop\":" + std::to_string(loop) + ",\"selectedactionname\":\"" + movement + "\"}";
}

/** An attribute entry: class 1, name 2, file data 3. */
inline std::string sceneAttributeEntry(const std::string& name, const std::string& fileData)
{
    return "{\"__type\":\"c\",\"classname\":\"CCComAttribute\",\"name\":\"" + name + "\",\"fileData\":" + fileData
           + "}";
}

/** A controller entry, of which nothing is read. */
inline std::string sceneControllerEntry(const std::string& name = "")
{
    return "{\"__type\":\"c\",\"classname\":\"CCComController\""
           + (name.empty() ? std::string() : ",\"name\":\"" + name + "\"") + "}";
}

}  // namespace test
}  // namespace lantern

#endif
