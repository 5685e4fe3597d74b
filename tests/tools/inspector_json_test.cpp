// --json on every subcommand: one well-formed document, and one that says
// what the library says when asked directly through the same interface.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "catalogue_ids.h"
#include "tools/json_value.h"
#include "tools/run_inspector.h"

#ifndef CAMDATA_SAMPLES_DIR
#error "the build defines CAMDATA_SAMPLES_DIR as the folder of the sample cameras"
#endif
#ifndef CAMDATA_CAMERAS_DIR
#error "the build defines CAMDATA_CAMERAS_DIR as the folder of the test cameras"
#endif

namespace camdata::test {
namespace {

// Runs the inspector in JSON mode and hands back the parsed output, so every test built on it also
// checks for exit status 0, an empty error stream and well-formed JSON. The arguments come by
// value because `--json` is appended to them here. The checks are EXPECT, since gtest's ASSERT
// macros cannot be used in a function that returns a value: after a failure the caller still gets
// a document, which may be empty.
JsonValue RunJson(std::vector<std::string> arguments)
{
    arguments.push_back("--json");
    const InspectorRun run = RunInspector(arguments);
    EXPECT_EQ(run.status, 0) << CommandLine(arguments) << "\n" << run.error;
    EXPECT_EQ(run.error, "");
    JsonValue document;
    std::string problem;
    EXPECT_TRUE(ParseJson(run.out, &document, &problem))
        << CommandLine(arguments) << ": " << problem << "\n"
        << run.out;
    return document;
}

// Reads the names in two calls: the first passes a null buffer to learn the count, the second
// fills a buffer sized from it. A failure of either call gives an empty list, so a caller has to
// check for that before using the names.
std::vector<std::string> EnumeratedNames()
{
    std::uint32_t count = 0;
    if (ZvEnumCamModelName(&count, nullptr) != RESULT_OK) {
        return {};
    }
    // The names start after a 4-byte header, one fixed-size slot each: name 0 at offset 4, name 1
    // at 4 + CAMDATA_MODEL_NAME_SLOT_BYTES. Leaving the header out of the size would let the last
    // slot run past the end.
    std::vector<char> buffer(4 + CAMDATA_MODEL_NAME_SLOT_BYTES * count, 0);
    if (ZvEnumCamModelName(&count, buffer.data()) != RESULT_OK) {
        return {};
    }
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Building the string from a char pointer stops at the first NUL, so whatever follows the
        // name in its slot is left out.
        names.emplace_back(buffer.data() + 4 + CAMDATA_MODEL_NAME_SLOT_BYTES * i);
    }
    return names;
}

// Turns a JSON array into plain numbers, so that a whole list can be compared in one EXPECT_EQ and
// a mismatch prints both lists. An element that is not an unsigned number fails the test here.
std::vector<std::uint64_t> Numbers(const JsonValue &array)
{
    std::vector<std::uint64_t> numbers;
    for (const auto &item : array.items()) {
        EXPECT_TRUE(item.IsUnsigned());
        numbers.push_back(item.AsUnsigned());
    }
    return numbers;
}

TEST(InspectorJson, EverySubcommandPrintsOneWellFormedDocument)
{
    // The list covers a model given by name and by id, properties with and without a context, and
    // cameras that answer as well as one that refuses. RunJson does the real checking; the loop
    // adds only that the top level is an object. What the documents say is left to the tests
    // below.
    const std::vector<std::vector<std::string>> commands = {
        {"models"},
        {"show", "Model K10"},
        {"show", "0x101"},
        {"names"},
        {"prop", "Model K10", "0xD00A"},
        {"prop", "Model K10", "0xD032"},
        {"prop", "Model K10", "0xD02C", "--context", "1"},
        {"props", "Model K10"},
        {"value", "Model K10", "0xD048"},
        {"connect", CAMDATA_SAMPLES_DIR "/model_k40.camera"},
        {"connect", CAMDATA_SAMPLES_DIR "/model_k10.camera"},
        {"connect", CAMDATA_SAMPLES_DIR "/hostile.camera"},
        {"connect", CAMDATA_CAMERAS_DIR "/live_refused.camera"},
    };
    for (const auto &command : commands) {
        const JsonValue document = RunJson(command);
        EXPECT_EQ(document.type(), JsonValue::Type::kObject) << CommandLine(command);
    }
}

TEST(InspectorJson, ModelsListsTheCatalogueInEnumerationOrder)
{
    const std::vector<std::uint32_t> ids = CatalogueIds();
    const JsonValue models = RunJson({"models"})["models"];
    // The size has to match before the loop, which uses one index for both lists.
    ASSERT_EQ(models.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(models[i]["index"].AsUnsigned(), i);
        EXPECT_EQ(models[i]["model_id"].AsUnsigned(), ids[i]);
        EXPECT_FALSE(models[i]["name"].AsString().empty());
    }
}

// Each row's aliases are its item 3 split at the commas, and every name
// that `models` says a row answers to (its aliases, or else its whole name)
// makes that row's record.
TEST(InspectorJson, ModelsGivesTheNamesEachRowAnswersTo)
{
    const JsonValue models = RunJson({"models"})["models"];
    // The number of models is pinned, as is the number of rows with aliases at the end of this
    // test. A change to the built-in data that adds or removes a model has to update them.
    ASSERT_EQ(models.size(), 41u);
    std::size_t with_aliases = 0;
    for (const auto &row : models.items()) {
        const std::string name = row["name"].AsString();
        SCOPED_TRACE(name);
        const JsonValue show = RunJson({"show", std::to_string(row["model_id"].AsUnsigned())});
        const JsonValue &aliases = row["aliases"];
        // Rebuilds item 3 from the alias list: aliases A and B give "A,B", with no comma in front
        // of the first. A row without aliases leaves this empty, so its item 3 must be an empty
        // string too.
        std::string joined;
        std::vector<std::string> answered;
        for (const auto &alias : aliases.items()) {
            joined += (joined.empty() ? "" : ",") + alias.AsString();
            answered.push_back(alias.AsString());
        }
        // Items are numbered from 1 but the array from 0, so index 2 is item 3. The same shift
        // applies wherever these tests index `items`.
        EXPECT_EQ(show["items"][2]["value"].AsString(), joined);
        if (answered.empty()) {
            answered.push_back(name);
        } else {
            ++with_aliases;
        }
        for (const std::string &answer : answered) {
            // This lookup goes through `--name`, while the one above used the decimal id. Both
            // have to arrive at the same model id in item 1.
            const JsonValue by_name = RunJson({"show", "--name", answer});
            EXPECT_EQ(by_name["items"][0]["value"].AsUnsigned(), row["model_id"].AsUnsigned())
                << answer;
        }
    }
    EXPECT_EQ(with_aliases, 4u);
}

// Every item has a name of its own and a line on what it is: none is
// shown as a bare "flag" or "code" any more.
TEST(InspectorJson, ShowNamesEveryItemAndSaysWhatItIs)
{
    const JsonValue items = RunJson({"show", "Model K10"})["items"];
    ASSERT_EQ(items.size(), 20u);
    std::vector<std::string> names;
    for (const auto &item : items.items()) {
        const std::string name = item["name"].AsString();
        SCOPED_TRACE(name);
        // Only a name that consists of the bare word alone is refused; a longer name that contains
        // one, such as "quality-entry count" with its "entry", is not affected.
        for (const char *bare : {"flag", "flags", "code", "mask", "level"}) {
            EXPECT_NE(name, bare);
        }
        EXPECT_FALSE(item["meaning"].AsString().empty());
        // Compares each name with all those before it, which covers every pair once and shows both
        // names when two are equal.
        for (const std::string &earlier : names) {
            EXPECT_NE(name, earlier);
        }
        names.push_back(name);
    }
    // Items 13 and 1 must mention the property that holds the same information. Only that fragment
    // is searched for, so the rest of the sentence can be reworded freely.
    EXPECT_NE(items[12]["meaning"].AsString().find("property 0x0001"), std::string::npos);
    EXPECT_NE(items[0]["meaning"].AsString().find("property 0xD049"), std::string::npos);
}

// Every catalogue model: all twenty items in order, and the counts agree
// with the lists they count.
TEST(InspectorJson, ShowGivesTwentyConsistentItemsForEveryModel)
{
    for (const std::uint32_t id : CatalogueIds()) {
        const JsonValue document = RunJson({"show", std::to_string(id)});
        SCOPED_TRACE(id);
        EXPECT_EQ(document["query"]["id"].AsUnsigned(), id);
        const JsonValue &items = document["items"];
        ASSERT_EQ(items.size(), 20u);
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(items[i]["item"].AsUnsigned(), i + 1);
        }
        EXPECT_EQ(items[0]["value"].AsUnsigned(), id);
        // The size of a text item counts its closing NUL: "Model K10" has 9 characters and a size
        // of 10.
        EXPECT_EQ(items[1]["size"].AsUnsigned(), items[1]["value"].AsString().size() + 1);
        // Item 7 is the number of entries in item 8, and each entry takes 72 bytes in the
        // library's record, so 5 entries would make a size of 360. Items 18 and 19 are tied
        // together in the same way below, with 7 bytes an entry, where 5 entries make 35.
        EXPECT_EQ(items[7]["value"].size(), items[6]["value"].AsUnsigned());
        EXPECT_EQ(items[7]["size"].AsUnsigned(), 72 * items[6]["value"].AsUnsigned());
        EXPECT_TRUE(items[17]["available"].AsBool());
        EXPECT_EQ(items[18]["value"].size(), items[17]["value"].AsUnsigned());
        EXPECT_EQ(items[18]["size"].AsUnsigned(), 7 * items[17]["value"].AsUnsigned());
        const JsonValue &thumbnail = items[15]["value"];
        // Width and height are tested as pairs, 4:3 or 3:2. Testing each alone would also let
        // through a mixture such as 160 by 112.
        EXPECT_TRUE(
            (thumbnail["width"].AsUnsigned() == 160 && thumbnail["height"].AsUnsigned() == 120) ||
            (thumbnail["width"].AsUnsigned() == 168 && thumbnail["height"].AsUnsigned() == 112));
    }
}

