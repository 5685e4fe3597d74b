// Every call the library makes into the caller's DeviceConnection goes
// through CallHost, the one place where an exception that the host lets out
// of an operation is stopped before it crosses the library's own frames.
//
//   const std::uint32_t result =
//       CallHost([&] { return connection.GetIdentity(handle, identity); });
//
// CallHost returns what the operation returned. When the operation let an
// exception out, CallHost throws HostCallStopped instead, a C++ exception
// of the library's own that its own frames unwind: they free what the call
// made, and the exported function returns RESULT_INVALID_PARAMETER.
//
// Some exceptions are not stopped (hardware faults, a structured exception
// of the host's own, on 32-bit Windows a C++ exception of another runtime's
// ABI). When the host handles one of those below the library, the system
// unwinds the library's frames without running their destructors. A frame
// that holds something when it calls the host hands CallHost an
// UnwindCleanup; the guard runs it, once, when it sees such an unwind pass:
//
//   CallHost([&] { return connection.GetTableSize(handle, &count); },
//            UnwindCleanup{&PutBackBuild, &build});
//
// What can be stopped depends on how the host was built:
//   - A host built with the library's own compiler and runtime (the static
//     library in tests, Linux, a program linked with the same libstdc++):
//     its C++ exception is an ordinary one and the library's frames catch
//     it.
//   - Windows: the C++ exceptions of the Microsoft ABI (those of MSVC,
//     clang-cl and clang for *-windows-msvc) travel as structured
//     exceptions through the system's dispatch. Each call runs under a
//     handler of the library's own that stops exactly those, unwinds the
//     host's frames (their destructors run), destroys the thrown object and
//     returns into the library: on 32-bit Windows a frame-based handler in
//     the FS:[0] chain (host_call_guard_win32_x86), on x64 a handler named
//     by the unwind data of a small function around the call
//     (host_call_guard_win64). Hardware faults and every other structured
//     exception pass on to the host's own handlers.
//   - A mingw-built host that carries its own static C++ runtime: on
//     32-bit Windows its exceptions are unwound by that runtime alone; no
//     other module can stop them (the process ends). On x64 every runtime
//     unwinds through the system's tables, so the library's frames catch
//     such an exception as one of their own. Either way such a host must
//     not let an exception leave an operation: it returns a nonzero result
//     instead.
#ifndef CAMDATA_CONNECTION_HOST_CALL_GUARD_H
#define CAMDATA_CONNECTION_HOST_CALL_GUARD_H

#include <cstdint>

namespace camdata {

// Thrown by CallHost when the host's operation let an exception out.
struct HostCallStopped {};

// What a frame of the library's puts right when the system unwinds it
// past its destructors: run(context) frees what the frame made and puts
// back what it changed. It must also be safe for the frame's destructors
// to run afterwards (a runtime may run them as well), so it leaves nothing
// for them to free twice.
struct UnwindCleanup {
    void (*run)(void *context) = nullptr;
    void *context = nullptr;
};

}  // namespace camdata

#if defined(_WIN32) && (defined(__i386__) || defined(__x86_64__))
#include "connection/host_call_guard_windows.h"
#else
// Linux: the operation is called as it is, and only exceptions of the
// library's own runtime are stopped, by the library's own frames.
namespace camdata {

// No structured exceptions here: the cleanup is never needed.
template <typename Operation>
std::uint32_t CallHost(Operation &&operation, const UnwindCleanup & /*cleanup*/ = UnwindCleanup{})
{
    try {
        return operation();
    } catch (...) {
        throw HostCallStopped();
    }
}

}  // namespace camdata
#endif

#endif  // CAMDATA_CONNECTION_HOST_CALL_GUARD_H
