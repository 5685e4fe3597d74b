// camdata.dll as a host meets it: loaded at run time, each function found
// by its ordinal and by its undecorated name, and called through what was
// found.
#include <windows.h>

#include <cstring>

#include <gtest/gtest.h>

#include "camdata/camdata.h"

namespace {

struct Export {
    WORD ordinal;
    const char *name;
};

// Hosts may bind by number alone, so each pair is fixed: renumbering an export breaks them even if
// its name stays.
constexpr Export kExports[] = {
    {1, "ZvEnumCamModelName"},
    {2, "ZvGetDevicePropDesc"},
    {3, "ZvGetDevicePropValue"},
    {4, "QsCamDataRelease"},
    {5, "QsCamDataResetByConnection"},
    {6, "QsCamDataResetByID"},
    {7, "QsCamDataResetByModelName"},
    {8, "QsGetCamData"},
    {9, "QsEnumCamModelID"},
};

// A found address as the function type the header declares.
template <typename Function>
Function As(FARPROC found)
{
    static_assert(sizeof(Function) == sizeof(found), "function pointers of one size");
    Function function;
    // Copying the bytes avoids a cast between unrelated function pointer types, which compilers
    // may warn about.
    std::memcpy(&function, &found, sizeof function);
    return function;
}

FARPROC ByOrdinal(HMODULE module, WORD ordinal)
{
    // The macro puts the ordinal in the low word of a pointer whose other bits are zero, which
    // GetProcAddress takes as a number and not as a string.
    return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
}

// Each test holds its own load of the library. Pointers found through module_ must not be used
// after TearDown.
class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA("camdata.dll");
        ASSERT_NE(module_, nullptr) << "LoadLibrary failed, error " << GetLastError();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when the assertion in SetUp failed, and then there is no
        // module to free.
        if (module_ != nullptr) {
            EXPECT_TRUE(FreeLibrary(module_));
        }
    }
    HMODULE module_ = nullptr;
};

TEST_F(LoadedLibrary, EachOrdinalAndItsNameGiveTheSameFunction)
{
    for (const Export &e : kExports) {
        SCOPED_TRACE(e.name);
        const FARPROC by_ordinal = ByOrdinal(module_, e.ordinal);
        const FARPROC by_name = GetProcAddress(module_, e.name);
        // Two failed lookups would compare equal, so null is ruled out first.
        ASSERT_NE(by_ordinal, nullptr);
        EXPECT_EQ(by_ordinal, by_name);
    }
}

TEST_F(LoadedLibrary, NothingElseIsFound)
{
    EXPECT_EQ(ByOrdinal(module_, 10), nullptr);
    // Only the undecorated names are exported.
    EXPECT_EQ(GetProcAddress(module_, "QsGetCamData@16"), nullptr);
    // The 32-bit stdcall decoration: a leading underscore, then the bytes of arguments, four of 4
    // bytes making 16.
    EXPECT_EQ(GetProcAddress(module_, "_QsGetCamData@16"), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "DllMain"), nullptr);
}

TEST_F(LoadedLibrary, FunctionsFoundByOrdinalAnswer)
{
    // decltype takes the whole type from the header, calling convention included, without calling
    // or linking to the function. A wrong convention would upset the stack on 32-bit Windows.
    const auto enum_ids = As<decltype(&QsEnumCamModelID)>(ByOrdinal(module_, 9));
    const auto reset_by_id = As<decltype(&QsCamDataResetByID)>(ByOrdinal(module_, 6));
    const auto get = As<decltype(&QsGetCamData)>(ByOrdinal(module_, 8));
    const auto release = As<decltype(&QsCamDataRelease)>(ByOrdinal(module_, 4));

    uint32_t id = 0;
    ASSERT_EQ(enum_ids(0, &id), RESULT_OK);
    CamData *record = nullptr;
    ASSERT_EQ(reset_by_id(id, &record), RESULT_OK);
    ASSERT_NE(record, nullptr);

    // Item 1 is the model id: four bytes, little-endian.
    uint32_t size = 0;
    ASSERT_EQ(get(record, 1, &size, nullptr), RESULT_OK);
    // Must stop the test here, because the next call writes that many bytes into a 4-byte array.
    ASSERT_EQ(size, 4u);
    unsigned char bytes[4] = {};
    ASSERT_EQ(get(record, 1, &size, bytes), RESULT_OK);
    const uint32_t read = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    EXPECT_EQ(read, id);

    // The record goes back while the library is still loaded; TearDown unloads the code that
    // releases it.
    EXPECT_EQ(release(record), RESULT_OK);
    EXPECT_EQ(release(nullptr), RESULT_OK);
}

TEST_F(LoadedLibrary, EnumerationPastTheEndLeavesTheSlot)
{
    const auto enum_ids = As<decltype(&QsEnumCamModelID)>(GetProcAddress(module_, "QsEnumCamModelID"));
    ASSERT_NE(enum_ids, nullptr);
    uint32_t id = 0xA5A5A5A5u;
    // The largest index there is: a bounds check that added one to it would wrap to 0 and accept
    // it.
    EXPECT_EQ(enum_ids(0xFFFFFFFFu, &id), RESULT_NO_MORE_ITEMS);
    EXPECT_EQ(id, 0xA5A5A5A5u);
}

}  // namespace
