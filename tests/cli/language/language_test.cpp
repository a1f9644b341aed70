// The command line speaks the user's language, and only its words change:
// every kind of message the program gives, run in each locale a user may
// have, reads in that locale's language and character set, with the same
// names (quoted as the shell quotes them, their bytes untouched), the same
// numbers, the same exit code and the same standard output.
//
// The locales are made for the suite into a folder of the build's own
// (make_test_locales.sh, LOCPATH); one that could not be made skips its rows.

#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <libintl.h>
#include <optional>
#include <string>
#include <vector>

#include "cli/program/usage_text.h"
#include "cli/report/progress_line.h"
#include "cli/report/translate.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

enum class Language { kEnglish, kRussian };

struct LocaleRow {
    const char* name;
    std::vector<std::string> environment;
    const char* needs;  // the locale that must have been made, or none
    Language language;
    const char* charset;  // of the words
};

const LocaleRow kLocales[] = {
    {"ru_RU_UTF8", {"LANG=ru_RU.UTF-8"}, "ru_RU.UTF-8", Language::kRussian, "UTF-8"},
    {"en_US_UTF8", {"LANG=en_US.UTF-8"}, "en_US.UTF-8", Language::kEnglish, "UTF-8"},
    // gettext takes no LANGUAGE in the C locale.
    {"C_with_LANGUAGE_ru", {"LANG=C", "LANGUAGE=ru"}, nullptr, Language::kEnglish, "UTF-8"},
    {"LANGUAGE_ru_with_LANG_en_US", {"LANG=en_US.UTF-8", "LANGUAGE=ru"}, "en_US.UTF-8", Language::kRussian, "UTF-8"},
    {"LC_MESSAGES_ru_with_LANG_en_US",
     {"LANG=en_US.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"},
     "ru_RU.UTF-8",
     Language::kRussian,
     "UTF-8"},
    {"LC_ALL_C_with_LANG_ru_RU", {"LANG=ru_RU.UTF-8", "LC_ALL=C"}, "ru_RU.UTF-8", Language::kEnglish, "UTF-8"},
    {"ru_RU_KOI8R", {"LANG=ru_RU.KOI8-R"}, "ru_RU.KOI8-R", Language::kRussian, "KOI8-R"},
    {"ru_RU_CP1251", {"LANG=ru_RU.CP1251"}, "ru_RU.CP1251", Language::kRussian, "CP1251"},
};

void PrintTo(const LocaleRow& row, std::ostream* out) { *out << row.name; }

std::string Locales() { return TARVILON_TEST_LOCALES; }

bool Made(const LocaleRow& row) { return !row.needs || Exists(Locales() + "/" + row.needs + "/LC_CTYPE"); }

std::vector<std::string> RunEnvironment(const LocaleRow& row) {
    std::vector<std::string> environment = row.environment;
    environment.push_back("LOCPATH=" + Locales());
    return environment;
}

