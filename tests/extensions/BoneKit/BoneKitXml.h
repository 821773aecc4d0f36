#ifndef LANTERN_TESTS_EXTENSIONS_BONEKIT_BONEKITXML_H
#define LANTERN_TESTS_EXTENSIONS_BONEKIT_BONEKITXML_H

#include <memory>
#include <stdexcept>
#include <string>

#include <tinyxml2.h>

#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "support/TestHelpers.h"

namespace boneKit {
namespace test {

/** Reads a skeleton document given as text; the reader's exceptions pass through. */
inline std::unique_ptr<SkeletonData> parseSkeleton(const std::string& xml)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
    {
        throw std::runtime_error("test document does not parse: " + xml);
    }
    XMLDataParser parser;
    return std::unique_ptr<SkeletonData>(parser.parseSkeletonData(document.RootElement()));
}

inline std::unique_ptr<TextureAtlasData> parseAtlas(const std::string& xml, float scale = 1)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
    {
        throw std::runtime_error("test document does not parse: " + xml);
    }
    XMLDataParser parser;
    return std::unique_ptr<TextureAtlasData>(parser.parseTextureAtlasData(document.RootElement(), scale));
}

/** A skeleton document at 24 frames a second holding one armature "a" with the given body. */
inline std::string armatureDocument(const std::string& body)
{
    return "<boneKit version=\"2.3\" frameRate=\"24\" name=\"s\"><armature name=\"a\">" + body +
           "</armature></boneKit>";
}

/** One root bone "b" and a 48-frame (2 s) animation "m" with a timeline of the bone holding
 *  the given frames. */
inline std::string timelineDocument(const std::string& frames)
{
    return armatureDocument("<bone name=\"b\"/><animation name=\"m\" duration=\"48\" scale=\"1\">"
                            "<timeline name=\"b\" scale=\"1\">" +
                            frames + "</timeline></animation>");
}

inline std::string heroSkeletonText()
{
    return lantern::test::readFile(lantern::test::fixturePath("BoneKit/hero/skeleton.xml"));
}

inline std::string heroAtlasText()
{
    return lantern::test::readFile(lantern::test::fixturePath("BoneKit/hero/texture.xml"));
}

}  // namespace test
}  // namespace boneKit

#endif
