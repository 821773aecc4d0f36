/*
 * Turns the live particles of the base system into textured quads, kept either in buffers of its
 * own or in a run of slots inside a batch node's atlas. Unbatched, updateQuadWithParticle fills
 * quads in memory, postStep uploads the ones written, and draw renders them with one indexed call.
 * Batched, the quads are written straight into the atlas and the system's own buffers are given
 * up; setBatchNode moves the system between the two states. m_uTotalParticles sizes the index list
 * and the GL buffers, so it must be set before initIndices runs, and setupVBOandVAO must follow to
 * upload the result.
 */
#include "particle_nodes/CCParticleSystemQuad.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

namespace {

const float kDegreesToRadians = 0.01745329238474369f;

/** A colour channel scaled to bytes: truncated toward zero, low byte kept; not-a-number and
 *  values beyond any integer give 0. */
inline GLubyte colourByte(float v)
{
    // Converting an out-of-range float to int is undefined in C++, so the range is tested first.
    // Not-a-number fails both comparisons and lands here too.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
    {
        return 0;
    }
    // Values wrap rather than clamp: a channel of 1.5 gives 382.5, truncated to 382, whose low
    // byte is 126; -0.1 gives -25, whose low byte is 231.
    return static_cast<GLubyte>(static_cast<int>(v) & 0xFF);
}

// The buffers come from calloc and are later resized with realloc, so a unique_ptr must release
// them with free, not with its default delete.
struct FreeBuffer
{
    void operator()(void* buffer) const { free(buffer); }
};

/** Zero-filled quads and indices for count particles (at least one record, so that null always
 *  means failure); false, with nothing held, when either cannot be had. */
bool allocateBuffers(unsigned int count, ccV3F_C4B_T2F_Quad** quads, GLushort** indices)
{
    const size_t records = count ? count : 1;
    *quads = static_cast<ccV3F_C4B_T2F_Quad*>(calloc(records, sizeof(ccV3F_C4B_T2F_Quad)));
    *indices = static_cast<GLushort*>(calloc(records * 6, sizeof(GLushort)));
    if (*quads && *indices)
    {
        return true;
    }
    CCLog("lantern: Particle system: not enough memory");
    // One of the two may have succeeded; free ignores the null one.
    free(*quads);
    free(*indices);
    *quads = nullptr;
    *indices = nullptr;
    return false;
}

}  // namespace

CCParticleSystemQuad* CCParticleSystemQuad::create()
{
    return ccCreateIfInit<CCParticleSystemQuad>([&](CCParticleSystemQuad* system) { return system->init(); });
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleSystemQuad>([&](CCParticleSystemQuad* system) { return system->initWithTotalParticles(numberOfParticles); });
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile)
{
    return ccCreateIfInit<CCParticleSystemQuad>([&](CCParticleSystemQuad* system) { return system->initWithFile(plistFile); });
}

// Null pointers and zero names mean that nothing is held. releaseBuffers and setupVBOandVAO rely
// on this when they run before any buffer exists.
CCParticleSystemQuad::CCParticleSystemQuad()
    : m_pQuads(nullptr)
    , m_pIndices(nullptr)
    , m_uVAOname(0)
    , m_pBuffersVBO{0, 0}
{
}

CCParticleSystemQuad::~CCParticleSystemQuad()
{
    // A system inside a batch gave its buffers up in setBatchNode. If the batch has ended, the
    // weak reference reads null and releaseBuffers runs on null pointers and zero names, which has
    // no effect on them.
    if (!m_pBatchNode)
    {
        releaseBuffers();
    }
}

// Resets each pointer and name after freeing it, so that a second call finds nothing to free and
// setupVBOandVAO can start again from zero.
void CCParticleSystemQuad::releaseBuffers()
{
    free(m_pQuads);
    m_pQuads = nullptr;
    free(m_pIndices);
    m_pIndices = nullptr;
    glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    // The vertex array is unbound before its name is deleted, so that no later call works on a
    // name that is gone.
    ccGLBindVAO(0);
    if (m_uVAOname)
    {
        glDeleteVertexArraysOES(1, &m_uVAOname);
        m_uVAOname = 0;
    }
}