// The words of a UTF-8 text in another character set, as gettext converts
// them (transliterating what the set lacks: « as <<).
std::string InCharset(const std::string& utf8, const char* charset) {
    if (std::string(charset) == "UTF-8") return utf8;
    const iconv_t converter = iconv_open((std::string(charset) + "//TRANSLIT").c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv for ") + charset);
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &at, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed on " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

// The variables of a row set in this process for as long as it lives, and
// LOCPATH, so that this process's C library reads the locale as the
// program's does.
class RowEnvironment {
public:
    explicit RowEnvironment(const LocaleRow& row) {
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LOCPATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
        for (const std::string& entry : RunEnvironment(row)) {
            const std::size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    ~RowEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The C library's own words for an errno in the row's locale: its language
// and character set, as strerror gives them to the program.
std::string SystemWordsIn(const LocaleRow& row, int code) {
    const RowEnvironment environment(row);
    const locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
    if (!locale) throw std::runtime_error(std::string("no locale for ") + row.name);
    const std::string words = strerror_l(code, locale);
    freelocale(locale);
    return words;
}

// A message of the program: "{0}", "{1}" stand for the names, "{words}" for
// the system's words of the errno `code`.
struct MessageCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string english;
    std::string russian;
    std::vector<std::string> names;  // as shown: quoted as the shell quotes, bytes as they are
    int code = 0;
    std::string input;        // standard input
    std::vector<int> closed;  // standard descriptors the run starts without
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

const std::string kEnglishHint = "Try 'tarvilon-cli --help' for more information.\n";
const std::string kRussianHint = "По команде «tarvilon-cli --help» можно получить дополнительную информацию.\n";

// Every kind of the program's own words on standard error. The run's folder
// holds "текст" (a text with "ā", which Windows-1251 lacks), the folder
// "папка" and the link "петля" to itself.
const MessageCase kMessages[] = {
    {"UnknownOption",
     {"encrypt", "--frob"},
     2,
     "tarvilon-cli: unknown option {0}\n" + kEnglishHint,
     "tarvilon-cli: неизвестный параметр {0}\n" + kRussianHint,
     {"'--frob'"},
     0,
     "",
     {}},
    {"TwoInputsInAnotherOrder",
     {"encrypt", "первый файл", "второй"},
     2,
     "tarvilon-cli: one input file at most, but {1} follows {0}\n" + kEnglishHint,
     "tarvilon-cli: допускается не более одного входного файла, а после {0} указан ещё {1}\n" + kRussianHint,
     {"'первый файл'", "'второй'"},
     0,
     "",
     {}},
    {"CountTooLarge",
     {"decrypt", "-n", "123456789012345678901234567890"},
     2,
     "tarvilon-cli: count {0} is too large: at most 18446744073709551615\n" + kEnglishHint,
     "tarvilon-cli: количество {0} слишком велико: допустимо не более 18446744073709551615\n" + kRussianHint,
     {"'123456789012345678901234567890'"},
     0,
     "",
     {}},
    {"MissingCommand",
     {"-n", "5"},
     2,
     "tarvilon-cli: missing command: encrypt or decrypt\n" + kEnglishHint,
     "tarvilon-cli: не указана команда: encrypt или decrypt\n" + kRussianHint,
     {},
     0,
     "",
     {}},
    {"FileNotFoundByAWindows1251Name",
     {"encrypt", "\xef\xe8\xf1\xfc\xec\xee.txt"},
     1,
     "tarvilon-cli: {0}: File not found\n",
     "tarvilon-cli: {0}: Файл не найден\n",
     {"''$'\\357\\350\\361\\374\\354\\356''.txt'"},
     0,
     "",
     {}},
    {"FileNotFoundByAUtf8Name",
     {"decrypt", "нет файла.txt"},
     1,
     "tarvilon-cli: {0}: File not found\n",
     "tarvilon-cli: {0}: Файл не найден\n",
     {"'нет файла.txt'"},
     0,
     "",
     {}},
    {"FolderAsInput",
     {"encrypt", "папка"},
     1,
     "tarvilon-cli: {0}: File access denied\n",
     "tarvilon-cli: {0}: Доступ к файлу запрещён\n",
     {"папка"},
     0,
     "",
     {}},
    {"ErrorNumberWithTheSystemsWords",
     {"encrypt", "петля"},
     1,
     "tarvilon-cli: {0}: I/O error 40 ({words})\n",
     "tarvilon-cli: {0}: Ошибка ввода-вывода 40 ({words})\n",
     {"петля"},
     ELOOP,
     "",
     {}},
    {"ClosedStandardOutput",
     {"encrypt"},
     1,
     "tarvilon-cli: standard output: {words}\n",
     "tarvilon-cli: стандартный вывод: {words}\n",
     {},
     EBADF,
     "",
     {1}},
    {"SameFile",
     {"encrypt", "-o", "текст", "текст"},
     1,
     "tarvilon-cli: {0}: Input and output are the same file\n",
     "tarvilon-cli: {0}: Входной и выходной файлы совпадают\n",
     {"текст"},
     0,
     "",
     {}},
    {"InvalidUtf8",
     {"encrypt", "--utf8"},
     1,
     "tarvilon-cli: standard input: line 2, column 2: invalid UTF-8 (byte 0xF2)\n",
     "tarvilon-cli: стандартный ввод: строка 2, столбец 2: недопустимые данные UTF-8 (байт 0xF2)\n",
     {},
     0,
     "аб\nв\xf2x",
     {}},
    {"CharacterWithoutAWindows1251Form",
     {"encrypt", "--utf8", "текст"},
     1,
     "tarvilon-cli: {0}: line 1, column 3: character U+0101 has no Windows-1251 form\n",
     "tarvilon-cli: {0}: строка 1, столбец 3: символ U+0101 не представим в Windows-1251\n",
     {"текст"},
     0,
     "",
     {}},
};

std::string Replaced(std::string text, const std::string& place, const std::string& by) {
    for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + by.size()))
        text.replace(at, place.size(), by);
    return text;
}

// The message a row expects: its words in the row's language and character
// set, the names put in as they are.
std::string ExpectedMessage(const MessageCase& c, const LocaleRow& row) {
    std::string words = row.language == Language::kRussian ? c.russian : c.english;
    // The names go in last, and never through the conversion.
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < c.names.size(); ++i) marks.push_back("{" + std::to_string(i) + "}");
    std::string expected = InCharset(words, row.charset);
    if (c.code != 0) expected = Replaced(expected, "{words}", SystemWordsIn(row, c.code));
    for (std::size_t i = 0; i < c.names.size(); ++i) expected = Replaced(expected, marks[i], c.names[i]);
    return expected;
}

class MessageLanguageTest : public testing::TestWithParam<std::tuple<LocaleRow, MessageCase>> {
protected:
    void SetUp() override {
        const int text = open(dir_.File("текст").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(text, 0);
        ASSERT_EQ(write(text, "ab\xc4\x81", 4), 4);
        close(text);
        ASSERT_EQ(mkdir(dir_.File("папка").c_str(), 0700), 0);
        ASSERT_EQ(symlink("петля", dir_.File("петля").c_str()), 0);
        folder_ = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folder_, 0);
    }
    void TearDown() override {
        if (folder_ >= 0) close(folder_);
    }

    ProgramResult Run(const MessageCase& c, const LocaleRow& row) {
        ProgramIo io;
        io.environment = RunEnvironment(row);
        io.workingFolder = folder_;
        io.closed = c.closed;
        if (!c.input.empty()) {
            WriteBytes(dir_.File(".input"), ToBytes(c.input));
            io.standardInput = dir_.File(".input");
        }
        return RunCliProgram(c.arguments, io);
    }

    TempDir dir_;
    int folder_ = -1;
};

TEST_P(MessageLanguageTest, ReadsInTheLocalesLanguageAndCharsetWithNamesNumbersAndExitCodeUnchanged) {
    const auto& [row, c] = GetParam();
    if (!Made(row)) GTEST_SKIP() << "the locale " << row.needs << " could not be made: see the test cli_test_locales";
    const ProgramResult result = Run(c, row);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.standardError, ExpectedMessage(c, row));
    EXPECT_TRUE(result.standardOutput.empty());
}

// The system's words in a Russian row are Russian where the C library has
// them: the expectation above does not take them for granted.
TEST(SystemWordsTest, TheCLibrarysWordsAreRussianInARussianLocaleWhereItHasThem) {
    const LocaleRow& russian = kLocales[0];
    if (!Made(russian)) GTEST_SKIP() << "the locale " << russian.needs << " could not be made";
    if (!Exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "the C library has no Russian words here (the package libc-l10n)";
    EXPECT_NE(SystemWordsIn(russian, ELOOP), strerrordesc_np(ELOOP));
    EXPECT_EQ(SystemWordsIn(kLocales[1], ELOOP), strerrordesc_np(ELOOP));
}

std::string CaseName(const testing::TestParamInfo<std::tuple<LocaleRow, MessageCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Locales, MessageLanguageTest,
                         testing::Combine(testing::ValuesIn(kLocales), testing::ValuesIn(kMessages)), CaseName);

// What the program writes on standard output: --help in the row's language
// with every option, example and exit code; --version and the data the same
// in every locale.
class OutputLanguageTest : public testing::TestWithParam<LocaleRow> {
protected:
    ProgramResult Run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
        ProgramIo io = InputFrom(input);
        io.environment = RunEnvironment(GetParam());
        return RunCliProgram(arguments, io);
    }
    void SetUp() override {
        if (!Made(GetParam())) GTEST_SKIP() << "the locale " << GetParam().needs << " could not be made";
    }
};

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_P(OutputLanguageTest, HelpIsInTheLocalesLanguageWithEveryOptionExampleAndExitCode) {
    const ProgramResult result = Run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    const std::string help = TextOf(result.standardOutput);
    // This process never chose a language: its help is the English one.
    const std::string english = cli::UsageText();
    if (GetParam().language == Language::kEnglish) {
        EXPECT_EQ(help, english);
        return;
    }
    const std::string russian = InCharset("Использование: tarvilon-cli encrypt|decrypt", GetParam().charset);
    EXPECT_TRUE(help.starts_with(russian)) << help;
    for (const char* option : {"\n  -o, --output ", "\n  -n, --count N ", "\n      --utf8 ", "\n      --no-sync ",
                               "\n  -h, --help ", "\n      --version "})
        EXPECT_NE(help.find(option), std::string::npos) << option << " missing from\n" << help;
    for (const char* example :
         {"\n  tarvilon-cli encrypt --utf8 -o letter.enc letter.txt\n", "\n  tarvilon-cli decrypt --utf8 letter.enc\n",
          "\n  tarvilon-cli decrypt -n 100 < message.enc > message.txt\n"})
        EXPECT_NE(help.find(example), std::string::npos) << example << " missing from\n" << help;
    EXPECT_NE(help.find(InCharset("\nКод возврата: 0 — выполнено, 1 — ", GetParam().charset)), std::string::npos)
        << help;
    EXPECT_NE(help.find(InCharset("\nПримеры:\n", GetParam().charset)), std::string::npos) << help;
    // No English paragraph is left over.
    for (const char* words : {"Enciphers", "standard input", "show this help", "Exit status"})
        EXPECT_EQ(help.find(words), std::string::npos) << words << " left in\n" << help;
}

TEST_P(OutputLanguageTest, VersionAndDataAreTheSameInEveryLocale) {
    const ProgramResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(TextOf(version.standardOutput), "tarvilon-cli " TARVILON_VERSION "\n");
    const std::string fixtures = TARVILON_CLI_FIXTURES;
    const ProgramResult encrypted = Run({"encrypt", "--utf8"}, fixtures + "/letter-utf8.txt");
    EXPECT_EQ(encrypted.exitCode, 0);
    EXPECT_EQ(encrypted.standardError, "");
    EXPECT_EQ(encrypted.standardOutput, ReadBytes(fixtures + "/letter-1251.enc"));
    const ProgramResult decrypted = Run({"decrypt", "--utf8", "-n", "1000"}, fixtures + "/letter-1251.enc");
    EXPECT_EQ(decrypted.exitCode, 0);
    Bytes expected = ReadBytes(fixtures + "/letter-utf8.txt");
    expected.resize(expected.size() + 1000 - 180, 26);  // padded as the window pads, in characters
    EXPECT_EQ(decrypted.standardOutput, expected);
    const ProgramResult plain = Run({"decrypt"}, fixtures + "/letter-1251.enc");
    EXPECT_EQ(plain.standardOutput, ReadBytes(fixtures + "/letter-1251.txt"));
}

// The progress line's words, as a run on a terminal draws them: in the
// row's language and character set, its numbers written as in C in every
// locale (a decimal point, never a comma). Said in a child that takes the
// row's locale as the program does; the catalogue is the build's.
std::string ProgressWordsIn(const LocaleRow& row) {
    int pipe_[2];
    if (pipe(pipe_) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_[0]);
        const RowEnvironment environment(row);
        cli::UseUsersLanguage();
        bindtextdomain("tarvilon-cli", TARVILON_BUILD_LOCALE_DIR);
        const std::string text = cli::FormatProgress(112721920, 268435456, 0.0625);
        _exit(write(pipe_[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(pipe_[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(pipe_[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return text;
}

TEST_P(OutputLanguageTest, TheProgressLineIsInTheLocalesWordsWithNumbersAsInC) {
    const std::string expected = GetParam().language == Language::kRussian
                                     ? InCharset("41%  107.5 МиБ из 256.0 МиБ  1.7 ГиБ/с", GetParam().charset)
                                     : "41%  107.5 MiB of 256.0 MiB  1.7 GiB/s";
    EXPECT_EQ(ProgressWordsIn(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, OutputLanguageTest, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<LocaleRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::test
