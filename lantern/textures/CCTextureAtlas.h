#ifndef LANTERN_TEXTURES_CCTEXTUREATLAS_H
#define LANTERN_TEXTURES_CCTEXTUREATLAS_H

#include "base_nodes/CCOwned.h"
#include "ccTypes.h"
#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCTexture2D;

/** A growable array of quads over one texture, mirrored in a GL vertex buffer and drawn with
 *  indexed triangles. Main thread only. */
class CCTextureAtlas : public CCObject
{
public:
    /** Quads one block of 16-bit indices addresses. */
    static const unsigned int kMaxQuadsPerShortIndexBlock = 16384;
    /** The largest capacity an atlas takes, in quads: init and resize refuse more (logged). */
    static const unsigned int kMaxCapacity = 1u << 21;

    CCTextureAtlas();
    virtual ~CCTextureAtlas();

    virtual unsigned int getTotalQuads() { return m_uTotalQuads; }
    virtual unsigned int getCapacity() { return m_uCapacity; }
    virtual CCTexture2D* getTexture() { return m_pTexture; }
    virtual void setTexture(CCTexture2D* texture);
    /** Marks the atlas dirty: callers write quads through the pointer. */
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* file, unsigned int capacity);
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    void updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeQuadsAtIndex(unsigned int index, unsigned int amount);
    void removeAllQuads();
    void increaseTotalQuadsWith(unsigned int amount);
    void moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex);
    void moveQuadsFromIndex(unsigned int index, unsigned int newIndex);
    void fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount);
    bool resizeCapacity(unsigned int newCapacity);

    void drawNumberOfQuads(unsigned int n, unsigned int start);
    void drawQuads();

    /** True when the index buffer holds 32-bit indices (capacity above one 16-bit block and
     *  the GPU takes them). */
    bool usesWideIndices() const { return m_pWideIndices != nullptr; }
    bool isDirty() const { return m_bDirty; }

private:
    /** New index storage for the capacity in narrow or wide; false when it cannot be had. */
    static bool allocateIndices(unsigned int capacity, GLushort** narrow, GLuint** wide);
    void freeIndices();
    void setupIndices();
    void setupVBOandVAO();
    void uploadIndices();
    void pointAttributesAt(unsigned int firstQuad);

    GLushort* m_pIndices;
    GLuint* m_pWideIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
    bool m_bDirty;
    unsigned int m_uTotalQuads;
    unsigned int m_uCapacity;
    CCOwned<CCTexture2D> m_pTexture{this};
    ccV3F_C4B_T2F_Quad* m_pQuads;
};

NS_CC_END

#endif
