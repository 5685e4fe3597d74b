// An ordinary C++ throw: the library stops it where it shares the
// program's runtime (and 64-bit Windows until it has a raise of its own,
// as before this file).
#include "failure_raise.h"

#include "camdata/sim.h"

namespace camdata {
namespace sim {

void RaiseSimulatedFailure()
{
    throw SimulatedFailure();
}

}  // namespace sim
}  // namespace camdata
