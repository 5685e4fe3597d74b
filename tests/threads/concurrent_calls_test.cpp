// Many threads at once: every thread asks the Zv functions and makes, reads
// and releases records of its own (from the catalogue, and from a simulated
// camera of its own), all started together, each thread from a different
// place in the list of questions. Every answer must equal the one that the
// same call gave on one thread alone. Run under ThreadSanitizer by CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/sim.h"
#include "catalogue_ids.h"

namespace camdata::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kGuardBytes = 8;
constexpr int kRounds = 2;

// What a call left: its result, the size slot and the buffer (the bytes it
// wrote, and the guard bytes after them).
struct Answer {
    std::uint32_t result = 0;
    std::uint32_t size = 0;
    Bytes buffer;
    bool operator==(const Answer &other) const
    {
        return result == other.result && size == other.size && buffer == other.buffer;
    }
};

// A size query, then, when it succeeded, a buffer of that size and guard.
Answer SizedCall(const std::function<std::uint32_t(std::uint32_t *, void *)> &call)
{
    Answer answer;
    answer.size = 0xDEADBEEF;
    answer.result = call(&answer.size, nullptr);
    if (answer.result != RESULT_OK) {
        return answer;
    }
    answer.buffer.assign(answer.size + kGuardBytes, kUntouched);
    std::uint32_t filled = 0xDEADBEEF;
    const std::uint32_t result = call(&filled, answer.buffer.data());
    if (result != RESULT_OK || filled != answer.size) {
        answer.result = result != RESULT_OK ? result : 0xFFFFFFFFu;
    }
    return answer;
}

// A record's every item, twice over (item 11 settles the record on its
// first read with a buffer).
std::vector<Answer> ReadRecord(CamData *record)
{
    std::vector<Answer> items;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t item = 0; item <= 21; ++item) {
            items.push_back(SizedCall([record, item](std::uint32_t *size, void *buffer) {
                return QsGetCamData(record, item, size, buffer);
            }));
        }
    }
    return items;
}

// A record made by `make` (the result), read, and released.
std::vector<Answer> RecordLife(const std::function<std::uint32_t(CamData **)> &make)
{
    CamData *record = nullptr;
    const std::uint32_t result = make(&record);
    std::vector<Answer> answers{Answer{result, 0, {}}};
    if (result == RESULT_OK) {
        const std::vector<Answer> items = ReadRecord(record);
        answers.insert(answers.end(), items.begin(), items.end());
        QsCamDataRelease(record);
    }
    return answers;
}

std::string TextItem(CamData *record, std::uint32_t item)
{
    const Answer answer = SizedCall([record, item](std::uint32_t *size, void *buffer) {
        return QsGetCamData(record, item, size, buffer);
    });
    if (answer.result != RESULT_OK || answer.size == 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char *>(answer.buffer.data()), answer.size - 1);
}

void AddParts(std::set<std::string> *names, const std::string &text, const std::string &separator)
{
    names->insert(text);
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        names->insert(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return;
        }
        start = end + separator.size();
    }
}

