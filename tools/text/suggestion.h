// "Did you mean": the known words closest to a word that is not one of
// them. Case, blanks, '-' and '_' do not count; past them, one or two
// letters wrong, missing, extra or swapped with their neighbour do (one for
// a word of four letters or fewer).
//   ClosestWords("modles", {"models", "show", ...})   -> {"models"}
//   ClosestWords("model k10", {"Model K10", ...})     -> {"Model K10"}
#ifndef CAMDATA_TOOLS_TEXT_SUGGESTION_H
#define CAMDATA_TOOLS_TEXT_SUGGESTION_H

#include <string>
#include <vector>

namespace camdata::tool {

// The closest of `known` (at most three, in the order of `known`); none
// when none is close enough. A word that is in `known` as it is gives none.
std::vector<std::string> ClosestWords(const std::string &word,
                                      const std::vector<std::string> &known);

// " (did you mean 'models'?)" for an argument (single quotes), to follow
// it; "" when no word is close.
std::string DidYouMeanArgument(const std::string &word, const std::vector<std::string> &known);

// "; did you mean "Model K10"?" for a model name (double quotes), or "".
std::string DidYouMeanName(const std::string &word, const std::vector<std::string> &known);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_SUGGESTION_H
