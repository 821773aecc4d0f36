/*
 * Keeps an array of textured quads in client memory, mirrors it in a GL vertex buffer and draws
 * runs of it with one texture. Edits change m_pQuads and m_uTotalQuads, and m_bDirty tells
 * drawNumberOfQuads to copy the used quads to the buffer before it draws. The index data depends
 * on the capacity, not on the quads, so it is built at init and on resize, with 16-bit or 32-bit
 * indices. Whichever of the two index arrays exists decides how a draw proceeds. An init method
 * must succeed before quads are edited or drawn.
 */
#include "textures/CCTextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

const unsigned int kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
const unsigned int kVertexBytes = sizeof(ccV3F_C4B_T2F);

// Looks for the name as a whole word in the space-separated extension list. A plain strstr would
// also accept a longer name that contains this one, so both neighbours of a hit are checked. A
// null string, as without a current GL context, counts as unsupported.
bool hasElementIndexUint()
{
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ext) return false;
    const char* name = "GL_OES_element_index_uint";
    size_t len = strlen(name);
    for (const char* p = strstr(ext, name); p; p = strstr(p + 1, name))
    {
        bool startOk = p == ext || p[-1] == ' ';
        bool endOk = p[len] == '\0' || p[len] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// Writes two triangles per quad that share the edge between vertices 1 and 2: quad 2 gets 8, 9, 10
// and 11, 10, 9. Numbering restarts after every block quads, so with a block of 100, quad 102 gets
// the same values. With GLushort, block * 4 - 1 must not exceed 65535 or the values would wrap. A
// capacity of 0 never reaches the modulo.
template <typename T>
void writeIndices(T* indices, unsigned int capacity, unsigned int block)
{
    for (unsigned int i = 0; i < capacity; i++)
    {
        T base = static_cast<T>((i % block) * 4);
        T* q = indices + i * 6;
        q[0] = base;
        q[1] = base + 1;
        q[2] = base + 2;
        q[3] = base + 3;
        q[4] = base + 2;
        q[5] = base + 1;
    }
}

}  // namespace

CCTextureAtlas::CCTextureAtlas()
    : m_pIndices(nullptr)
    , m_pWideIndices(nullptr)
    , m_uVAOname(0)
    , m_bDirty(false)
    , m_uTotalQuads(0)
    , m_uCapacity(0)
    , m_pQuads(nullptr)
{
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
}

CCTextureAtlas::~CCTextureAtlas()
{
    free(m_pQuads);
    freeIndices();
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1]) glDeleteBuffers(2, m_pBuffersVBO);
    if (m_uVAOname)
    {
        glDeleteVertexArraysOES(1, &m_uVAOname);
        // Leaves no deleted name as the current vertex array.
        ccGLBindVAO(0);
    }
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) { m_pTexture.set(this, texture, "CCTextureAtlas::setTexture"); }

// Writes through the returned pointer cannot be seen here, so the quads count as changed at once.
// Fetch the pointer again after a draw, which clears the flag, and after resizeCapacity, whose
// realloc may move the storage.
ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads()
{
    m_bDirty = true;
    return m_pQuads;
}

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity)
{
    return ccCreateIfInit<CCTextureAtlas>([&](CCTextureAtlas* atlas) { return atlas->initWithFile(file, capacity); });
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    return ccCreateIfInit<CCTextureAtlas>([&](CCTextureAtlas* atlas) { return atlas->initWithTexture(texture, capacity); });
}

bool CCTextureAtlas::initWithFile(const char* file, unsigned int capacity)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture)
    {
        CCLog("lantern: Could not open file: %s", file ? file : "");
        return false;
    }
    return initWithTexture(texture, capacity);
}

// A capacity past the limit is refused before anything is allocated.
static bool capacityAllowed(unsigned int capacity)
{
    if (capacity > CCTextureAtlas::kMaxCapacity)
    {
        CCLog("lantern: CCTextureAtlas: capacity %u is above the limit of %u quads", capacity,
              CCTextureAtlas::kMaxCapacity);
        return false;
    }
    return true;
}

