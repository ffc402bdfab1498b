#pragma once

// The axis sets of the vector and transform families as generator tables: a single axis (member suffix,
// component) and a pair (suffix, first component, second component). F is called once per set, with the extra
// arguments passed along.
#define KEL_AXES_1(F, ...) F(X, x, __VA_ARGS__) F(Y, y, __VA_ARGS__) F(Z, z, __VA_ARGS__)
#define KEL_AXES_2(F, ...) F(XY, x, y, __VA_ARGS__) F(XZ, x, z, __VA_ARGS__) F(YZ, y, z, __VA_ARGS__)

// The component edits: Set replaces, Increase adds, Decrease subtracts (member prefix, assignment operator).
#define KEL_COMPONENT_EDITS(F) F(Set, =) F(Increase, +=) F(Decrease, -=)
