#pragma once

// Preprocessor loops, for macros that let a list be written once and expand it into several
// things (a storage service's properties and its list of them, a component's fields):
//   ENGINE_FOR_EACH(M, a, b, c)          writes M(a) M(b) M(c)
//   ENGINE_FOR_EACH_WITH(M, x, a, b, c)  writes M(x, a) M(x, b) M(x, c)
// An empty list writes nothing; a list may have up to 256 items.
#define ENGINE_FOR_EACH(macro, ...) ENGINE_FOR_EACH_WITH(ENGINE_FOR_EACH_APPLY, macro, __VA_ARGS__)
#define ENGINE_FOR_EACH_APPLY(macro, item) macro(item)

#define ENGINE_FOR_EACH_WITH(macro, context, ...) \
    __VA_OPT__(ENGINE_FOR_EACH_EXPAND(ENGINE_FOR_EACH_HELPER(macro, context, __VA_ARGS__)))
#define ENGINE_FOR_EACH_HELPER(macro, context, first, ...) \
    macro(context, first) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_FOR_EACH_PARENS(macro, context, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_HELPER
#define ENGINE_FOR_EACH_PARENS ()

// Each level rescans its argument four times the one below: 4^4 = 256 rescans, one an item.
#define ENGINE_FOR_EACH_EXPAND(...) \
    ENGINE_FOR_EACH_EXPAND4(ENGINE_FOR_EACH_EXPAND4(ENGINE_FOR_EACH_EXPAND4(ENGINE_FOR_EACH_EXPAND4(__VA_ARGS__))))
#define ENGINE_FOR_EACH_EXPAND4(...) \
    ENGINE_FOR_EACH_EXPAND3(ENGINE_FOR_EACH_EXPAND3(ENGINE_FOR_EACH_EXPAND3(ENGINE_FOR_EACH_EXPAND3(__VA_ARGS__))))
#define ENGINE_FOR_EACH_EXPAND3(...) \
    ENGINE_FOR_EACH_EXPAND2(ENGINE_FOR_EACH_EXPAND2(ENGINE_FOR_EACH_EXPAND2(ENGINE_FOR_EACH_EXPAND2(__VA_ARGS__))))
#define ENGINE_FOR_EACH_EXPAND2(...) \
    ENGINE_FOR_EACH_EXPAND1(ENGINE_FOR_EACH_EXPAND1(ENGINE_FOR_EACH_EXPAND1(ENGINE_FOR_EACH_EXPAND1(__VA_ARGS__))))
#define ENGINE_FOR_EACH_EXPAND1(...) __VA_ARGS__
