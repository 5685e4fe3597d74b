// The Qs functions on catalogue records. A record's limit is one block of
// the same bytes: malloc of the bytes that its items hold, memcpy of them
// from a prepared copy, free; a read's limit copies the item's bytes from
// the prepared copy. Making a record by id or name adds the lookup of the
// same id or name in a prepared hash.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"
#include "camdata/camdata.h"
#include "floor/interface_floor.h"
#include "known_names.h"
#include "tests/catalogue_ids.h"

namespace camdata::bench {

namespace {

constexpr std::uint32_t kFirstItem = 1;
constexpr std::uint32_t kLastItem = 20;

// A record's life may cost at most this much over the floor's, and its reads
// over the floor's reads.
constexpr double kGoalLifeOverFloor = 1.4;
constexpr double kGoalReadsOverFloor = 1.5;

// What a record of one catalogue row holds, as its items give it.
struct RecordBytes {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;              // every item, one after the other
    std::size_t offset[kLastItem + 1] = {};       // where item i starts in `bytes`
    std::uint32_t size[kLastItem + 1] = {};       // and its size
};

std::vector<std::uint8_t> ReadItem(CamData *record, std::uint32_t item)
{
    std::uint32_t size = 0;
    QsGetCamData(record, item, &size, nullptr);
    std::vector<std::uint8_t> bytes(size, 0);
    QsGetCamData(record, item, &size, bytes.data());
    return bytes;
}

RecordBytes ReadRecord(std::uint32_t id)
{
    RecordBytes read;
    read.id = id;
    CamData *record = nullptr;
    if (QsCamDataResetByID(id, &record) != RESULT_OK) {
        std::fprintf(stderr, "bench: no record for model id 0x%X\n", static_cast<unsigned>(id));
        std::exit(1);
    }
    // Item 11 settles the record on its first read; the second pass is what
    // every later read gives.
    for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
        ReadItem(record, item);
    }
    for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
        const std::vector<std::uint8_t> bytes = ReadItem(record, item);
        read.offset[item] = read.bytes.size();
        read.size[item] = static_cast<std::uint32_t>(bytes.size());
        read.bytes.insert(read.bytes.end(), bytes.begin(), bytes.end());
    }
    QsCamDataRelease(record);
    return read;
}

struct RecordData {
    std::vector<RecordBytes> records;
    std::unordered_map<std::uint32_t, const RecordBytes *> byId;
    std::vector<std::string> names;  // the names that make a record
    std::unordered_map<std::string_view, const RecordBytes *> byName;
};

const RecordData &Data()
{
    static const RecordData *data = [] {
        auto *made = new RecordData;
        for (const std::uint32_t id : test::CatalogueIds()) {
            made->records.push_back(ReadRecord(id));
        }
        for (const RecordBytes &record : made->records) {
            made->byId.emplace(record.id, &record);
        }
        for (const std::string &name : KnownNames()) {
            CamData *record = nullptr;
            if (QsCamDataResetByModelName(name.c_str(), &record) == RESULT_OK) {
                made->names.push_back(name);
                QsCamDataRelease(record);
            }
        }
        for (const std::string &name : made->names) {
            CamData *record = nullptr;
            QsCamDataResetByModelName(name.c_str(), &record);
            std::uint32_t id = 0;
            std::uint32_t size = 0;
            QsGetCamData(record, 1, &size, &id);
            QsCamDataRelease(record);
            made->byName.emplace(name, made->byId.at(id));
        }
        return made;
    }();
    return *data;
}

// The limit of making and releasing a record: one block of its bytes.
void MakeAndFreeBlock(const RecordBytes &record)
{
    void *block = std::malloc(record.bytes.size());
    std::memcpy(block, record.bytes.data(), record.bytes.size());
    Keep(block);
    std::free(block);
}

