// The C++20 coroutine support the routines are built on. g++ ships <coroutine>; the web
// toolchain's libc++ has it only as <experimental/coroutine>. Everything else includes this.
#pragma once

#if __has_include(<coroutine>) && !defined(HOLDLINE_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
