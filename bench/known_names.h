// The model names a host can learn through the exported functions: the
// names of ZvEnumCamModelName, and each catalogue row's model name and alias
// list, whole and taken apart at their separators. The benchmarks ask the
// library about every one of them and keep the calls that it answers.
#ifndef CAMDATA_BENCH_KNOWN_NAMES_H
#define CAMDATA_BENCH_KNOWN_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata::bench {

// Every distinct name, in the order first met.
std::vector<std::string> KnownNames();

}  // namespace camdata::bench

#endif  // CAMDATA_BENCH_KNOWN_NAMES_H