// An id in decimal, the same id in hex, and the model's name make one record.
TEST(InspectorJson, ShowByNameAndByIdAgree)
{
    const std::uint64_t id = RunJson({"show", "Model K10"})["items"][0]["value"].AsUnsigned();
    // Room for the longest 64-bit value: "0x", 16 digits and the NUL make 19 characters.
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(id));
    // The plain text is compared here and not the JSON, because the JSON document also has a
    // `query` member that records the id asked for.
    const InspectorRun by_name = RunInspector({"show", "Model K10"});
    const InspectorRun by_decimal = RunInspector({"show", std::to_string(id)});
    const InspectorRun by_hex = RunInspector({"show", hex});
    EXPECT_EQ(by_name.status, 0);
    EXPECT_EQ(by_decimal.out, by_name.out);
    EXPECT_EQ(by_hex.out, by_name.out);
}

// Leaving out `--context` must show as null in the document, while an explicit 0 shows as the
// number 0. A reader of the output can then tell the two apart even where the library gives the
// same answer.
TEST(InspectorJson, NoContextIsNotContextZero)
{
    const JsonValue none = RunJson({"prop", "Model K10", "0xD00A"});
    const JsonValue zero = RunJson({"prop", "Model K10", "0xD00A", "--context", "0"});
    EXPECT_TRUE(none["context"].IsNull());
    ASSERT_TRUE(zero["context"].IsUnsigned());
    EXPECT_EQ(zero["context"].AsUnsigned(), 0u);
}

