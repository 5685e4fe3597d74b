// main's arguments for a test: the program's name, then `words`, as
// argc and a null-terminated argv that point into the object's own copy
// (so it is neither copied nor moved).
#ifndef CAMDATA_TESTS_COMMAND_LINE_H
#define CAMDATA_TESTS_COMMAND_LINE_H

#include <string>
#include <utility>
#include <vector>

namespace camdata::test {

class CommandLine {
public:
    CommandLine(std::string program, std::vector<std::string> words) : words_(std::move(words))
    {
        words_.insert(words_.begin(), std::move(program));
        for (auto &w : words_) {
            pointers_.push_back(&w[0]);
        }
        pointers_.push_back(nullptr);
    }
    CommandLine(const CommandLine &) = delete;
    CommandLine &operator=(const CommandLine &) = delete;

    int argc() const { return static_cast<int>(pointers_.size() - 1); }
    char **argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char *> pointers_;
};

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_COMMAND_LINE_H
