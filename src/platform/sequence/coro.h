// Picks the coroutine header the toolchain has: Emscripten's libc++ only ships the
// experimental one.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sky::coro
#else
#include <experimental/coroutine>
namespace sky::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sky::coro
#endif