// Allocates first, lets the base set up the pool, and only then swaps the new buffers in, so the
// old quads stay valid through each failing path.
bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    // A batched system keeps its quads in the batch's atlas. One of its own has its new buffers
    // before anything changes: a refused count or a failed allocation leaves it as it was.
    ccV3F_C4B_T2F_Quad* quads = nullptr;
    GLushort* indices = nullptr;
    // A count above the limit allocates nothing here; the base call below is left to refuse it.
    const bool ownBuffers = !m_pBatchNode && numberOfParticles <= kCCParticleMaxTotal;
    if (ownBuffers && !allocateBuffers(numberOfParticles, &quads, &indices))
    {
        return false;
    }
    // Held here until taken: a refusal, or an assertion that unwinds, frees them.
    std::unique_ptr<ccV3F_C4B_T2F_Quad, FreeBuffer> heldQuads(quads);
    std::unique_ptr<GLushort, FreeBuffer> heldIndices(indices);
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles))
    {
        return false;
    }
    if (ownBuffers)
    {
        free(m_pQuads);
        free(m_pIndices);
        // Ownership passes from the holders to the members, which releaseBuffers frees later.
        m_pQuads = heldQuads.release();
        m_pIndices = heldIndices.release();
        // Both calls size their work by m_uTotalParticles, so they come after the base
        // initialisation, and the indices must be in place before they are uploaded.
        initIndices();
        setupVBOandVAO();
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// Gives a system that has left its batch fresh, zero-filled buffers for m_uTotalParticles. The
// batch node must already be cleared and the old buffers released.
bool CCParticleSystemQuad::allocMemory()
{
    CCAssert(!m_pQuads && !m_pIndices, "Memory already alloced");
    CCAssertOrReturn(!m_pBatchNode, "Memory should not be alloced when not using batchNode", false);
    free(m_pQuads);
    free(m_pIndices);
    return allocateBuffers(m_uTotalParticles, &m_pQuads, &m_pIndices);
}

// Writes two triangles per quad over its four consecutive vertices: particle 2 uses vertices 8 to
// 11 and gets the indices 8, 9, 10 and 11, 10, 9. The pool limit of 16384 makes the last vertex
// 65535, the largest value a GLushort holds.
void CCParticleSystemQuad::initIndices()
{
    if (!m_pIndices)
    {
        return;
    }
    for (unsigned int i = 0; i < m_uTotalParticles; ++i)
    {
        const unsigned int i6 = i * 6;
        const unsigned int i4 = i * 4;
        m_pIndices[i6 + 0] = static_cast<GLushort>(i4 + 0);
        m_pIndices[i6 + 1] = static_cast<GLushort>(i4 + 1);
        m_pIndices[i6 + 2] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 5] = static_cast<GLushort>(i4 + 1);
        m_pIndices[i6 + 4] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 3] = static_cast<GLushort>(i4 + 3);
    }
}

// Rebuilds the GL objects from the current quads and indices. It is needed whenever the capacity
// changes, because postStep only overwrites part of the existing storage and cannot enlarge it.
void CCParticleSystemQuad::setupVBOandVAO()
{
    ccGLBindVAO(0);
    // On the first call both names are 0, which glDeleteBuffers ignores.
    glDeleteBuffers(2, m_pBuffersVBO);
    if (m_uVAOname)
    {
        glDeleteVertexArraysOES(1, &m_uVAOname);
    }

    glGenVertexArraysOES(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);

    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ccV3F_C4B_T2F_Quad) * m_uTotalParticles, m_pQuads, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    // Only x and y are passed, so GL supplies 0 for z. The pointer arguments are byte offsets into
    // the buffer bound to GL_ARRAY_BUFFER, which is why that binding comes first.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    // The quads change with each update and the indices only when the capacity does, hence the
    // different usage hints.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(GLushort) * m_uTotalParticles * 6, m_pIndices, GL_STATIC_DRAW);

    // The vertex array records the element buffer binding, so it must be unbound first; clearing
    // GL_ELEMENT_ARRAY_BUFFER while it is bound would leave draw without indices.
    ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR_DEBUG();
}

