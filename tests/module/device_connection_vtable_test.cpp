// The library calls a host's DeviceConnection by position in its table of
// virtual functions: GetIdentity at 1, GetDeviceData at 20, Transact at 24,
// GetTableSize at 48 (counted from 1). A host object derived from the class
// in the header must answer at exactly those positions, called the way the
// compiler calls virtual member functions (thiscall on 32-bit Windows).
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#include "camdata/camdata.h"

// A table entry is a member function: on 32-bit Windows it takes the object
// in ECX (thiscall), elsewhere as its first argument. GCC's thiscall on a
// plain function pointer type does exactly that; in pedantic mode it notes
// that the type is not a method's, which is the point here.
#if defined(_WIN32) && defined(__i386__)
#define MEMBER_CALL __attribute__((thiscall))
#pragma GCC diagnostic ignored "-Wattributes"
#else
#define MEMBER_CALL
#endif

namespace {

enum class Called { kNothing, kGetIdentity, kGetDeviceData, kTransact, kGetTableSize };

class RecordingConnection : public DeviceConnection {
public:
    uint32_t GetIdentity(uint32_t handle, void *identity) override
    {
        Record(Called::kGetIdentity, handle, identity);
        return 0x101;
    }
    uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) override
    {
        Record(Called::kGetDeviceData, handle, area);
        last_code = code;
        return 0x120;
    }
    uint32_t Transact(uint32_t handle, uint32_t command, uint32_t, const void *, uint32_t,
                      void *reply) override
    {
        Record(Called::kTransact, handle, reply);
        last_code = command;
        return 0x124;
    }
    uint32_t GetTableSize(uint32_t handle, uint32_t *count) override
    {
        Record(Called::kGetTableSize, handle, count);
        return 0x148;
    }

    Called called = Called::kNothing;
    uint32_t last_handle = 0;
    const void *last_area = nullptr;
    uint32_t last_code = 0;

private:
    void Record(Called which, uint32_t handle, const void *area)
    {
        called = which;
        last_handle = handle;
        last_area = area;
    }
};

// Entry `position` (from 1) of the object's table of virtual functions, as
// a function pointer of the caller's choosing.
template <typename Function>
Function Slot(const DeviceConnection &object, std::size_t position)
{
    // The object's first bytes are its table pointer; copied as plain bytes.
    const unsigned char *table = nullptr;
    std::memcpy(&table, static_cast<const void *>(&object), sizeof table);
    Function function;
    static_assert(sizeof function == sizeof(void *), "one table entry");
    std::memcpy(&function, table + (position - 1) * sizeof(void *), sizeof function);
    return function;
}

using IdentityCall = uint32_t(MEMBER_CALL *)(DeviceConnection *, uint32_t, void *);
using DeviceDataCall = uint32_t(MEMBER_CALL *)(DeviceConnection *, uint32_t, uint32_t, void *);
using TransactCall = uint32_t(MEMBER_CALL *)(DeviceConnection *, uint32_t, uint32_t, uint32_t,
                                             const void *, uint32_t, void *);
using TableSizeCall = uint32_t(MEMBER_CALL *)(DeviceConnection *, uint32_t, uint32_t *);

TEST(DeviceConnectionTable, GetIdentityIsPosition1)
{
    RecordingConnection host;
    unsigned char identity[68] = {};
    EXPECT_EQ(Slot<IdentityCall>(host, 1)(&host, 7, identity), 0x101u);
    EXPECT_EQ(host.called, Called::kGetIdentity);
    EXPECT_EQ(host.last_handle, 7u);
    EXPECT_EQ(host.last_area, identity);
}

TEST(DeviceConnectionTable, GetDeviceDataIsPosition20)
{
    RecordingConnection host;
    uint32_t version = 0;
    EXPECT_EQ(Slot<DeviceDataCall>(host, 20)(&host, 8, 7, &version), 0x120u);
    EXPECT_EQ(host.called, Called::kGetDeviceData);
    EXPECT_EQ(host.last_handle, 8u);
    EXPECT_EQ(host.last_code, 7u);
    EXPECT_EQ(host.last_area, &version);
}

TEST(DeviceConnectionTable, TransactIsPosition24)
{
    RecordingConnection host;
    const unsigned char param[4] = {1, 2, 3, 4};
    unsigned char reply[16] = {};
    EXPECT_EQ(Slot<TransactCall>(host, 24)(&host, 9, 0x9006, sizeof param, param, sizeof reply,
                                           reply),
              0x124u);
    EXPECT_EQ(host.called, Called::kTransact);
    EXPECT_EQ(host.last_handle, 9u);
    EXPECT_EQ(host.last_code, 0x9006u);
    EXPECT_EQ(host.last_area, reply);
}

TEST(DeviceConnectionTable, GetTableSizeIsPosition48)
{
    RecordingConnection host;
    uint32_t count = 0;
    EXPECT_EQ(Slot<TableSizeCall>(host, 48)(&host, 10, &count), 0x148u);
    EXPECT_EQ(host.called, Called::kGetTableSize);
    EXPECT_EQ(host.last_handle, 10u);
    EXPECT_EQ(host.last_area, &count);
}

TEST(DeviceConnectionTable, PlaceholdersCallNoOperation)
{
    RecordingConnection host;
    using Placeholder = void(MEMBER_CALL *)(DeviceConnection *);
    for (std::size_t position : {2u, 19u, 21u, 23u, 25u, 47u}) {
        Slot<Placeholder>(host, position)(&host);
    }
    EXPECT_EQ(host.called, Called::kNothing);
}

}  // namespace
