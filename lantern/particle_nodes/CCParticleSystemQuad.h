#ifndef LANTERN_PARTICLE_NODES_CCPARTICLESYSTEMQUAD_H
#define LANTERN_PARTICLE_NODES_CCPARTICLESYSTEMQUAD_H

#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCSpriteFrame;

/** A particle system drawn as one textured, coloured square per live particle: from its own
 *  buffers with one draw call, or through a CCParticleBatchNode's atlas. */
class CCParticleSystemQuad : public CCParticleSystem
{
public:
    static CCParticleSystemQuad* create();
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);
    static CCParticleSystemQuad* create(const char* plistFile);

    CCParticleSystemQuad();
    virtual ~CCParticleSystemQuad();

    virtual bool initWithTotalParticles(unsigned int numberOfParticles) override;
    bool allocMemory();
    void initIndices();
    void setupVBOandVAO();
    void initTexCoordsWithRect(const CCRect& rect);
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    /** Maps the whole texture; null clears it, and the system then draws nothing. */
    virtual void setTexture(CCTexture2D* texture) override;
    void setDisplayFrame(CCSpriteFrame* spriteFrame);

    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override;
    /** Uploads the quads of the particles handed to the renderer in this update. */
    virtual void postStep() override;
    virtual void draw() override;
    /** Grows or shrinks the pool and restarts the system; growth is refused while batched. */
    virtual void setTotalParticles(unsigned int totalParticles) override;
    virtual void setBatchNode(CCParticleBatchNode* batchNode) override;

    /** The system's own quads (null while batched). */
    ccV3F_C4B_T2F_Quad* getQuads() { return m_pQuads; }

protected:
    void releaseBuffers();
    ccV3F_C4B_T2F_Quad* quadsInUse();

    ccV3F_C4B_T2F_Quad* m_pQuads;
    GLushort* m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
};

NS_CC_END

#endif