void RegisterMakeRelease()
{
    const RecordData &data = Data();
    Register("QsCamDataResetByID+Release", [&data](benchmark::State &state) {
        RunAgainstLimit(
            state, 2 * data.records.size(), kGoalThreeTimes,
            [&] {
                for (const RecordBytes &record : data.records) {
                    CamData *made = nullptr;
                    benchmark::DoNotOptimize(QsCamDataResetByID(record.id, &made));
                    QsCamDataRelease(made);
                }
            },
            [&] {
                for (const RecordBytes &record : data.records) {
                    MakeAndFreeBlock(*data.byId.find(record.id)->second);
                }
            });
    });
    Register("QsCamDataResetByModelName+Release", [&data](benchmark::State &state) {
        RunAgainstLimit(
            state, 2 * data.names.size(), kGoalThreeTimes,
            [&] {
                for (const std::string &name : data.names) {
                    CamData *made = nullptr;
                    benchmark::DoNotOptimize(QsCamDataResetByModelName(name.c_str(), &made));
                    QsCamDataRelease(made);
                }
            },
            [&] {
                for (const std::string &name : data.names) {
                    MakeAndFreeBlock(*data.byName.find(std::string_view(name.c_str()))->second);
                }
            });
    });
}

// One item over every record: the size query and the fill.
void RegisterItems()
{
    const RecordData &data = Data();
    for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
        char name[48];
        std::snprintf(name, sizeof name, "QsGetCamData/item%02u", static_cast<unsigned>(item));
        Register(name, [&data, item](benchmark::State &state) {
            std::vector<CamData *> records;
            for (const RecordBytes &record : data.records) {
                records.push_back(nullptr);
                QsCamDataResetByID(record.id, &records.back());
            }
            unsigned char *buffer = ResultBuffer();
            RunAgainstLimit(
                state, 2 * records.size(), kNoGoal,
                [&] {
                    for (CamData *record : records) {
                        std::uint32_t size = 0;
                        benchmark::DoNotOptimize(QsGetCamData(record, item, &size, nullptr));
                        benchmark::DoNotOptimize(QsGetCamData(record, item, &size, buffer));
                    }
                },
                [&] {
                    for (const RecordBytes &record : data.records) {
                        std::uint32_t size = record.size[item];
                        Keep(size);
                        size = record.size[item];
                        std::memcpy(buffer, record.bytes.data() + record.offset[item], size);
                        Keep(size);
                    }
                });
            for (CamData *record : records) {
                QsCamDataRelease(record);
            }
        });
    }
}

// The limit of a record's life: a block of the same bytes taken, filled,
// read item by item and freed.
void BlockLife(const RecordData &data, unsigned char *buffer)
{
    for (const RecordBytes &record : data.records) {
        auto *block = static_cast<unsigned char *>(std::malloc(record.bytes.size()));
        std::memcpy(block, record.bytes.data(), record.bytes.size());
        for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
            std::uint32_t size = record.size[item];
            Keep(size);
            std::memcpy(buffer, block + record.offset[item], size);
            Keep(buffer);
        }
        std::free(block);
    }
}

// The goal: a record made, every item read (size query and fill) and the
// record released, against its limit. Beside it the same number of calls
// with the reads refused at once (item 0): what the calls into the library
// cost before any item is read, against the same limit, the least that
// this interface's 42 calls per record can come to.
void RegisterWholeLife()
{
    const RecordData &data = Data();
    const std::size_t calls = data.records.size() * (2 + 2 * (kLastItem - kFirstItem + 1));
    Register("record make+read+release", [&data, calls](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, calls, kGoalThreeTimes,
            [&] {
                for (const RecordBytes &record : data.records) {
                    CamData *made = nullptr;
                    QsCamDataResetByID(record.id, &made);
                    for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
                        std::uint32_t size = 0;
                        benchmark::DoNotOptimize(QsGetCamData(made, item, &size, nullptr));
                        benchmark::DoNotOptimize(QsGetCamData(made, item, &size, buffer));
                    }
                    QsCamDataRelease(made);
                }
            },
            [&] { BlockLife(data, buffer); });
    });
    Register("record make+release, 40 refused reads", [&data, calls](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, calls, kNoGoal,
            [&] {
                for (const RecordBytes &record : data.records) {
                    CamData *made = nullptr;
                    QsCamDataResetByID(record.id, &made);
                    for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
                        std::uint32_t size = 0;
                        benchmark::DoNotOptimize(QsGetCamData(made, 0, &size, nullptr));
                        benchmark::DoNotOptimize(QsGetCamData(made, 0, &size, buffer));
                    }
                    QsCamDataRelease(made);
                }
            },
            [&] { BlockLife(data, buffer); });
    });
}

