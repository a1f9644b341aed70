#include "cli/program/command_line.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/report/fill_in.h"
#include "cli/report/quoted_name.h"
#include "cli/report/translate.h"

namespace tarvilon::cli {
namespace {

struct DirectionName {
    const char* name;
    TCipherDirection direction;
};
constexpr DirectionName kCommands[] = {{"encrypt", TCipherDirection::cdEncrypt},
                                       {"decrypt", TCipherDirection::cdDecrypt}};

// The long options, in full. Each may be shortened while no other starts the
// same way, as getopt_long takes them: --utf for --utf8.
constexpr std::string_view kLongOptions[] = {"--count", "--help", "--no-sync", "--output", "--utf8", "--version"};

// The long option a name spells, in full; a name no option starts with as it
// is, for the caller to refuse. Raises UsageError for a name that several
// options start with.
std::string FullLongName(const std::string& name) {
    std::vector<std::string_view> candidates;
    for (const std::string_view option : kLongOptions) {
        if (option == name) return name;
        if (option.starts_with(name)) candidates.push_back(option);
    }
    if (candidates.size() == 1) return std::string(candidates.front());
    if (candidates.empty()) return name;
    // "--a or --b", in the user's words for "or".
    std::string which(candidates.front());
    for (std::size_t i = 1; i < candidates.size(); ++i)
        which = FillIn(Translate("%1$s or %2$s"), {which, candidates[i]});
    throw UsageError(FillIn(Translate("option %1$s is ambiguous: %2$s"), {QuotedWord(name), which}));
}

// An option as written, its name apart from an attached value: "--count=5",
// "-n5", "--utf8". A long name is given in full.
struct SpelledOption {
    std::string name, value;
    bool hasValue = false;
};
SpelledOption Spelled(const std::string& argument) {
    SpelledOption spelled{argument, {}, false};
    if (argument.starts_with("--")) {
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            spelled = {argument.substr(0, equals), argument.substr(equals + 1), true};
        }
        if (spelled.name.size() > 2) spelled.name = FullLongName(spelled.name);
    } else if (argument.size() > 2) {  // -n5, -oFILE
        spelled = {argument.substr(0, 2), argument.substr(2), true};
    }
    return spelled;
}

// Reads one argument list into options; the state of a parse in progress.
class Parser {
public:
    Parser(std::span<const std::string> arguments, std::string_view helpSwitch)
        : arguments_(arguments), helpSwitch_(helpSwitch) {}

    CommandLine Parse() {
        if (const std::optional<CommandLine::Action> asked = AskedForHelpOrVersion()) return {*asked, {}};
        CommandLine line;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& argument = arguments_[next_++];
            if (argument == "--") {
                while (next_ < arguments_.size()) Operand(arguments_[next_++]);
            } else if (argument.size() > 1 && argument[0] == '-') {
                Option(argument);
            } else {
                Operand(argument);
            }
        }
        if (!command_) throw UsageError(Translate("missing command: encrypt or decrypt"));
        line.options = options_;
        return line;
    }

private:
    // --help, -h or --version where an option may stand wins over everything
    // else on the line, mistakes included. An option's value is its value
    // whatever it looks like, as getopt takes it: `-o --help` writes a file
    // named "--help". After "--" they are operands.
    std::optional<CommandLine::Action> AskedForHelpOrVersion() const {
        for (std::size_t i = 0; i < arguments_.size(); ++i) {
            const std::string& argument = arguments_[i];
            if (argument == "--") break;
            if (argument == "-h" || (!helpSwitch_.empty() && argument == helpSwitch_))
                return CommandLine::Action::kHelp;
            if (argument.size() < 2 || argument[0] != '-') continue;
            const SpelledOption option = Spelled(argument);
            if (option.hasValue) continue;
            if (option.name == "--help") return CommandLine::Action::kHelp;
            if (option.name == "--version") return CommandLine::Action::kVersion;
            if (TakesValue(option.name)) ++i;  // the next argument, as Option takes it
        }
        return std::nullopt;
    }

    // The options whose value, when not attached, is the next argument.
    static bool TakesValue(const std::string& name) {
        return name == "-n" || name == "--count" || name == "-o" || name == "--output";
    }

    void Option(const std::string& argument) {
        const auto [name, value, hasValue] = Spelled(argument);
        if (name == "--utf8" || name == "--no-sync") {
            if (hasValue) throw UsageError(FillIn(Translate("option %s takes no value"), {QuotedWord(name)}));
            if (name == "--utf8") {
                Once(utf8Seen_, name);
                options_.utf8 = true;
            } else {
                Once(noSyncSeen_, name);
                options_.sync = false;
            }
        } else if (TakesValue(name)) {
            const bool count = name == "-n" || name == "--count";
            Once(count ? countSeen_ : outputSeen_, name);
            const std::string& given = hasValue ? value : ValueOf(name);
            if (count) {
                options_.count = ParseCount(given);
            } else {
                options_.output = given;
            }
        } else {
            throw UsageError(FillIn(Translate("unknown option %s"), {QuotedWord(argument)}));
        }
    }

    void Operand(const std::string& argument) {
        if (!command_) {
            const auto* known = std::find_if(std::begin(kCommands), std::end(kCommands),
                                             [&](const DirectionName& c) { return argument == c.name; });
            if (known == std::end(kCommands))
                throw UsageError(
                    FillIn(Translate("unknown command %s: use encrypt or decrypt"), {QuotedWord(argument)}));
            options_.direction = known->direction;
            command_ = true;
        } else if (!inputSeen_) {
            options_.input = argument;
            inputSeen_ = true;
        } else {
            // TRANSLATORS: the second input given, then the first.
            throw UsageError(FillIn(Translate("one input file at most, but %s follows %s"),
                                    {QuotedWord(argument), QuotedWord(options_.input)}));
        }
    }

    const std::string& ValueOf(const std::string& name) {
        if (next_ >= arguments_.size())
            throw UsageError(FillIn(Translate("option %s needs a value"), {QuotedWord(name)}));
        return arguments_[next_++];
    }

    static void Once(bool& seen, const std::string& name) {
        if (seen) throw UsageError(FillIn(Translate("option %s given twice"), {QuotedWord(name)}));
        seen = true;
    }

    std::span<const std::string> arguments_;
    std::string_view helpSwitch_;
    std::size_t next_ = 0;
    TransformOptions options_;
    bool command_ = false, inputSeen_ = false, utf8Seen_ = false, noSyncSeen_ = false, countSeen_ = false,
         outputSeen_ = false;
};

}  // namespace

std::uint64_t ParseCount(const std::string& text) {
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::uint64_t value = 0;
    if (digitsOnly) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range)
            // TRANSLATORS: the count given with -n, then the largest one.
            throw UsageError(FillIn(Translate("count %s is too large: at most %s"),
                                    {QuotedWord(text), std::to_string(std::numeric_limits<std::uint64_t>::max())}));
    }
    if (!digitsOnly || value == 0)
        throw UsageError(FillIn(Translate("count %s is not a whole number from 1 up"), {QuotedWord(text)}));
    return value;
}

CommandLine ParseCommandLine(std::span<const std::string> arguments, std::string_view helpSwitch) {
    return Parser(arguments, helpSwitch).Parse();
}

}  // namespace tarvilon::cli
