#include "tools/text/suggestion.h"

#include <algorithm>
#include <cstddef>

#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

constexpr std::size_t kMostSuggestions = 3;

// Lower case, without blanks, '-' and '_'.
std::string Folded(const std::string &word)
{
    std::string folded;
    for (const char c : word) {
        if (c == ' ' || c == '-' || c == '_' || c == '\t') {
            continue;
        }
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// Letters changed, added, dropped, or swapped with their neighbour, to
// make `a` into `b` (the restricted Damerau-Levenshtein distance).
std::size_t Distance(const std::string &a, const std::string &b)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= m; ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

std::string Phrase(const std::vector<std::string> &words, std::string (*quote)(const std::string &))
{
    std::string text = "did you mean ";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            text += i + 1 == words.size() ? " or " : ", ";
        }
        text += quote(words[i]);
    }
    return text + "?";
}

}  // namespace

std::vector<std::string> ClosestWords(const std::string &word,
                                      const std::vector<std::string> &known)
{
    if (std::find(known.begin(), known.end(), word) != known.end()) {
        return {};
    }
    const std::string folded = Folded(word);
    // Too short to tell one slip from another word.
    if (folded.size() < 2) {
        return {};
    }
    const std::size_t allowed = folded.size() <= 4 ? 1 : 2;
    std::size_t best = allowed + 1;
    std::vector<std::string> closest;
    for (const std::string &candidate : known) {
        const std::size_t distance = Distance(folded, Folded(candidate));
        if (distance > allowed) {
            continue;
        }
        if (distance < best) {
            best = distance;
            closest.clear();
        }
        if (distance == best && closest.size() < kMostSuggestions &&
            std::find(closest.begin(), closest.end(), candidate) == closest.end()) {
            closest.push_back(candidate);
        }
    }
    return closest;
}

std::string DidYouMeanArgument(const std::string &word, const std::vector<std::string> &known)
{
    const std::vector<std::string> closest = ClosestWords(word, known);
    return closest.empty() ? "" : " (" + Phrase(closest, ArgumentQuoted) + ")";
}

std::string DidYouMeanName(const std::string &word, const std::vector<std::string> &known)
{
    const std::vector<std::string> closest = ClosestWords(word, known);
    return closest.empty() ? "" : "; " + Phrase(closest, Quoted);
}

}  // namespace camdata::tool