// The context chooses the row of 0xD00A: value 4 gives the "ShootingModeM"
// list, anything else the model's own.
TEST(InspectorJson, PropDecodesTheEnumerationThatTheContextSelects)
{
    struct Case {
        std::vector<std::string> context;
        std::uint64_t size;
        std::vector<std::uint64_t> values;
    };
    // The sizes follow from the layout: code 2 bytes, type 2, get_set 1, default 1, current 1,
    // form flag 1 and value count 2 make 10, plus one byte for each UINT8 value. Five values give
    // 15 and three give 13. An empty context leaves the option out altogether, and the last row
    // shows that the option takes hex as well.
    const Case cases[] = {
        {{}, 15, {0, 1, 2, 5, 6}},
        {{"--context", "0"}, 15, {0, 1, 2, 5, 6}},
        {{"--context", "1"}, 15, {0, 1, 2, 5, 6}},
        {{"--context", "4"}, 13, {0, 2, 6}},
        {{"--context", "0x4"}, 13, {0, 2, 6}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {"prop", "Model K10", "0xD00A"};
        arguments.insert(arguments.end(), c.context.begin(), c.context.end());
        const JsonValue document = RunJson(arguments);
        SCOPED_TRACE(CommandLine(arguments));
        EXPECT_EQ(document["size"].AsUnsigned(), c.size);
        const JsonValue &desc = document["description"];
        EXPECT_EQ(desc["code"].AsUnsigned(), 0xD00Au);
        EXPECT_EQ(desc["data_type_name"].AsString(), "UINT8");
        EXPECT_EQ(desc["get_set"].AsUnsigned(), 1u);
        EXPECT_EQ(desc["factory_default"].AsUnsigned(), 0xFFu);
        EXPECT_EQ(desc["current"].AsUnsigned(), 0u);
        EXPECT_EQ(desc["form"].AsString(), "enumeration");
        EXPECT_EQ(Numbers(desc["values"]), c.values);
    }
}

// The size of 528 is 5 bytes for code, type and get_set, two text fields of 261 bytes each, and 1
// byte for the form flag. A text field is a count byte followed by 260 bytes of text. The count of
// 10 is the 9 characters of "Model K10" and the NUL.
TEST(InspectorJson, PropDecodesTheLibrarysStringForm)
{
    const JsonValue document = RunJson({"prop", "Model K10", "0xD032"});
    EXPECT_EQ(document["size"].AsUnsigned(), 528u);
    const JsonValue &desc = document["description"];
    EXPECT_EQ(desc["data_type"].AsUnsigned(), 0xFFFFu);
    EXPECT_EQ(desc["data_type_name"].AsString(), "STR");
    for (const char *field : {"factory_default", "current"}) {
        EXPECT_EQ(desc[field]["count"].AsUnsigned(), 10u);
        EXPECT_EQ(desc[field]["text"].AsString(), "Model K10");
        EXPECT_TRUE(desc[field]["terminated"].AsBool());
    }
    EXPECT_EQ(desc["form"].AsString(), "none");
}

// The bare value of 0xD049 is the model id that item 1 of the record gives.
TEST(InspectorJson, ValueOfTheModelIdPropertyIsItemOne)
{
    const JsonValue value = RunJson({"value", "Model K10", "0xD049"});
    const JsonValue show = RunJson({"show", "Model K10"});
    EXPECT_EQ(value["table"].AsString(), "ModelU32Table");
    // `value` and `prop` must describe a property in the same words.
    EXPECT_EQ(value["meaning"].AsString(),
              RunJson({"prop", "Model K10", "0xD049"})["meaning"].AsString());
    EXPECT_EQ(value["size"].AsUnsigned(), 4u);
    EXPECT_EQ(value["data_type_name"].AsString(), "UINT32");
    EXPECT_EQ(value["value"].AsUnsigned(), show["items"][0]["value"].AsUnsigned());
}

// Walks over every property the model has and checks a few known codes as they come by. Since the
// checks sit behind an `if` on the code, the two `saw` flags are needed: without them the test
// would pass if 0xD049 or 0xD040 vanished from the list.
TEST(InspectorJson, PropsListsAnswersAndSizeOnlyAnswers)
{
    const JsonValue document = RunJson({"props", "Model K10"});
    EXPECT_TRUE(document["context"].IsNull());
    bool saw_model_id = false;
    bool saw_refused_fill = false;
    for (const auto &property : document["properties"].items()) {
        const std::uint64_t code = property["code"].AsUnsigned();
        if (code == 0xD049) {
            saw_model_id = true;
            EXPECT_EQ(property["value_size"].AsUnsigned(), 4u);
            EXPECT_EQ(property["description"]["data_type_name"].AsString(), "UINT32");
        }
        if (code == 0xD040) {
            // Context 0 (here: none) answers the size query only.
            saw_refused_fill = true;
            EXPECT_TRUE(property["description"].IsNull());
            EXPECT_EQ(property["description_size"].AsUnsigned(), 24u);
            EXPECT_EQ(property["description_refused"].AsString(), "RESULT_INVALID_PARAMETER");
        }
        // A property has either a decoded description, which must carry the code of its own row,
        // or a reason for the refusal, never both.
        if (!property["description"].IsNull()) {
            EXPECT_EQ(property["description"]["code"].AsUnsigned(), code);
            EXPECT_FALSE(property.Has("description_refused_why"));
        }
        // Every code names the kind of its table; the model id and the
        // thumbnail area say what they hold.
        EXPECT_FALSE(property["table"].AsString().empty()) << code;
        if (code == 0xD049) {
            EXPECT_EQ(property["table"].AsString(), "ModelU32Table");
            EXPECT_NE(property["meaning"].AsString().find("model id"), std::string::npos);
        }
        if (code == 0xD02D) {
            EXPECT_EQ(property["table"].AsString(), "ModelQuadTable");
            EXPECT_NE(property["meaning"].AsString().find("thumbnail area"), std::string::npos);
        }
        // A property without a known meaning shows null, not an invented text.
        if (code == 0x5A01) {
            EXPECT_TRUE(property["meaning"].IsNull());
        }
        if (code == 0xD040) {
            EXPECT_NE(property["description_refused_why"].AsString().find("context 0"),
                      std::string::npos);
        }
    }
    EXPECT_TRUE(saw_model_id);
    EXPECT_TRUE(saw_refused_fill);

    // With context 1 the fill that was refused above succeeds, and 0xD040 lists six values.
    const JsonValue context_one = RunJson({"props", "Model K10", "--context", "1"});
    EXPECT_EQ(context_one["context"].AsUnsigned(), 1u);
    for (const auto &property : context_one["properties"].items()) {
        if (property["code"].AsUnsigned() == 0xD040) {
            EXPECT_EQ(property["description"]["values"].size(), 6u);
        }
    }
}

// Every enumerated name answers property 0xD032 with itself.
TEST(InspectorJson, NamesAreTheLibrarysAndEachAnswersTheNameProperty)
{
    const std::vector<std::string> expected = EnumeratedNames();
    const JsonValue names = RunJson({"names"})["names"];
    ASSERT_EQ(names.size(), expected.size());
    // The list is empty when the enumeration failed, and `expected.size() - 1` below would then
    // wrap around to a huge index.
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(names[i].AsString(), expected[i]);
    }
    // Only the first and the last name are put to the property, which keeps the test to two more
    // runs of the inspector.
    for (const std::size_t i : {std::size_t{0}, expected.size() - 1}) {
        const JsonValue value = RunJson({"value", expected[i], "0xD032"});
        EXPECT_EQ(value["value"]["text"].AsString(), expected[i]);
        // The bare value is a single text field: the count byte and 260 bytes of text, half of the
        // two fields inside the 528-byte description.
        EXPECT_EQ(value["size"].AsUnsigned(), 261u);
    }
}

