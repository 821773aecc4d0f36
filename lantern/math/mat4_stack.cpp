/*
 * Stores matrices in an array that grows on demand, with top pointing at the last one pushed. A
 * stack must be initialised before its first push, and top stays null until then. Growth moves the
 * storage, so a pointer kept from an earlier top does not survive it.
 */
#include "math/mat4_stack.h"

#include <cstring>

#include "platform/CCCommon.h"

static const int kInitialStackSize = 30;
static const int kStackGrowth = 50;

void km_mat4_stack_initialize(km_mat4_stack* stack)
{
    stack->stack = new kmMat4[kInitialStackSize];
    stack->capacity = kInitialStackSize;
    stack->item_count = 0;
    stack->top = nullptr;
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item)
{
    stack->top = &stack->stack[stack->item_count];
    std::memcpy(stack->top->mat, item->mat, sizeof(item->mat));
    stack->item_count += 1;

    // Growing right after the write keeps a slot free for the next push: the 30th matrix fills the
    // array, which then becomes 80 long.
    if (stack->item_count >= stack->capacity) {
        const int old = stack->capacity;
        stack->capacity += kStackGrowth;
        kmMat4* grown = new kmMat4[stack->capacity];
        std::memcpy(grown, stack->stack, sizeof(kmMat4) * old);
        delete[] stack->stack;
        stack->stack = grown;
        // top still pointed into the array just deleted.
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void km_mat4_stack_pop(km_mat4_stack* stack, kmMat4* /*pOut*/)
{
    CCAssertOrReturn(stack->item_count > 1, "Cannot pop an empty stack");
    stack->item_count -= 1;
    stack->top = &stack->stack[stack->item_count - 1];
}

// The stack needs initialising again before another push.
void km_mat4_stack_release(km_mat4_stack* stack)
{
    delete[] stack->stack;
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->item_count = 0;
    stack->capacity = 0;
}
