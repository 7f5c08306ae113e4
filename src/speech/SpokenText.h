#pragma once

#include <string>
#include <string_view>

// The English part of a question, as the voice is to say it: its words of
// Latin letters, digits, apostrophes and hyphens, one space apart. Anything
// else (Japanese, brackets, punctuation) only separates words. Full-width
// letters and digits, typographic apostrophes and hyphens and the
// ideographic space count as their plain forms, since a Japanese keyboard
// types those. Empty when there is nothing to say.
std::string spokenText(std::string_view utf8);