// Returns the first of this system's m_uTotalParticles quads, wherever they live now. Callers must
// expect null. For example, a run of 50 starting at slot 100 needs an atlas capacity of at least
// 150.
ccV3F_C4B_T2F_Quad* CCParticleSystemQuad::quadsInUse()
{
    if (!m_pBatchNode)
    {
        return m_pQuads;
    }
    CCTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
    // The run must lie inside the atlas; a batch that could not make room holds no run.
    if (!atlas || m_uAtlasIndex + m_uTotalParticles > atlas->getCapacity())
    {
        return nullptr;
    }
    return atlas->getQuads() + m_uAtlasIndex;
}

// Takes a rectangle in points and writes the same texture coordinates into each quad of the pool,
// live or not, since updateQuadWithParticle sets only colours and positions. Only memory changes
// here; own quads still have to be uploaded.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect)
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const CCRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                      pointRect.size.height * scale);

    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_pTexture)
    {
        // The divisor is the full pixel width of the texture, padding included: 50 points at scale
        // 2 are 100 pixels, which in a texture 128 pixels wide end at u = 0.78125.
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    const float top = rect.origin.y / high;
    // v grows downward through the image, so the bottom vertices take the larger value.
    const float bottom = top + rect.size.height / high;

    ccV3F_C4B_T2F_Quad* quads = quadsInUse();
    if (!quads)
    {
        return;
    }
    for (unsigned int i = 0; i < m_uTotalParticles; i++)
    {
        quads[i].bl.texCoords.u = left;
        quads[i].bl.texCoords.v = bottom;
        quads[i].br.texCoords.u = right;
        quads[i].br.texCoords.v = bottom;
        quads[i].tl.texCoords.u = left;
        quads[i].tl.texCoords.v = top;
        quads[i].tr.texCoords.u = right;
        quads[i].tr.texCoords.v = top;
    }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect)
{
    // The texture is replaced only when its GL name differs, but the coordinates are recalculated
    // each time, because the rectangle may have changed.
    if (!m_pTexture || (texture && texture->getName() != m_pTexture->getName()))
    {
        CCParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture)
{
    if (!texture)
    {
        CCParticleSystem::setTexture(nullptr);
        return;
    }
    const CCSize size = texture->getContentSize();
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* spriteFrame)
{
    CCAssertOrReturn(spriteFrame != nullptr, "Argument must be non-nil");
    CCAssert(spriteFrame->getOffsetInPixels().equals(CCPointZero),
             "QuadParticle only supports SpriteFrames with no offsets");
    CCTexture2D* texture = spriteFrame->getTexture();
    if (!m_pTexture || (texture && texture->getName() != m_pTexture->getName()))
    {
        setTexture(texture);
    }
}

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    ccV3F_C4B_T2F_Quad* quad = nullptr;
    if (m_pBatchNode)
    {
        CCTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
        // In a batch each particle keeps its own slot through atlasIndex, counted from the start
        // of the system's run.
        unsigned int index = m_uAtlasIndex + particle->atlasIndex;
        if (!atlas || index >= atlas->getCapacity())
        {
            return;
        }
        quad = atlas->getQuads() + index;
    }
    else
    {
        if (!m_pQuads)
        {
            return;
        }
        // Own quads are packed in the order of the update, so the first m_uParticleIdx quads are
        // the ones postStep uploads and draw renders.
        quad = m_pQuads + m_uParticleIdx;
    }

    const ccColor4F& c = particle->color;
    ccColor4B color;
    // With premultiplied alpha the colour channels are scaled by alpha as well: red 1.0 at alpha
    // 0.5 becomes 127 instead of 255.
    if (m_bOpacityModifyRGB)
    {
        color.r = colourByte(c.r * c.a * 255);
        color.g = colourByte(c.g * c.a * 255);
        color.b = colourByte(c.b * c.a * 255);
    }
    else
    {
        color.r = colourByte(c.r * 255);
        color.g = colourByte(c.g * 255);
        color.b = colourByte(c.b * 255);
    }
    color.a = colourByte(c.a * 255);
    quad->bl.colors = color;
    quad->br.colors = color;
    quad->tl.colors = color;
    quad->tr.colors = color;

    const float size2 = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0)
    {
        const float x1 = -size2, y1 = -size2;
        const float x2 = size2, y2 = size2;
        // Particle rotation is clockwise in degrees, while the formulas below turn
        // counter-clockwise, hence the minus sign. With size 10 and rotation 90, the bottom left
        // corner (-5, -5) moves to (-5, 5).
        const float r = -(particle->rotation * kDegreesToRadians);
        const float cr = cosf(r);
        const float sr = sinf(r);
        quad->bl.vertices.x = x1 * cr - y1 * sr + x;
        quad->bl.vertices.y = x1 * sr + y1 * cr + y;
        quad->br.vertices.x = x2 * cr - y1 * sr + x;
        quad->br.vertices.y = x2 * sr + y1 * cr + y;
        quad->tr.vertices.x = x2 * cr - y2 * sr + x;
        quad->tr.vertices.y = x2 * sr + y2 * cr + y;
        quad->tl.vertices.x = x1 * cr - y2 * sr + x;
        quad->tl.vertices.y = x1 * sr + y2 * cr + y;
    }
    else
    {
        quad->bl.vertices.x = x - size2;
        quad->bl.vertices.y = y - size2;
        quad->br.vertices.x = x + size2;
        quad->br.vertices.y = y - size2;
        quad->tl.vertices.x = x - size2;
        quad->tl.vertices.y = y + size2;
        quad->tr.vertices.x = x + size2;
        quad->tr.vertices.y = y + size2;
    }
}

