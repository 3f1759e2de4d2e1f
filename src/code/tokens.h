/*
 * Defines token and node kinds as plain int32 constants, grouped by range. General tokens sit
 * below 5, resolved names at 5-8, keywords from 11, symbols from 101 and operators from 201.
 * Tree-only node kinds start at 1000.
 */
#pragma once
// Token and node kind codes shared by the lexer, the parser and the interpreter.

#include <cstdint>

namespace hearth::tok {

// General tokens.
inline constexpr int32_t End = -2;
// End and Error are negative so they can never clash with a name, number or string token.
inline constexpr int32_t Error = -1;
inline constexpr int32_t Name = 0;
inline constexpr int32_t Number = 1;
inline constexpr int32_t String = 2;
// Resolved tokens and tree nodes.
inline constexpr int32_t Constant = 5;
inline constexpr int32_t Function = 6;
inline constexpr int32_t Variable = 7;
inline constexpr int32_t FixedVariable = 8;  // constant owner, no index
// Keywords.
inline constexpr int32_t Begin = 11, EndKw = 12, If = 13, Then = 14, Else = 15, While = 16, Do = 17, For = 18,
                         Until = 19, Repeat = 20, Exit = 21, Break = 22, Continue = 23, With = 24, Return = 25,
                         Switch = 26, Case = 27, Default = 28, Var = 29, GlobalVar = 30;
// Symbols.
inline constexpr int32_t Assign = 101, AddAssign = 102, SubAssign = 103, MulAssign = 104, DivAssign = 105,
                         LParen = 106, RParen = 107, Semicolon = 108, Comma = 109, LBracket = 110, RBracket = 111,
                         Dot = 112, Colon = 113, OrAssign = 114, AndAssign = 115, XorAssign = 116;
// Operators.
inline constexpr int32_t And = 201, Or = 202, Not = 203, Less = 204, LessEqual = 205, Equal = 206, NotEqual = 207,
                         GreaterEqual = 208, Greater = 209, Plus = 210, Minus = 211, Times = 212, Divide = 213,
                         Div = 214, Mod = 215, Xor = 216, BitOr = 217, BitAnd = 218, BitXor = 219, BitNot = 220,
                         ShiftLeft = 221, ShiftRight = 222;
// Tree-only nodes.
inline constexpr int32_t Unary = 1010;
inline constexpr int32_t Binary = 1011;
inline constexpr int32_t Block = 1000;
// EmptyProgram and EmptyStatement reuse the values of End and Error. Only code that knows it holds
// a tree node, not a token, can tell them apart.
inline constexpr int32_t EmptyProgram = -2;
inline constexpr int32_t EmptyStatement = -1;

}  // namespace hearth::tok
