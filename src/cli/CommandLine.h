#pragma once

// The command line as both commands read it: words in order; "--help" or
// "-h" asks for the help; "--" ends the options, so that every later word is
// a path, even one starting with "-"; a lone "-" is a path too.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a command makes of a word that looks like an option: one it does not
// know, one it took, or one it refuses (with the reason) because of an
// option given before.
struct OptionTaken
{
    enum class Kind { Unknown, Taken, Refused };
    Kind kind = Kind::Unknown;
    std::string refusal;

    static OptionTaken unknown() { return {}; }
    static OptionTaken taken() { return {Kind::Taken, {}}; }
    static OptionTaken refused(std::string reason) { return {Kind::Refused, std::move(reason)}; }
};

// Two options that choose between two values, such as --csv and --tsv:
// giving both is refused, giving one twice is not.
template <class Value>
class EitherOption
{
public:
    EitherOption(std::string_view first, Value firstValue, std::string_view second, Value secondValue, Value unset)
        : m_first(first), m_second(second), m_firstValue(firstValue), m_secondValue(secondValue), m_value(unset)
    {}

    // Taken or refused when arg is one of the two; nothing when it is not.
    std::optional<OptionTaken> take(std::string_view arg)
    {
        if (arg != m_first && arg != m_second)
            return std::nullopt;
        const Value chosen = arg == m_first ? m_firstValue : m_secondValue;
        if (m_given && chosen != m_value)
            return OptionTaken::refused(std::string(m_first) + " と " + std::string(m_second)
                                        + " は一緒に使えません / give only one of " + std::string(m_first) + " and "
                                        + std::string(m_second));
        m_value = chosen;
        m_given = true;
        return OptionTaken::taken();
    }

    bool given() const { return m_given; }
    Value value() const { return m_value; }

private:
    std::string_view m_first, m_second;
    Value m_firstValue, m_secondValue;
    Value m_value;
    bool m_given = false;
};

struct CommandLine
{
    bool help = false;
    // Set when the words are off; the command shows it with its usage.
    std::optional<std::string> usageError;
    std::vector<std::string> paths;

    // The status to end with before any work: 0 once the help is shown, or
    // what usage returns for an error; nothing when the command goes on.
    std::optional<int> endsHere(const char* helpText, int (*usage)(const std::string& message)) const
    {
        if (help) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (usageError)
            return usage(*usageError);
        return std::nullopt;
    }
};

// Reads the words up to the first that asks for the help or is off.
inline CommandLine readCommandLine(int argc, char** argv,
                                   const std::function<OptionTaken(std::string_view)>& takeOption)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options || arg.size() <= 1 || arg[0] != '-') {
            line.paths.emplace_back(arg);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        const OptionTaken taken = takeOption(arg);
        if (taken.kind == OptionTaken::Kind::Taken)
            continue;
        line.usageError = taken.kind == OptionTaken::Kind::Refused
            ? taken.refusal
            : "知らないオプションです / unknown option: " + std::string(arg);
        return line;
    }
    return line;
}