void CCParticleSystemQuad::postStep()
{
    // Only the quads written in this update are drawn, so only they go to the GPU.
    if (!m_pQuads || m_uParticleIdx == 0)
    {
        return;
    }
    // The array buffer binding is not part of the vertex array state, so the upload needs no
    // vertex array bound.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(ccV3F_C4B_T2F_Quad) * m_uParticleIdx, m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR_DEBUG();
}

void CCParticleSystemQuad::draw()
{
    if (!m_pTexture)
    {
        return;
    }
    CCAssertOrReturn(!m_pBatchNode, "draw should not be called when added to a particleBatchNode");
    if (!m_pQuads)
    {
        return;
    }
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    // The particles written in the last update; visibility may have changed since.
    ccGLBindVAO(m_uVAOname);
    // Six indices per particle, so 10 particles draw 60 indices. The null pointer means offset 0
    // in the element buffer recorded by the vertex array.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_uParticleIdx * 6), GL_UNSIGNED_SHORT, nullptr);
    g_uNumberOfDraws++;
    CHECK_GL_ERROR_DEBUG();
}

// Unlike the base version, this one can grow the pool, along with its quads and indices, up to
// kCCParticleMaxTotal. The system is reset afterwards, even when the count is unchanged.
void CCParticleSystemQuad::setTotalParticles(unsigned int tp)
{
    // A batched system's run in the atlas has a fixed length.
    if (m_pBatchNode && tp != m_uTotalParticles)
    {
        CCLog("Particle system: cannot resize a system inside a batch node (%u to %u)", m_uTotalParticles,
              tp);
        return;
    }
    if (tp > m_uAllocatedParticles)
    {
        if (tp > kCCParticleMaxTotal)
        {
            CCLog("lantern: Particle system: %u particles exceed the limit of %u", tp, kCCParticleMaxTotal);
            return;
        }
        // realloc returns null on failure and leaves the old block valid, so each result is
        // checked before it replaces the member. A block that did move must be stored at once,
        // because its old address is no longer valid.
        tCCParticle* particlesNew = static_cast<tCCParticle*>(realloc(m_pParticles, tp * sizeof(tCCParticle)));
        if (particlesNew)
        {
            m_pParticles = particlesNew;
        }
        ccV3F_C4B_T2F_Quad* quadsNew =
            static_cast<ccV3F_C4B_T2F_Quad*>(realloc(m_pQuads, tp * sizeof(ccV3F_C4B_T2F_Quad)));
        if (quadsNew)
        {
            m_pQuads = quadsNew;
        }
        GLushort* indicesNew = static_cast<GLushort*>(realloc(m_pIndices, tp * 6 * sizeof(GLushort)));
        if (indicesNew)
        {
            m_pIndices = indicesNew;
        }
        if (!particlesNew || !quadsNew || !indicesNew)
        {
            CCLog("Particle system: out of memory");
            // Some blocks may have grown by now, but the recorded counts are still the old ones.
            return;
        }
        // realloc keeps the old contents and leaves the new tail uninitialised; clearing the whole
        // length wipes the live particles too.
        memset(static_cast<void*>(m_pParticles), 0, tp * sizeof(tCCParticle));
        memset(m_pQuads, 0, tp * sizeof(ccV3F_C4B_T2F_Quad));
        memset(m_pIndices, 0, tp * 6 * sizeof(GLushort));
        m_uAllocatedParticles = tp;
        // initIndices and setupVBOandVAO both read this count, so it is raised before they run.
        m_uTotalParticles = tp;
        initIndices();
        setupVBOandVAO();
        // The texture coordinates were cleared with the quads.
        if (m_pTexture)
        {
            const CCSize size = m_pTexture->getContentSize();
            // The vertex buffer was filled before this point, so these coordinates reach the GPU
            // with the next postStep.
            initTexCoordsWithRect(CCRect(0, 0, size.width, size.height));
        }
    }
    else
    {
        m_uTotalParticles = tp;
    }
    resetSystem();
}

