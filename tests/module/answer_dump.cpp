// module_answer_dump FILE: writes every answer of the shipped library to
// FILE, one line per call, as hex bytes: every item of every catalogue
// record (by id and by each of its names), every item of a record made
// from each sample camera with the calls that the camera received, the
// name enumeration, and the DevicePropDesc dataset and the value of every
// property code for every name that any property table holds, with each
// context value that selects a row. Built the same way for every platform,
// so that the dumps of the Linux, 32-bit and 64-bit Windows builds must be
// byte-identical (scripts/test.sh compares them). Exits non-zero when a
// call writes past the size it reported.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/result_name.h"
#include "camdata/sim.h"
#include "props/property_tables_view.h"
#include "props/zv_calls.h"
#include "sim_samples.h"

namespace {

// The 26 property codes with a description (13 of them have a value), then
// two codes that are not served and one with high bits set (the 16-bit
// cut).
constexpr std::uint32_t kCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D, 0xD010,
    0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C, 0xD02D, 0xD032,
    0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049, 0x0000, 0xD00B, 0x1D049};

// No context, then every value that a code chooses a row or refuses by,
// and one that none does.
const std::optional<std::uint32_t> kContexts[] = {std::nullopt, 0u, 1u, 4u, 0x7FFEu, 0x7FFFu,
                                                   0xFFFFFFFFu};

// Bytes written past the reported size fail the run once the dump is out.
bool g_overrun = false;

std::string Hex(const std::vector<std::uint8_t> &bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string Result(std::uint32_t result)
{
    const char *name = CamdataResultName(result);
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return name != nullptr ? name : text;
}

std::string Quoted(const std::string &name)
{
    return "\"" + name + "\"";
}

class Dump {
public:
    explicit Dump(std::FILE *file) : file_(file) {}

    void Line(const std::string &text)
    {
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
    }

private:
    std::FILE *file_;
};

// One item read as a host reads it: a size query, then a buffer of that
// size with room behind it that must stay as it was.
std::string Item(CamData *record, std::uint32_t item)
{
    constexpr std::uint8_t kFill = 0xA5;
    constexpr std::size_t kSlack = 64;
    std::uint32_t size = 0xDEADBEEF;
    const std::uint32_t query = QsGetCamData(record, item, &size, nullptr);
    if (query != RESULT_OK) {
        return Result(query);
    }
    std::vector<std::uint8_t> buffer(size + kSlack, kFill);
    std::uint32_t filled = 0xDEADBEEF;
    const std::uint32_t fill = QsGetCamData(record, item, &filled, buffer.data());
    for (std::size_t i = size; i < buffer.size(); ++i) {
        g_overrun = g_overrun || buffer[i] != kFill;
    }
    std::string text = "size " + std::to_string(size) + ", " + Result(fill);
    if (fill == RESULT_OK) {
        buffer.resize(filled <= size ? filled : size);
        text += " size " + std::to_string(filled) + " " + Hex(buffer);
    }
    return text;
}

// Items 1 to 20, twice: item 11 with a buffer normalises the record, so
// the second pass shows the record as it stays.
void Items(Dump &dump, CamData *record)
{
    for (int pass = 1; pass <= 2; ++pass) {
        for (std::uint32_t item = 1; item <= 20; ++item) {
            dump.Line("  pass " + std::to_string(pass) + " item " + std::to_string(item) + ": " +
                      Item(record, item));
        }
    }
    dump.Line("  item 0: " + Item(record, 0) + "; item 21: " + Item(record, 21));
}

// The names listed in item 3 (commas between them).
std::vector<std::string> Aliases(CamData *record)
{
    std::vector<std::string> names;
    std::uint32_t size = 0;
    if (QsGetCamData(record, 3, &size, nullptr) != RESULT_OK || size == 0) {
        return names;
    }
    std::vector<char> text(size);
    QsGetCamData(record, 3, &size, text.data());
    std::string name;
    for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) {
        if (text[i] == ',') {
            names.push_back(name);
            name.clear();
        } else {
            name += text[i];
        }
    }
    names.push_back(name);
    return names;
}

std::string ModelName(CamData *record)
{
    std::uint32_t size = 0;
    if (QsGetCamData(record, 2, &size, nullptr) != RESULT_OK || size == 0) {
        return {};
    }
    std::vector<char> text(size);
    QsGetCamData(record, 2, &size, text.data());
    return std::string(text.data());
}

void Catalogue(Dump &dump, std::set<std::string> *names)
{
    std::uint32_t index = 0;
    std::uint32_t id = 0;
    for (; QsEnumCamModelID(index, &id) == RESULT_OK; ++index) {
        char line[64];
        std::snprintf(line, sizeof line, "row %lu id 0x%08lx", static_cast<unsigned long>(index),
                      static_cast<unsigned long>(id));
        CamData *record = nullptr;
        const std::uint32_t made = QsCamDataResetByID(id, &record);
        dump.Line(std::string(line) + ": " + Result(made));
        if (made != RESULT_OK) {
            continue;
        }
        names->insert(ModelName(record));
        for (const std::string &alias : Aliases(record)) {
            names->insert(alias);
        }
        Items(dump, record);
        QsCamDataRelease(record);
    }
    dump.Line("catalogue: " + std::to_string(index) + " rows, then " +
              Result(QsEnumCamModelID(index, &id)));
}