// The floor's records, made from the same bytes: what the interface's calls
// cost by themselves with the least work behind them.
void LoadFloor(const RecordData &data)
{
    std::vector<std::uint32_t> ids;
    std::vector<const std::uint8_t *> bytes;
    std::vector<std::array<std::size_t, kLastItem + 1>> offsets;
    std::vector<std::array<std::uint32_t, kLastItem + 1>> sizes;
    for (const RecordBytes &record : data.records) {
        ids.push_back(record.id);
        bytes.push_back(record.bytes.data());
        offsets.emplace_back();
        sizes.emplace_back();
        std::copy(std::begin(record.offset), std::end(record.offset), offsets.back().begin());
        std::copy(std::begin(record.size), std::end(record.size), sizes.back().begin());
    }
    static_assert(sizeof(offsets[0]) == sizeof(std::size_t[kLastItem + 1]), "one row of offsets");
    FloorLoad(ids.size(), ids.data(), bytes.data(),
              reinterpret_cast<const std::size_t(*)[kLastItem + 1]>(offsets.data()),
              reinterpret_cast<const std::uint32_t(*)[kLastItem + 1]>(sizes.data()));
}

template <typename Make, typename Read, typename Release>
void Life(const RecordData &data, unsigned char *buffer, Make make, Read read, Release release)
{
    for (const RecordBytes &record : data.records) {
        auto *made = make(record.id);
        for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
            std::uint32_t size = 0;
            benchmark::DoNotOptimize(read(made, item, &size, nullptr));
            benchmark::DoNotOptimize(read(made, item, &size, buffer));
        }
        release(made);
    }
}

CamData *MakeCamData(std::uint32_t id)
{
    CamData *made = nullptr;
    QsCamDataResetByID(id, &made);
    return made;
}

FloorRecord *MakeFloor(std::uint32_t id)
{
    FloorRecord *made = nullptr;
    FloorResetByID(id, &made);
    return made;
}

template <typename Record, typename Read>
void ReadAll(const std::vector<Record *> &records, unsigned char *buffer, Read read)
{
    for (Record *record : records) {
        for (std::uint32_t item = kFirstItem; item <= kLastItem; ++item) {
            std::uint32_t size = 0;
            benchmark::DoNotOptimize(read(record, item, &size, nullptr));
            benchmark::DoNotOptimize(read(record, item, &size, buffer));
        }
    }
}

// The library against the floor: a record's whole life, its 40 reads
// alone, and its make and release alone; and the floor against the limit,
// which says how much of the limit's ratio the calls take by themselves.
void RegisterAgainstFloor()
{
    const RecordData &data = Data();
    LoadFloor(data);
    const std::size_t records = data.records.size();
    const std::size_t reads = records * 2 * (kLastItem - kFirstItem + 1);
    Register("record life vs floor", [&data, records, reads](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, reads + 2 * records, kGoalLifeOverFloor,
            [&] { Life(data, buffer, MakeCamData, QsGetCamData, QsCamDataRelease); },
            [&] { Life(data, buffer, MakeFloor, FloorGetCamData, FloorRelease); });
    });
    Register("record reads vs floor", [&data, reads](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        std::vector<CamData *> made;
        std::vector<FloorRecord *> floor;
        for (const RecordBytes &record : data.records) {
            made.push_back(MakeCamData(record.id));
            floor.push_back(MakeFloor(record.id));
        }
        RunAgainstLimit(
            state, reads, kGoalReadsOverFloor, [&] { ReadAll(made, buffer, QsGetCamData); },
            [&] { ReadAll(floor, buffer, FloorGetCamData); });
        for (std::size_t i = 0; i < made.size(); ++i) {
            QsCamDataRelease(made[i]);
            FloorRelease(floor[i]);
        }
    });
    Register("record make+release vs floor", [&data, records](benchmark::State &state) {
        RunAgainstLimit(
            state, 2 * records, kNoGoal,
            [&] {
                for (const RecordBytes &record : data.records) {
                    QsCamDataRelease(MakeCamData(record.id));
                }
            },
            [&] {
                for (const RecordBytes &record : data.records) {
                    FloorRelease(MakeFloor(record.id));
                }
            });
    });
    Register("record life, floor vs limit", [&data, records, reads](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, reads + 2 * records, kNoGoal,
            [&] { Life(data, buffer, MakeFloor, FloorGetCamData, FloorRelease); },
            [&] { BlockLife(data, buffer); });
    });
}

}  // namespace

void RegisterRecordBenchmarks()
{
    RegisterWholeLife();
    RegisterAgainstFloor();
    RegisterMakeRelease();
    RegisterItems();
}

}  // namespace camdata::bench