void CCParticleSystemQuad::setBatchNode(CCParticleBatchNode* batchNode)
{
    // A batch that has ended reads null, but the quads were its.
    CCParticleBatchNode* oldBatch = m_pBatchNode.get();
    // Read before the base call, which switches the system to the new batch node.
    const bool wasBatched = m_bBatched;
    // Passing null when the old batch has ended makes both pointers null, yet the system must
    // still get its own buffers back; wasBatched tells that case from one that was never batched.
    if (oldBatch == batchNode && (batchNode || !wasBatched))
    {
        return;
    }
    CCParticleSystem::setBatchNode(batchNode);

    if (!batchNode)
    {
        // Leaving: fresh buffers of its own and the batch's texture.
        if (!allocMemory())
        {
            // Without quads, updateQuadWithParticle, postStep and draw each return early, so the
            // system shows nothing.
            return;
        }
        initIndices();
        if (oldBatch)
        {
            // The batch node is already cleared, so the texture coordinates go into the new quads,
            // in time for the upload by setupVBOandVAO.
            setTexture(oldBatch->getTexture());
        }
        setupVBOandVAO();
    }
    else if (!wasBatched)
    {
        // Joining: the quads move into the batch's atlas.
        ccV3F_C4B_T2F_Quad* target = quadsInUse();
        if (target && m_pQuads)
        {
            memcpy(target, m_pQuads, m_uTotalParticles * sizeof(ccV3F_C4B_T2F_Quad));
            // Every quad of the run is drawn: those of dead particles must be blank.
            for (unsigned int i = m_uParticleCount; i < m_uTotalParticles; i++)
            {
                // Live particles fill the front of the pool, so the slots from m_uParticleCount up
                // to the end of the run belong to dead ones.
                m_pBatchNode->disableParticle(m_uAtlasIndex + i);
            }
        }
        // Only after the copy, since it frees the quads that were the source.
        releaseBuffers();
    }
}

NS_CC_END
