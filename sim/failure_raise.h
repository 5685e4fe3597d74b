// How the simulated camera throws, for a failure with `throws`.
//
// The exception must take a form that the library can stop where it calls
// the camera. Built into the same program as a library of the same runtime
// (Linux, the static library of the tests), an ordinary C++ throw does.
// On 32-bit Windows camdata.dll carries its own C++ runtime, which cannot
// unwind an exception of the program's runtime: the throw would end the
// program. There the camera raises what a host compiled for the Microsoft
// C++ ABI raises for `throw`, a structured exception that the library's
// frame-based handler stops (failure_raise_win32_x86.cpp).
//
// The frames between the raise and the library are left without running
// their destructors (the library's handler unwinds only the frames of
// Microsoft-ABI code), so the camera raises with no object alive in them.
#ifndef CAMDATA_SIM_FAILURE_RAISE_H
#define CAMDATA_SIM_FAILURE_RAISE_H

namespace camdata {
namespace sim {

// Throws a SimulatedFailure, in the form above.
[[noreturn]] void RaiseSimulatedFailure();

}  // namespace sim
}  // namespace camdata

#endif  // CAMDATA_SIM_FAILURE_RAISE_H