// Items 18 and 19 of a record built from the camera are the camera's
// answers: one command 29 per entry it reports, after the four calls of
// the build.
TEST(InspectorJson, ConnectReadsTheLiveItemsFromTheCamera)
{
    const JsonValue document = RunJson({"connect", CAMDATA_SAMPLES_DIR "/model_k40.camera"});
    const JsonValue &items = document["items"];
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items[1]["value"].AsString(), "Model K40");
    EXPECT_TRUE(items[17]["available"].AsBool());
    EXPECT_EQ(items[17]["value"].AsUnsigned(), 5u);
    ASSERT_EQ(items[18]["value"].size(), 5u);
    EXPECT_EQ(items[18]["value"][4]["bytes"].AsUnsigned(), 1048576u);

    // The four calls that build the record, in the exact order in which they must be made.
    // Everything after them has to be a Transact, which the loop below checks.
    const std::vector<std::string> build = {
        "GetIdentity(handle 1) -> 0", "GetDeviceData(handle 1, code 7) -> 0",
        "GetTableSize(handle 1) -> 0", "GetDeviceData(handle 1, code 9) -> 0"};
    const JsonValue &calls = document["camera_calls"];
    // There must be at least one call beyond the build; otherwise the live items were not read
    // from the camera.
    ASSERT_GT(calls.size(), build.size());
    std::size_t per_entry = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i].type(), JsonValue::Type::kString);
        const std::string &call = calls[i].AsString();
        if (i < build.size()) {
            EXPECT_EQ(call, build[i]);
        } else {
            // `rfind` with position 0 can match only at the start of the text, so this asks
            // whether the call begins with that prefix.
            EXPECT_EQ(call.rfind("Transact(handle 1, command ", 0), 0u) << call;
        }
        // The comma belongs to the pattern: without it a command such as 290 would be counted too.
        // The total must equal item 18, which is 5.
        if (call.find("command 29,") != std::string::npos) {
            ++per_entry;
        }
    }
    EXPECT_EQ(per_entry, 5u);
}