// Every name the exported functions tell of, whole and in parts, and a few
// that no table holds.
std::vector<std::string> Names()
{
    std::set<std::string> names{"", "Model k10", "Model K10 ", "ShootingModeM",
                                std::string(300, 'M')};
    std::uint32_t count = 0;
    ZvEnumCamModelName(&count, nullptr);
    std::vector<char> listed(4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * count);
    ZvEnumCamModelName(&count, listed.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        names.insert(&listed[4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * i]);
    }
    for (const std::uint32_t id : CatalogueIds()) {
        CamData *record = nullptr;
        if (QsCamDataResetByID(id, &record) == RESULT_OK) {
            AddParts(&names, TextItem(record, 2), ", ");
            AddParts(&names, TextItem(record, 3), ",");
            QsCamDataRelease(record);
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// One question of the list: it makes its calls and gives what they left.
using Question = std::function<std::vector<Answer>()>;

std::vector<Question> PropertyQuestions(const std::vector<std::string> &names)
{
    static const std::uint32_t kCodes[] = {
        0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D,
        0xD010, 0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C, 0xD02D,
        0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049, 0x1D049};
    static const std::uint32_t kContexts[] = {0, 1, 4, 0x7FFE, 0x7FFF};
    std::vector<Question> questions;
    questions.push_back([] {
        std::uint32_t count = 0;
        Answer query{ZvEnumCamModelName(&count, nullptr), count, {}};
        Answer fill;
        fill.buffer.assign(4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * count + kGuardBytes,
                           kUntouched);
        fill.size = count;
        fill.result = ZvEnumCamModelName(&fill.size, fill.buffer.data());
        return std::vector<Answer>{query, fill};
    });
    for (const std::string &name : names) {
        for (const std::uint32_t code : kCodes) {
            const char *text = name.c_str();
            questions.push_back([text, code] {
                std::vector<Answer> answers;
                answers.push_back(SizedCall([&](std::uint32_t *size, void *buffer) {
                    return ZvGetDevicePropDesc(text, code, size, buffer, nullptr);
                }));
                for (const std::uint32_t context : kContexts) {
                    answers.push_back(SizedCall([&](std::uint32_t *size, void *buffer) {
                        return ZvGetDevicePropDesc(text, code, size, buffer, &context);
                    }));
                }
                answers.push_back(SizedCall([&](std::uint32_t *size, void *buffer) {
                    return ZvGetDevicePropValue(text, code, size, buffer, 0);
                }));
                return answers;
            });
        }
    }
    return questions;
}

std::vector<Question> CatalogueRecordQuestions(const std::vector<std::string> &names)
{
    std::vector<Question> questions;
    for (const std::uint32_t id : CatalogueIds()) {
        questions.push_back([id] {
            return RecordLife([id](CamData **out) { return QsCamDataResetByID(id, out); });
        });
    }
    questions.push_back([] {
        return RecordLife([](CamData **out) { return QsCamDataResetByID(0xFFFFFFFFu, out); });
    });
    for (const std::string &name : names) {
        const char *text = name.c_str();
        questions.push_back([text] {
            return RecordLife(
                [text](CamData **out) { return QsCamDataResetByModelName(text, out); });
        });
    }
    return questions;
}

// A camera the catalogue does not know, so that its record is built from
// what it reports and its items 18 and 19 ask it again on every read.
const char *const kCamera = R"camera(
identity          "Model K40"
version           0x0600
table-size        60
model-id          0x12
image-size        "Large:J"     1600 1200
image-size        "Medium 1:J"   800  600
thumbnail         119 0 159 0
capability        1  0xC0000000
capability        40 0xA0000000
quality           5 1 0 979968
quality           3 1 1 301056
quality           0 2 0 1048576
)camera";

// A record of the thread's own camera (every thread makes its own: the
// simulated camera is not shared between threads).
std::vector<Answer> ConnectionRecordLife(const camdata::sim::CameraDescription &description)
{
    camdata::sim::SimulatedCamera camera(description);
    return RecordLife(
        [&camera](CamData **out) { return QsCamDataResetByConnection(&camera, 7, out); });
}

// Asks every question on this thread, from `start` on and round the list,
// `rounds` times; returns what differed from `expected` (at most a few).
std::vector<std::string> AskAll(const std::vector<Question> &questions,
                                const std::vector<std::vector<Answer>> &expected, std::size_t start,
                                int rounds)
{
    std::vector<std::string> differences;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const std::size_t at = (start + i) % questions.size();
            if (questions[at]() != expected[at] && differences.size() < 5) {
                differences.push_back("question " + std::to_string(at));
            }
        }
    }
    return differences;
}

