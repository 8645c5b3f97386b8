// BD_ASSERT(condition, "what it means"): a check of the program's own invariants, on in every
// build (unlike assert, which release builds drop). Bad input never reaches one; a failed check
// means the program itself is wrong, so it prints the place, the condition and the message to
// stderr and aborts before the broken state spreads.
#pragma once

namespace bd {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace bd

#define BD_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::bd::assertFailed(#condition, message, __FILE__, __LINE__))
