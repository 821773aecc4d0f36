/*
 * Translates tinyxml2's visitor calls into CCSAXParser's static callbacks, with the parser as
 * context.
 */
#include "platform/XmlSaxHander.h"

#include <cstring>
#include <vector>

NS_CC_BEGIN

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute)
{
    // Names and values alternate, ending in null: x="1" y="2" gives x, 1, y, 2, null. The array
    // lives only for this call, so a receiver must copy what it keeps.
    std::vector<const char*> attsVector;
    for (const tinyxml2::XMLAttribute* attrib = firstAttribute; attrib; attrib = attrib->Next())
    {
        attsVector.push_back(attrib->Name());
        attsVector.push_back(attrib->Value());
    }
    // This entry also keeps &attsVector[0] valid for an element without attributes.
    attsVector.push_back(nullptr);
    CCSAXParser::startElement(m_ccsaxParserImp, reinterpret_cast<const CC_XML_CHAR*>(element.Value()),
                              reinterpret_cast<const CC_XML_CHAR**>(&attsVector[0]));
    // Returning true lets tinyxml2 descend into the children.
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element)
{
    CCSAXParser::endElement(m_ccsaxParserImp, reinterpret_cast<const CC_XML_CHAR*>(element.Value()));
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text)
{
    const char* value = text.Value();
    CCSAXParser::textHandler(m_ccsaxParserImp, reinterpret_cast<const CC_XML_CHAR*>(value),
                             static_cast<int>(strlen(value)));
    return true;
}

NS_CC_END
