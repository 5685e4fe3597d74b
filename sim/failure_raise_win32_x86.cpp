// The simulated camera's throw on 32-bit Windows: the structured exception
// that a Microsoft-ABI `throw SimulatedFailure()` raises. Code 0xE06D7363,
// three parameters: the compiler's magic number, the thrown object and its
// ThrowInfo. The ThrowInfo names the object's destructor, which whoever
// stops the exception runs once (camdata.dll does); its list of catchable
// types is empty, so a Microsoft-ABI handler catches it with catch (...)
// only.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "camdata/sim.h"
#include "failure_raise.h"

namespace {

constexpr DWORD kMicrosoftCxxException = 0xE06D7363;
constexpr ULONG_PTR kMagic = 0x19930520;

struct CatchableTypeArray {
    std::int32_t count;
};

struct ThrowInfo {
    std::uint32_t attributes;
    const void *destroy;  // thiscall: the object in ECX
    const void *forwardCompat;
    const CatchableTypeArray *catchableTypes;
};

}  // namespace

extern "C" {
// The destructor as the ThrowInfo calls it (below): the object in ECX.
void camdata_sim_destroy_failure(void);

void camdata_sim_destroy_failure_at(void *object)
{
    static_cast<camdata::sim::SimulatedFailure *>(object)->~SimulatedFailure();
}
}

__asm__(
    "    .text\n"
    "    .globl _camdata_sim_destroy_failure\n"
    "    .def _camdata_sim_destroy_failure; .scl 2; .type 32; .endef\n"
    "_camdata_sim_destroy_failure:\n"
    "    pushl %ecx\n"
    "    call  _camdata_sim_destroy_failure_at\n"
    "    addl  $4, %esp\n"
    "    ret\n");

namespace camdata {
namespace sim {

void RaiseSimulatedFailure()
{
    static const CatchableTypeArray kNoCatchableTypes = {0};
    static const ThrowInfo kThrowInfo = {0, reinterpret_cast<const void *>(&camdata_sim_destroy_failure),
                                         nullptr, &kNoCatchableTypes};
    // The object lives in this frame, which stays intact while the
    // exception is dispatched and until whoever stops it has destroyed it.
    alignas(SimulatedFailure) unsigned char storage[sizeof(SimulatedFailure)];
    SimulatedFailure *failure = new (storage) SimulatedFailure();
    const ULONG_PTR parameters[3] = {kMagic, reinterpret_cast<ULONG_PTR>(failure),
                                     reinterpret_cast<ULONG_PTR>(&kThrowInfo)};
    RaiseException(kMicrosoftCxxException, EXCEPTION_NONCONTINUABLE, 3, parameters);
    std::abort();  // a noncontinuable exception never comes back
}

}  // namespace sim
}  // namespace camdata