// A camera that refuses every Transact: the record stands, items 18 and 19
// say why they are not there, and the program still succeeds.
TEST(InspectorJson, ConnectShowsRefusedLiveItemsWithTheCamerasResult)
{
    const std::string file = CAMDATA_CAMERAS_DIR "/live_refused.camera";
    const JsonValue items = RunJson({"connect", file})["items"];
    ASSERT_EQ(items.size(), 20u);
    for (const std::size_t i : {std::size_t{17}, std::size_t{18}}) {
        SCOPED_TRACE(i + 1);
        EXPECT_FALSE(items[i]["available"].AsBool());
        // A refused item has no `value` member at all, so a reader cannot mistake the refusal for
        // a value of zero or null.
        EXPECT_FALSE(items[i].Has("value"));
        EXPECT_TRUE(items[i]["result"].IsNull());  // not one of the library's codes
        EXPECT_EQ(items[i]["result_code"].AsUnsigned(), 0x2019u);
    }
    // The refusal is confined to the two live items; the name built from the earlier calls is
    // still there.
    EXPECT_EQ(items[1]["value"].AsString(), "Model K40");

    const InspectorRun text = RunInspector({"connect", file});
    EXPECT_EQ(text.status, 0);
    // The match includes the blanks between the columns, so a change to the table's layout or to
    // the item's name has to be repeated here.
    EXPECT_NE(text.out.find("  18  quality-entry count      -  refused: result 0x2019  "),
              std::string::npos)
        << text.out;
}

}  // namespace
}  // namespace camdata::test
