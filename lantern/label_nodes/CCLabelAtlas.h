/*
 * Declares a label that takes its characters from an image divided into equal cells, counted from
 * a start character. The create functions and init overloads lead to the text setter, which stores
 * the string and has the quads rebuilt.
 */
#ifndef LANTERN_LABEL_NODES_CCLABELATLAS_H
#define LANTERN_LABEL_NODES_CCLABELATLAS_H

#include <string>

#include "CCLabelProtocol.h"
#include "base_nodes/CCAtlasNode.h"

NS_CC_BEGIN

/** A one-line text drawn from a fixed-cell character map, one quad per byte. */
class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol
{
public:
    static CCLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    static CCLabelAtlas* create(const char* string, const char* fntFile);

    CCLabelAtlas();
    virtual ~CCLabelAtlas();

    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, const char* fntFile);

    virtual void updateAtlasValues() override;
    virtual void setString(const char* label) override;
    virtual const char* getString(void) override;

protected:
    std::string m_sString;
    /* Character code of the map's first cell; it is subtracted from each byte of the text to find
       that byte's cell. */
    unsigned int m_uMapStartChar;
};

NS_CC_END

#endif
