/*
 * Keeps three global matrix stacks and a pointer to the current one, on which push, pop, load and
 * multiply act. kmGLMatrixMode moves that pointer, while kmGLGetMatrix reads a stack by name
 * without moving it. Nothing locks this shared state, so calls must not overlap on different
 * threads.
 */
#include "math/gl_matrix.h"

#include "platform/CCCommon.h"

namespace {

km_mat4_stack modelview_matrix_stack;
km_mat4_stack projection_matrix_stack;
km_mat4_stack texture_matrix_stack;
km_mat4_stack* current_stack = nullptr;
bool initialized = false;

void lazyInitialize()
{
    if (initialized) {
        return;
    }
    km_mat4_stack_initialize(&modelview_matrix_stack);
    km_mat4_stack_initialize(&projection_matrix_stack);
    km_mat4_stack_initialize(&texture_matrix_stack);
    // Modelview stays current until kmGLMatrixMode picks another stack.
    current_stack = &modelview_matrix_stack;
    initialized = true;

    kmMat4 identity;
    kmMat4Identity(&identity);
    // Load and multiply write through top, which is null until the first push, so each stack needs
    // a matrix from the start.
    km_mat4_stack_push(&modelview_matrix_stack, &identity);
    km_mat4_stack_push(&projection_matrix_stack, &identity);
    km_mat4_stack_push(&texture_matrix_stack, &identity);
}

km_mat4_stack* stackForMode(kmGLEnum mode)
{
    switch (mode) {
    case MATRIX_MODE_MODELVIEW: return &modelview_matrix_stack;
    case MATRIX_MODE_PROJECTION: return &projection_matrix_stack;
    case MATRIX_MODE_TEXTURE: return &texture_matrix_stack;
    default: return nullptr;
    }
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode)
{
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    // An unknown mode leaves the current stack as it was.
    CCAssertOrReturn(stack != nullptr, "Invalid matrix mode specified");
    current_stack = stack;
}

void kmGLPushMatrix()
{
    lazyInitialize();
    kmMat4 top;
    kmMat4Assign(&top, current_stack->top);
    km_mat4_stack_push(current_stack, &top);
}

void kmGLPopMatrix()
{
    // current_stack is null before initialisation and after kmGLFreeAll, so a pop is refused then.
    CCAssertOrReturn(initialized, "Cannot Pop empty matrix stack");
    km_mat4_stack_pop(current_stack, nullptr);
}

void kmGLLoadIdentity()
{
    lazyInitialize();
    kmMat4Identity(current_stack->top);
}

void kmGLMultMatrix(const kmMat4* pIn)
{
    lazyInitialize();
    // The new matrix goes on the right, so it acts on a vertex before the transforms already on
    // the stack.
    kmMat4Multiply(current_stack->top, current_stack->top, pIn);
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmGLMultMatrix(&translation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut)
{
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (stack != nullptr) {
        kmMat4Assign(pOut, stack->top);
    }
}

// Clearing the flag makes the next call that needs the stacks rebuild them, with modelview current
// again.
void kmGLFreeAll()
{
    km_mat4_stack_release(&modelview_matrix_stack);
    km_mat4_stack_release(&projection_matrix_stack);
    km_mat4_stack_release(&texture_matrix_stack);
    initialized = false;
    current_stack = nullptr;
}