// Answers every question on one thread, then on many at once, and expects
// the same answers.
void ExpectSameAnswersOnManyThreads(const std::vector<Question> &questions)
{
    std::vector<std::vector<Answer>> expected;
    for (const Question &question : questions) {
        expected.push_back(question());
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 4u, 8u);
    std::vector<std::vector<std::string>> differences(threads);
    std::atomic<unsigned> ready{0};
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            // Start together, so that the calls overlap.
            ready.fetch_add(1);
            while (ready.load() < threads) {
                std::this_thread::yield();
            }
            differences[t] = AskAll(questions, expected, questions.size() * t / threads, kRounds);
        });
    }
    for (std::thread &thread : running) {
        thread.join();
    }
    for (unsigned t = 0; t < threads; ++t) {
        EXPECT_TRUE(differences[t].empty())
            << "thread " << t << " differs from one thread alone at " << differences[t].front();
    }
}

camdata::sim::CameraDescription Camera()
{
    camdata::sim::CameraDescription description;
    std::string error;
    EXPECT_TRUE(camdata::sim::ParseCameraDescription(kCamera, &description, &error)) << error;
    return description;
}

TEST(ConcurrentCalls, PropertiesAndCatalogueRecordsMatchOneThread)
{
    const std::vector<std::string> names = Names();
    std::vector<Question> questions = PropertyQuestions(names);
    const std::vector<Question> records = CatalogueRecordQuestions(names);
    // Both families side by side in the list, so that every thread switches
    // between them.
    std::vector<Question> mixed;
    for (std::size_t i = 0; i < std::max(questions.size(), records.size()); ++i) {
        if (i < questions.size()) {
            mixed.push_back(questions[i]);
        }
        if (i < records.size()) {
            mixed.push_back(records[i]);
        }
    }
    ASSERT_GT(records.size(), 41u);
    ExpectSameAnswersOnManyThreads(mixed);
}

TEST(ConcurrentCalls, RecordsOfOwnCamerasMatchOneThread)
{
    const camdata::sim::CameraDescription description = Camera();
    const std::vector<Answer> alone = ConnectionRecordLife(description);
    ASSERT_EQ(alone.front().result, RESULT_OK);
    // Each question builds a record from a camera of its own and reads it;
    // the catalogue copies and the property calls run beside them.
    std::vector<Question> questions;
    const std::vector<std::string> names{"Model K10", "Model R6, Model P6, Model Q6", "Model C41"};
    const std::vector<Question> properties = PropertyQuestions(names);
    const std::vector<Question> records = CatalogueRecordQuestions(names);
    for (std::size_t i = 0; i < properties.size(); ++i) {
        questions.push_back([&description] { return ConnectionRecordLife(description); });
        questions.push_back(properties[i]);
        questions.push_back(records[i % records.size()]);
    }
    ExpectSameAnswersOnManyThreads(questions);
}

// Cameras that throw at different calls, each thread with its own: every
// exception stops in the call that met it, on the thread that met it (on
// 32-bit Windows each call registers its handler in its own thread's
// chain), and every answer is what one thread alone gets.
TEST(ConcurrentCalls, ThrowingCamerasMatchOneThread)
{
    std::vector<camdata::sim::CameraDescription> cameras;
    for (const char *failure : {"fail GetIdentity 1 throw\n", "fail GetDeviceData 2 throw\n",
                                "fail Transact 1 throw\n", "fail Transact 5 throw\n",
                                "fail Transact * throw\n"}) {
        camdata::sim::CameraDescription description;
        std::string error;
        ASSERT_TRUE(camdata::sim::ParseCameraDescription(std::string(kCamera) + failure,
                                                         &description, &error))
            << error;
        cameras.push_back(description);
    }
    std::vector<Question> questions;
    for (const camdata::sim::CameraDescription &description : cameras) {
        questions.push_back([&description] { return ConnectionRecordLife(description); });
    }
    questions.push_back([description = Camera()] { return ConnectionRecordLife(description); });
    EXPECT_EQ(questions.front()().front().result, RESULT_INVALID_PARAMETER);
    ExpectSameAnswersOnManyThreads(questions);
}

}  // namespace
}  // namespace camdata::test