// Fills at most one of the two outputs; the caller owns the array. Wide indices are used only when
// the capacity exceeds one 16-bit block and the driver supports them. If the wide allocation
// fails, the call fails without falling back to the narrow form. For a capacity of 0 a null array
// is still success, since calloc may return null for zero bytes.
bool CCTextureAtlas::allocateIndices(unsigned int capacity, GLushort** narrow, GLuint** wide)
{
    *narrow = nullptr;
    *wide = nullptr;
    if (capacity > kMaxQuadsPerShortIndexBlock && hasElementIndexUint())
    {
        *wide = static_cast<GLuint*>(calloc(static_cast<size_t>(capacity) * 6, sizeof(GLuint)));
        return *wide != nullptr;
    }
    *narrow = static_cast<GLushort*>(calloc(static_cast<size_t>(capacity) * 6, sizeof(GLushort)));
    return *narrow != nullptr || capacity == 0;
}

void CCTextureAtlas::freeIndices()
{
    free(m_pIndices);
    free(m_pWideIndices);
    m_pIndices = nullptr;
    m_pWideIndices = nullptr;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity)
{
    CCAssertOrReturn(m_pQuads == nullptr && m_pIndices == nullptr && m_pWideIndices == nullptr,
                     "CCTextureAtlas already initialised", false);
    if (!capacityAllowed(capacity))
    {
        return false;
    }
    m_uCapacity = capacity;
    m_uTotalQuads = 0;
    m_pTexture.set(this, texture, "CCTextureAtlas::initWithTexture");

    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(calloc(capacity, kQuadBytes));
    bool indicesOk = allocateIndices(capacity, &m_pIndices, &m_pWideIndices);
    // An empty atlas is valid, so null storage is an error only for a capacity above 0. The
    // cleanup restores the uninitialised state, which lets a later init pass the check at the top.
    if (capacity > 0 && (!m_pQuads || !indicesOk))
    {
        free(m_pQuads);
        m_pQuads = nullptr;
        freeIndices();
        m_pTexture.reset();
        m_uCapacity = 0;
        return false;
    }
    setupIndices();
    setupVBOandVAO();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::setupIndices()
{
    // With the block equal to the capacity, wide indices never restart and one draw can reach
    // every quad.
    if (m_pWideIndices)
        writeIndices(m_pWideIndices, m_uCapacity, m_uCapacity);
    else if (m_pIndices)
        writeIndices(m_pIndices, m_uCapacity, kMaxQuadsPerShortIndexBlock);
}

// Needs the vertex buffer bound to GL_ARRAY_BUFFER and the atlas's VAO bound, because
// glVertexAttribPointer stores the current buffer in the current VAO. Moving the base by whole
// quads makes index 0 mean the first vertex of firstQuad. Colour bytes are normalised, so 255
// reaches the shader as 1.0.
void CCTextureAtlas::pointAttributesAt(unsigned int firstQuad)
{
    // Offsets into the bound buffer: computed as integers, never as arithmetic on a null pointer.
    const uintptr_t base = static_cast<uintptr_t>(firstQuad) * kQuadBytes;
    const auto at = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexBytes, at(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, at(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexBytes, at(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void CCTextureAtlas::uploadIndices()
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    if (m_pWideIndices)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_uCapacity * 6 * sizeof(GLuint), m_pWideIndices, GL_STATIC_DRAW);
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_uCapacity * 6 * sizeof(GLushort), m_pIndices, GL_STATIC_DRAW);
}

void CCTextureAtlas::setupVBOandVAO()
{
    glGenVertexArraysOES(1, &m_uVAOname);
    ccGLBindVAO(m_uVAOname);

    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, m_uCapacity * kQuadBytes, m_pQuads, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributesAt(0);
    uploadIndices();

    // The VAO is unbound before the element buffer; the other way round, the VAO would record
    // element buffer 0 and lose its indices.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR_DEBUG();
}

void CCTextureAtlas::updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    CCAssertOrReturn(index < m_uCapacity, "updateQuadWithTexture: Invalid index");
    // Writing past the end extends the count: index 7 with 3 quads in use makes 8, and slots 3 to
    // 6 are drawn with whatever they hold.
    if (index + 1 > m_uTotalQuads) m_uTotalQuads = index + 1;
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    CCAssertOrReturn(index < m_uCapacity, "insertQuadWithTexture: Invalid index");
    CCAssertOrReturn(m_uTotalQuads + 1 <= m_uCapacity, "invalid totalQuads");
    // Past the end the quads in between would be undefined: append at the end instead.
    if (index > m_uTotalQuads) index = m_uTotalQuads;
    // With 5 quads and index 2, quads 2 to 4 shift to 3 to 5 and slot 2 is free for the new one.
    unsigned int remaining = m_uTotalQuads - index;
    m_uTotalQuads++;
    if (remaining > 0) memmove(&m_pQuads[index + 1], &m_pQuads[index], remaining * kQuadBytes);
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    CCAssertOrReturn(index < m_uTotalQuads, "removeQuadAtIndex: Invalid index");
    unsigned int remaining = m_uTotalQuads - 1 - index;
    if (remaining > 0) memmove(&m_pQuads[index], &m_pQuads[index + 1], remaining * kQuadBytes);
    m_uTotalQuads--;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadsAtIndex(unsigned int index, unsigned int amount)
{
    // Compares by subtraction because index + amount could wrap around and pass. Removing 2 of 10
    // quads at index 8 is allowed and leaves nothing to shift.
    CCAssertOrReturn(index <= m_uTotalQuads && amount <= m_uTotalQuads - index,
                     "removeQuadAtIndex: index + amount out of bounds");
    unsigned int remaining = m_uTotalQuads - (index + amount);
    m_uTotalQuads -= amount;
    if (remaining > 0) memmove(&m_pQuads[index], &m_pQuads[index + amount], remaining * kQuadBytes);
    m_bDirty = true;
}

void CCTextureAtlas::removeAllQuads()
{
    // The storage keeps its old contents; with a count of 0, drawQuads returns before any upload.
    m_uTotalQuads = 0;
}

// Raises only the count, for quads already in the storage. The caller keeps the total within the
// capacity, since the next upload reads that many quads from m_pQuads.
void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    m_uTotalQuads += amount;
}

// Moves a run within the used quads; newIndex is where the run starts afterwards. The run is
// copied aside, the quads it passes over slide into the gap, and the run is written back. Of six
// quads, moving 2 from index 4 to 1 gives 0, 4, 5, 1, 2, 3; moving 2 from index 1 to 3 gives 0, 3,
// 4, 1, 2, 5.
void CCTextureAtlas::moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex)
{
    CCAssertOrReturn(newIndex <= m_uTotalQuads && amount <= m_uTotalQuads - newIndex,
                     "insertQuadFromIndex:atIndex: Invalid index");
    CCAssertOrReturn(oldIndex < m_uTotalQuads && amount <= m_uTotalQuads - oldIndex,
                     "insertQuadFromIndex:atIndex: Invalid index");
    if (oldIndex == newIndex || amount == 0) return;

    size_t runBytes = static_cast<size_t>(amount) * kQuadBytes;
    ccV3F_C4B_T2F_Quad* run = static_cast<ccV3F_C4B_T2F_Quad*>(malloc(runBytes));
    if (!run) return;
    memcpy(run, &m_pQuads[oldIndex], runBytes);
    if (newIndex < oldIndex)
        memmove(&m_pQuads[newIndex + amount], &m_pQuads[newIndex], (oldIndex - newIndex) * kQuadBytes);
    else
        memmove(&m_pQuads[oldIndex], &m_pQuads[oldIndex + amount], (newIndex - oldIndex) * kQuadBytes);
    memcpy(&m_pQuads[newIndex], run, runBytes);
    free(run);
    m_bDirty = true;
}

