// A property source of the tests' own: one camera with a dataset of every
// shape the library writes, so that the server can be tested without the
// library's tables.
#ifndef CAMDATA_TESTS_PTPCAM_FAKE_PROPERTY_SOURCE_H
#define CAMDATA_TESTS_PTPCAM_FAKE_PROPERTY_SOURCE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ptpcam/camera/property_source.h"

namespace camdata {
namespace ptpcam {
namespace testing {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes *b, std::uint16_t v)
{
    b->push_back(static_cast<std::uint8_t>(v));
    b->push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(Bytes *b, std::uint32_t v)
{
    Put16(b, static_cast<std::uint16_t>(v));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}

// The library's string form of `text`: count byte, then a 260-byte field
// holding the text (cut to the field) and zero bytes. The field is made at
// its full size and the text copied in, rather than appended to a one-byte
// vector: GCC 12 at -O2 and above reports the append as out of bounds
// (-Warray-bounds, for the empty tail that the insertion moves), which is
// not so.
inline Bytes LibraryString(const std::string &text)
{
    constexpr std::size_t kField = 260;
    Bytes b(1 + kField, 0);
    b[0] = static_cast<std::uint8_t>(text.size() + 1);
    std::copy_n(text.begin(), std::min(text.size(), kField), b.begin() + 1);
    return b;
}

inline Bytes Array32(const std::vector<std::uint32_t> &elements)
{
    Bytes b;
    Put32(&b, static_cast<std::uint32_t>(elements.size()));
    for (std::uint32_t e : elements) {
        Put32(&b, e);
    }
    return b;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes &p : parts) {
        b.insert(b.end(), p.begin(), p.end());
    }
    return b;
}

inline Bytes DescHeader(std::uint16_t code, std::uint16_t type, std::uint8_t get_set)
{
    Bytes b;
    Put16(&b, code);
    Put16(&b, type);
    b.push_back(get_set);
    return b;
}

// Datasets in the library's form, one of each shape.
struct FakeDatasets {
    static Bytes LongScalar()  // 0x0002, value 1
    {
        return {0x02, 0x00, 0x06, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    }
    static Bytes ByteScalar()  // 0xD00D
    {
        return {0x0D, 0xD0, 0x02, 0x00, 0x00, 0xFF, 0x00, 0x00};
    }
    static Bytes WordScalar()  // 0xD047, value 2
    {
        return {0x47, 0xD0, 0x04, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00};
    }
    static Bytes ByteList()  // 0xD010: 1, 3
    {
        return {0x10, 0xD0, 0x02, 0x00, 0x01, 0xFF, 0x00, 0x02, 0x02, 0x00, 0x01, 0x03};
    }
    static Bytes WordList()  // 0xD012: 0x3001, 0x3003
    {
        return {0x12, 0xD0, 0x04, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x00,
                0x02, 0x02, 0x00, 0x01, 0x30, 0x03, 0x30};
    }
    static Bytes FixedArray()  // 0xD02D: bottom, left, right, top
    {
        const Bytes area = Array32({0x77, 0, 0x9F, 0});
        return Concat({DescHeader(0xD02D, 0x4006, 0), area, area, Bytes{0x00}});
    }
    static Bytes ArrayList()  // 0xD02C: two image types
    {
        const Bytes zero = Array32({0, 0, 0, 0, 0, 0});
        Bytes count;
        Put16(&count, 2);
        return Concat({DescHeader(0xD02C, 0x4006, 0), zero, zero, Bytes{0x02}, count,
                       Array32({480, 640, 5, 0, 0, 0}), Array32({1200, 1600, 1, 0, 0, 0})});
    }
    static Bytes String(const std::string &name)  // 0xD032
    {
        return Concat({DescHeader(0xD032, 0xFFFF, 0), LibraryString(name), LibraryString(name),
                       Bytes{0x00}});
    }
};

class FakePropertySource : public PropertySource {
public:
    std::map<std::uint16_t, Bytes> descriptions;
    std::map<std::uint16_t, Bytes> values;

    // A camera named `model` with one property of each shape; like the
    // library, only the scalar, fixed-array and string codes have a bare value.
    static FakePropertySource EveryShape(const std::string &model)
    {
        FakePropertySource s;
        s.descriptions[0x0002] = FakeDatasets::LongScalar();
        s.descriptions[0xD00D] = FakeDatasets::ByteScalar();
        s.descriptions[0xD047] = FakeDatasets::WordScalar();
        s.descriptions[0xD010] = FakeDatasets::ByteList();
        s.descriptions[0xD012] = FakeDatasets::WordList();
        s.descriptions[0xD02D] = FakeDatasets::FixedArray();
        s.descriptions[0xD02C] = FakeDatasets::ArrayList();
        s.descriptions[0xD032] = FakeDatasets::String(model);
        s.values[0x0002] = {0x01, 0x00, 0x00, 0x00};
        s.values[0xD047] = {0x02, 0x00};
        s.values[0xD02D] = Array32({0x77, 0, 0x9F, 0});
        s.values[0xD02C] = Array32({0, 0, 0, 0, 0, 0});
        s.values[0xD032] = LibraryString(model);
        return s;
    }

    bool Describe(std::uint16_t code, Bytes *dataset) const override
    {
        auto it = descriptions.find(code);
        if (it == descriptions.end()) {
            return false;
        }
        *dataset = it->second;
        return true;
    }
    bool Value(std::uint16_t code, Bytes *value) const override
    {
        auto it = values.find(code);
        if (it == values.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_FAKE_PROPERTY_SOURCE_H