// Which record each name makes: the model id and name of the row that
// answers, so that the first row that answers is the same everywhere.
void ByName(Dump &dump, const std::set<std::string> &names)
{
    for (const std::string &name : names) {
        CamData *record = nullptr;
        const std::uint32_t made = QsCamDataResetByModelName(name.c_str(), &record);
        std::string text = "by name " + Quoted(name) + ": " + Result(made);
        if (made == RESULT_OK) {
            text += " item 1 " + Item(record, 1) + " item 2 " + Item(record, 2);
            QsCamDataRelease(record);
        }
        dump.Line(text);
    }
}

void Connections(Dump &dump)
{
    const struct {
        const char *name;
        const char *text;
    } samples[] = {{"model_k40", kSample_model_k40},
                   {"model_k10", kSample_model_k10},
                   {"hostile", kSample_hostile}};
    for (const auto &sample : samples) {
        camdata::sim::CameraDescription description;
        std::string error;
        if (!camdata::sim::ParseCameraDescription(sample.text, &description, &error)) {
            dump.Line(std::string("camera ") + sample.name + ": " + error);
            continue;
        }
        camdata::sim::SimulatedCamera camera(description);
        CamData *record = nullptr;
        const std::uint32_t made = QsCamDataResetByConnection(&camera, 0x5EED0001u, &record);
        dump.Line(std::string("camera ") + sample.name + ": " + Result(made));
        if (made == RESULT_OK) {
            Items(dump, record);
            QsCamDataRelease(record);
        }
        for (const camdata::sim::Call &call : camera.calls()) {
            dump.Line("  call " + camdata::sim::FormatCall(call));
        }
    }
}

void NameEnumeration(Dump &dump)
{
    std::uint32_t count = 0;
    const std::uint32_t query = ZvEnumCamModelName(&count, nullptr);
    dump.Line("names query: " + Result(query) + " count " + std::to_string(count));
    std::vector<std::uint8_t> buffer(4 + CAMDATA_MODEL_NAME_SLOT_BYTES * count, 0xA5);
    std::uint32_t capacity = count;
    const std::uint32_t fill = ZvEnumCamModelName(&capacity, buffer.data());
    dump.Line("names: " + Result(fill) + " count " + std::to_string(capacity) + " " + Hex(buffer));
}

std::string Answer(const zv::Answer &answer)
{
    g_overrun = g_overrun || !answer.bufferBeyondIntact;
    if (answer.queryResult != RESULT_OK) {
        return Result(answer.queryResult);
    }
    std::string text = "size " + std::to_string(answer.querySize) + ", " + Result(answer.fillResult);
    if (answer.fillResult == RESULT_OK) {
        text += " size " + std::to_string(answer.fillSize) + " " + Hex(answer.bytes);
    }
    return text;
}

std::string CodeText(std::uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04lx", static_cast<unsigned long>(code));
    return text;
}

void Properties(Dump &dump, const std::set<std::string> &names)
{
    for (const std::string &name : names) {
        for (std::uint32_t code : kCodes) {
            const std::string head = Quoted(name) + " " + CodeText(code);
            for (const std::optional<std::uint32_t> &context : kContexts) {
                const std::string which =
                    context ? "context " + std::to_string(*context) : std::string("no context");
                dump.Line("desc " + head + " " + which + ": " + Answer(zv::Desc(name, code, context)));
            }
            dump.Line("value " + head + ": " + Answer(zv::Value(name, code, 0x5EED0002u)));
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: module_answer_dump FILE\n");
        return 2;
    }
    // Binary, so that every platform writes the same line ends.
    std::FILE *file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "module_answer_dump: cannot write %s\n", argv[1]);
        return 2;
    }
    Dump dump(file);
    std::set<std::string> names;
    Catalogue(dump, &names);
    // Every name that a property table holds, a name that only starts like
    // one, and the empty name.
    for (std::uint32_t code : kCodes) {
        for (const std::string &name : tables::RowNames(static_cast<std::uint16_t>(code))) {
            names.insert(name);
        }
    }
    names.insert("");
    names.insert("Model");
    ByName(dump, names);
    Connections(dump);
    NameEnumeration(dump);
    Properties(dump, names);
    const bool written = std::fclose(file) == 0;
    if (!written) {
        std::fprintf(stderr, "module_answer_dump: cannot write %s\n", argv[1]);
        return 2;
    }
    if (g_overrun) {
        std::fprintf(stderr, "module_answer_dump: a call wrote past the size it reported\n");
        return 1;
    }
    std::printf("module_answer_dump: %lu names, written to %s\n",
                static_cast<unsigned long>(names.size()), argv[1]);
    return 0;
}