// Shifts the whole tail from index and may go past m_uTotalQuads, up to the capacity. The count
// stays as it was.
void CCTextureAtlas::moveQuadsFromIndex(unsigned int index, unsigned int newIndex)
{
    CCAssertOrReturn(index <= m_uTotalQuads, "moveQuadsFromIndex move is out of bounds");
    unsigned int amount = m_uTotalQuads - index;
    CCAssertOrReturn(newIndex <= m_uCapacity && amount <= m_uCapacity - newIndex,
                     "moveQuadsFromIndex move is out of bounds");
    if (amount > 0) memmove(&m_pQuads[newIndex], &m_pQuads[index], amount * kQuadBytes);
}

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount)
{
    CCAssertOrReturn(index <= m_uCapacity && amount <= m_uCapacity - index,
                     "fillWithEmptyQuadsFromIndex: Invalid index");
    if (amount > 0) memset(&m_pQuads[index], 0, amount * kQuadBytes);
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity) return true;
    if (!capacityAllowed(newCapacity)) return false;
    // The new storage is had before the old is given up: a failure leaves the atlas as it was.
    // The index layout depends on the capacity, so the index array is rebuilt from scratch.
    GLushort* indices = nullptr;
    GLuint* wideIndices = nullptr;
    // The indices are allocated before the realloc, because a successful realloc already gives up
    // the old quad block and could not be undone.
    const bool indicesOk = allocateIndices(newCapacity, &indices, &wideIndices);
    // At least one quad is requested, since realloc to zero bytes may return null and look like a
    // failure.
    ccV3F_C4B_T2F_Quad* quads = indicesOk ? static_cast<ccV3F_C4B_T2F_Quad*>(realloc(
        m_pQuads, static_cast<size_t>(newCapacity > 0 ? newCapacity : 1) * kQuadBytes)) : nullptr;
    if (!quads)
    {
        CCLog("lantern: CCTextureAtlas: not enough memory");
        free(indices);
        free(wideIndices);
        return false;
    }
    const unsigned int oldCapacity = m_uCapacity;
    m_pQuads = quads;
    freeIndices();
    m_pIndices = indices;
    m_pWideIndices = wideIndices;
    m_uCapacity = newCapacity;
    if (m_uTotalQuads > newCapacity) m_uTotalQuads = newCapacity;
    // realloc leaves added memory undefined; zeroing it matches the calloc at init.
    if (newCapacity > oldCapacity)
        memset(&m_pQuads[oldCapacity], 0, static_cast<size_t>(newCapacity - oldCapacity) * kQuadBytes);

    setupIndices();
    // Element buffer bindings are stored in the bound VAO, so none may be bound while the buffers
    // are refilled here.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<size_t>(m_uCapacity) * kQuadBytes, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The VAO records the element buffer binding; the name stays, only its contents change.
    uploadIndices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR_DEBUG();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

