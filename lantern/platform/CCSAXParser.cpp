/*
 * Turns XML into start, end and text callbacks. The file overload loads the bytes and hands them
 * to the buffer overload, which builds a whole tinyxml2 document and then walks it with an
 * XmlSaxHander. That handler calls the static functions here, which pass each event to the
 * delegator. Because parsing finishes before the walk begins, a malformed document produces no
 * events at all. The delegator must be set before parsing.
 */
#include "platform/CCSAXParser.h"

#include <memory>

#include <tinyxml2.h>

#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "platform/XmlSaxHander.h"

NS_CC_BEGIN

CCSAXParser::CCSAXParser()
    : m_pDelegator(nullptr)
{
}

CCSAXParser::~CCSAXParser()
{
}

bool CCSAXParser::init(const char* pszEncoding)
{
    CC_UNUSED_PARAM(pszEncoding);
    return true;
}

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength)
{
    if (!pXMLData)
    {
        return false;
    }
    // Entities are decoded, and runs of spaces inside text are not collapsed.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(pXMLData, uDataLength) != tinyxml2::XML_SUCCESS)
    {
        CCLog("CCSAXParser: XML error: %s", document.ErrorStr());
        return false;
    }
    XmlSaxHander handler;
    handler.setCCSAXParserImp(this);
    // The handler's visits all return true, so nothing stops the walk early.
    return document.Accept(&handler);
}

bool CCSAXParser::parse(const char* pszFile)
{
    unsigned long size = 0;
    // Owned here: a delegate's assertion may leave the parse as a script error.
    std::unique_ptr<unsigned char[]> data(CZHelperFunc::getFileData(pszFile, "rb", &size));
    if (!data || size == 0)
    {
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.get()), static_cast<unsigned int>(size));
}

void CCSAXParser::startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts)
{
    // The context must be the CCSAXParser pointer that the handler was given; it also goes on to
    // the delegator unchanged.
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    CCAssertOrReturn(parser->m_pDelegator, "CCSAXParser: no delegator set");
    parser->m_pDelegator->startElement(ctx, reinterpret_cast<const char*>(name), reinterpret_cast<const char**>(atts));
}

void CCSAXParser::endElement(void* ctx, const CC_XML_CHAR* name)
{
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    CCAssertOrReturn(parser->m_pDelegator, "CCSAXParser: no delegator set");
    parser->m_pDelegator->endElement(ctx, reinterpret_cast<const char*>(name));
}

void CCSAXParser::textHandler(void* ctx, const CC_XML_CHAR* name, int len)
{
    CCSAXParser* parser = static_cast<CCSAXParser*>(ctx);
    CCAssertOrReturn(parser->m_pDelegator, "CCSAXParser: no delegator set");
    parser->m_pDelegator->textHandler(ctx, reinterpret_cast<const char*>(name), len);
}

void CCSAXParser::setDelegator(CCSAXDelegator* pDelegator)
{
    m_pDelegator = pDelegator;
}

NS_CC_END
