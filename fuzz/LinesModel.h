#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The lines of a text as the import reads them: a line ends at CR LF or at a
// lone CR; an LF alone is an ordinary byte; the last line may lack its end.
inline std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace fuzz
