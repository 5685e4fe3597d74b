// CallHost for Windows: the operation runs under a handler of the library's
// own (host_call_guard_win32_x86.cpp for 32-bit Windows,
// host_call_guard_win64.cpp for x64), which stops a C++ exception of the
// Microsoft ABI, and inside a try block, which stops one of the library's
// own runtime. Included by host_call_guard.h only.
#ifndef CAMDATA_CONNECTION_HOST_CALL_GUARD_WINDOWS_H
#define CAMDATA_CONNECTION_HOST_CALL_GUARD_WINDOWS_H

#include <cstdint>
#include <type_traits>

namespace camdata {

// What a guarded call hands its trampoline, and what it gets back.
struct GuardedCall {
    void *operation = nullptr;
    std::uint32_t result = 0;
    bool threw = false;  // an exception of the library's own runtime
    // Run when the system unwinds the call's frame for an exception that
    // the handler let pass; cleared once it ran.
    const UnwindCleanup *cleanup = nullptr;
};

// Runs call->cleanup once, if there is one: both handlers call it when the
// system unwinds their frame for an exception that they let pass.
inline void RunUnwindCleanup(GuardedCall &call) noexcept
{
    const UnwindCleanup *cleanup = call.cleanup;
    call.cleanup = nullptr;
    if (cleanup != nullptr) {
        cleanup->run(cleanup->context);
    }
}

// Calls trampoline(call) with the handler around it.
// Returns true when the call returned, false when the handler stopped a
// Microsoft-ABI C++ exception (the host's frames are then unwound and the
// thrown object destroyed). Never lets an exception out.
bool CallWithFrameHandler(void (*trampoline)(GuardedCall *), GuardedCall *call) noexcept;

template <typename Operation>
std::uint32_t CallHost(Operation &&operation, const UnwindCleanup &cleanup = UnwindCleanup{})
{
    using Stored = typename std::remove_reference<Operation>::type;
    GuardedCall call;
    call.operation = const_cast<void *>(static_cast<const volatile void *>(&operation));
    call.cleanup = cleanup.run != nullptr ? &cleanup : nullptr;
    // No object with a destructor lives in the trampoline: when the handler
    // stops an exception, the frames between it and the host are left
    // without running anything.
    auto trampoline = [](GuardedCall *guarded) noexcept {
        try {
            guarded->result = (*static_cast<Stored *>(guarded->operation))();
        } catch (...) {
            guarded->threw = true;
        }
    };
    if (!CallWithFrameHandler(trampoline, &call) || call.threw) {
        throw HostCallStopped();
    }
    return call.result;
}

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_HOST_CALL_GUARD_WINDOWS_H
