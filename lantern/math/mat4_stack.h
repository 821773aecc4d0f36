#ifndef LANTERN_MATH_MAT4_STACK_H
#define LANTERN_MATH_MAT4_STACK_H

#include "math/mat4.h"

/** A growable stack of matrices; storage starts at 30 and grows by 50. */
struct km_mat4_stack
{
    int capacity;
    int item_count;
    kmMat4* top;
    kmMat4* stack;
};

void km_mat4_stack_initialize(km_mat4_stack* stack);
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item);
/** Refuses to drop the last matrix, so the stack always keeps a valid top. */
void km_mat4_stack_pop(km_mat4_stack* stack, kmMat4* pOut);
void km_mat4_stack_release(km_mat4_stack* stack);

#endif