// The upload covers the quads in use, not just the n requested, so a later draw of another range
// needs no new copy. Ranges should stay within m_uTotalQuads, as quads beyond it are not uploaded.
void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start)
{
    if (n == 0) return;
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    if (m_bDirty)
    {
        // The vertex buffer is allocated for the whole capacity at init and on every resize:
        // the quads in use are written into it in place. Re-specifying it each time (orphaning)
        // lets some drivers keep every old storage alive, and the process grows frame by frame.
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_uTotalQuads) * kQuadBytes, m_pQuads);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_bDirty = false;
    }

    ccGLBindVAO(m_uVAOname);
    // One call is enough when the indices never restart or the range ends inside the first block.
    if (m_pWideIndices || start + n <= kMaxQuadsPerShortIndexBlock)
    {
        GLenum type = m_pWideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        size_t indexBytes = m_pWideIndices ? sizeof(GLuint) : sizeof(GLushort);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), type,
                       reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(start) * 6 * indexBytes));
    }
    else
    {
        // 16-bit indices repeat per block of quads: draw block by block, pointing the
        // attributes at the block's first vertex.
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        unsigned int end = start + n;
        unsigned int q = start;
        while (q < end)
        {
            // Each pass stops at a block boundary. With a block of 100, start 90 and n 30 draw 10
            // quads based at 0, then 20 based at 100.
            unsigned int block = q / kMaxQuadsPerShortIndexBlock;
            unsigned int blockEnd = (block + 1) * kMaxQuadsPerShortIndexBlock;
            unsigned int count = (end < blockEnd ? end : blockEnd) - q;
            pointAttributesAt(block * kMaxQuadsPerShortIndexBlock);
            // The index array spans the full capacity, so the offset uses q itself: six indices of
            // two bytes make 12 bytes per quad.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(q) * 12));
            q += count;
        }
        // The VAO remembers the last block's pointers; without this reset, the next draw would
        // read its vertices from that block.
        pointAttributesAt(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    g_uNumberOfDraws++;
    CHECK_GL_ERROR_DEBUG();
}

NS_CC_END
