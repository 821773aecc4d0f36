/*
 * Checks grid coordinates and draws an indexed triangle mesh straight from client memory.
 */
#include "effects/GridHelpers.h"

#include <cmath>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"

NS_CC_BEGIN

bool ccGridCoordinatesAreWhole(const CCPoint& pos)
{
    // Negative and NaN values fail as well; the upper bounds are not tested here.
    const bool whole = pos.x >= 0 && pos.y >= 0 && pos.x == std::floor(pos.x) && pos.y == std::floor(pos.y);
    CCAssert(whole, "Numbers must be integers");
    return whole;
}

void ccGridDrawMesh(const ccVertex3F* vertices, const GLfloat* texCoordinates, const GLushort* indices,
                    const CCSize& gridSize)
{
    // With a buffer bound, GL would read the pointers below as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoordinates);
    // Six indices a cell: a 10 x 8 grid draws 480.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gridSize.width * gridSize.height) * 6, GL_UNSIGNED_SHORT,
                   indices);
    ++g_uNumberOfDraws;
}

NS_CC_END
