// Lookups by id and by name as the catalogue grows: the library built over
// a generated catalogue of some thousands of rows (catalogue_generator.cpp)
// against the shipped library, in one process, both loaded by path and
// called through the same kind of pointer. Each lookup is made at the
// first row, the middle row and the last row of each catalogue, and for an
// id and a name that no row has; a found record is released again. The
// ratio is the grown catalogue's time over the shipped one's: an index
// that does not grow with the rows keeps it near 1.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"
#include "camdata/camdata.h"

namespace camdata::bench {

namespace {

constexpr double kGoalFlat = 1.3;
// An unknown key's cost is the probe that its hash happens to start: one
// name can meet a run of taken slots in one index and an empty slot in the
// other. So "unknown" is the mean over a set of keys that neither catalogue
// has.
constexpr std::size_t kUnknownKeys = 64;

const std::vector<std::uint32_t> &UnknownIds()
{
    static const std::vector<std::uint32_t> ids = [] {
        std::vector<std::uint32_t> made;
        for (std::uint32_t i = 0; i < kUnknownKeys; ++i) {
            made.push_back(0x7FFFFF00u + i);
        }
        return made;
    }();
    return ids;
}

const std::vector<std::string> &UnknownNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (std::size_t i = 0; i < kUnknownKeys; ++i) {
            made.push_back("Model Z" + std::to_string(9900 + i));
        }
        return made;
    }();
    return names;
}

struct Library {
    decltype(&QsCamDataResetByID) resetById = nullptr;
    decltype(&QsCamDataResetByModelName) resetByName = nullptr;
    decltype(&QsCamDataRelease) release = nullptr;
    std::vector<std::uint32_t> ids;   // row by row
    std::vector<std::string> names;   // a name that finds the row
};

template <typename Function>
void Bind(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        std::fprintf(stderr, "bench: %s not found: %s\n", name, dlerror());
        std::exit(1);
    }
}

std::string Item(Library &library, decltype(&QsGetCamData) get, std::uint32_t id,
                 std::uint32_t item)
{
    CamData *record = nullptr;
    library.resetById(id, &record);
    std::uint32_t size = 0;
    get(record, item, &size, nullptr);
    std::string text(size, '\0');
    get(record, item, &size, text.data());
    library.release(record);
    text.resize(text.find('\0'));
    return text;
}

// The library at `path`, with every row's id and a name that finds it:
// the model name, or the first item of the row's alias list.
Library Load(const char *path)
{
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "bench: %s\n", dlerror());
        std::exit(1);
    }
    Library library;
    decltype(&QsEnumCamModelID) enumerate = nullptr;
    decltype(&QsGetCamData) get = nullptr;
    Bind(handle, "QsCamDataResetByID", library.resetById);
    Bind(handle, "QsCamDataResetByModelName", library.resetByName);
    Bind(handle, "QsCamDataRelease", library.release);
    Bind(handle, "QsEnumCamModelID", enumerate);
    Bind(handle, "QsGetCamData", get);
    std::uint32_t id = 0;
    for (std::uint32_t index = 0; enumerate(index, &id) == RESULT_OK; ++index) {
        library.ids.push_back(id);
        const std::string aliases = Item(library, get, id, 3);
        library.names.push_back(aliases.empty() ? Item(library, get, id, 2)
                                                : aliases.substr(0, aliases.find(',')));
        CamData *record = nullptr;
        std::uint32_t found = 0;
        std::uint32_t size = 0;
        if (library.resetByName(library.names.back().c_str(), &record) != RESULT_OK ||
            (get(record, 1, &size, &found), library.release(record), found != id)) {
            std::fprintf(stderr, "bench: \"%s\" does not find row %u of %s\n",
                         library.names.back().c_str(), static_cast<unsigned>(index), path);
            std::exit(1);
        }
    }
    return library;
}

struct Libraries {
    Library shipped;
    Library grown;
};

const Libraries &Loaded()
{
    static const Libraries *loaded = new Libraries{Load(CAMDATA_BENCH_SHIPPED_LIBRARY),
                                                   Load(CAMDATA_BENCH_GENERATED_LIBRARY)};
    return *loaded;
}

// A found record is released (two calls); an unknown key is refused (one).
void ById(const Library &library, std::uint32_t id)
{
    CamData *record = nullptr;
    if (library.resetById(id, &record) == RESULT_OK) {
        library.release(record);
    }
    Keep(record);
}

void ByName(const Library &library, const char *name)
{
    CamData *record = nullptr;
    if (library.resetByName(name, &record) == RESULT_OK) {
        library.release(record);
    }
    Keep(record);
}

enum class Where { kFirst, kMiddle, kLast, kUnknown };

std::size_t RowAt(const Library &library, Where where)
{
    const std::size_t rows = library.ids.size();
    return where == Where::kFirst ? 0 : where == Where::kMiddle ? rows / 2 : rows - 1;
}

}  // namespace

void RegisterCatalogueScaleBenchmarks()
{
    const Libraries &libraries = Loaded();
    const struct {
        Where where;
        const char *label;
    } places[] = {{Where::kFirst, "first row"},
                  {Where::kMiddle, "middle row"},
                  {Where::kLast, "last row"},
                  {Where::kUnknown, "unknown"}};
    for (const auto &place : places) {
        const Where where = place.where;
        char name[96];
        std::snprintf(name, sizeof name, "catalogue %u vs %zu rows/by id, %s",
                      static_cast<unsigned>(CAMDATA_BENCH_GENERATED_ROWS),
                      libraries.shipped.ids.size(), place.label);
        Register(name, [&libraries, where](benchmark::State &state) {
            if (where == Where::kUnknown) {
                const std::vector<std::uint32_t> &ids = UnknownIds();
                const auto all = [&ids](const Library &library) {
                    for (const std::uint32_t id : ids) {
                        ById(library, id);
                    }
                };
                RunAgainstLimit(
                    state, ids.size(), kGoalFlat, [&] { all(libraries.grown); },
                    [&] { all(libraries.shipped); });
                return;
            }
            const std::uint32_t grownId = libraries.grown.ids[RowAt(libraries.grown, where)];
            const std::uint32_t shippedId = libraries.shipped.ids[RowAt(libraries.shipped, where)];
            RunAgainstLimit(
                state, 2, kGoalFlat, [&] { ById(libraries.grown, grownId); },
                [&] { ById(libraries.shipped, shippedId); });
        });
        std::snprintf(name, sizeof name, "catalogue %u vs %zu rows/by name, %s",
                      static_cast<unsigned>(CAMDATA_BENCH_GENERATED_ROWS),
                      libraries.shipped.ids.size(), place.label);
        Register(name, [&libraries, where](benchmark::State &state) {
            if (where == Where::kUnknown) {
                const std::vector<std::string> &names = UnknownNames();
                const auto all = [&names](const Library &library) {
                    for (const std::string &unknown : names) {
                        ByName(library, unknown.c_str());
                    }
                };
                RunAgainstLimit(
                    state, names.size(), kGoalFlat, [&] { all(libraries.grown); },
                    [&] { all(libraries.shipped); });
                return;
            }
            const char *grownName = libraries.grown.names[RowAt(libraries.grown, where)].c_str();
            const char *shippedName =
                libraries.shipped.names[RowAt(libraries.shipped, where)].c_str();
            RunAgainstLimit(
                state, 2, kGoalFlat, [&] { ByName(libraries.grown, grownName); },
                [&] { ByName(libraries.shipped, shippedName); });
        });
    }
}

}  // namespace camdata::bench
