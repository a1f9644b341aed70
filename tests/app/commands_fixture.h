#pragma once
// What the cases of the window's commands share, on both systems: the real
// main window shown, a fresh folder with the folders a and b in it, the
// user's clicks and answers through tests/support/user_script.h, and the
// files read and written as bytes.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <source_location>
#include <stdexcept>
#include <string>

#include "app/Unit1.h"
#include "engine/substitution_maps.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_script.h"

namespace tarvilon::test {

inline const std::string kEncrypted = "шифровынный текст.txt";
inline const std::string kDecrypted = "дешифровынный текст.txt";
inline const std::string kEncryptedOk = "Information: шифрование выполненно успешно!";
inline const std::string kDecryptedOk = "Information: дешифрование выполненно успешно!";

// A UTF-8 name as std::filesystem takes it on either system.
inline std::filesystem::path FsPath(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// A file's bytes, or "<missing>": read from inside a modal window's loop too,
// where an exception must not pass.
inline std::string Contents(const std::string& name) {
    try {
        const Bytes bytes = ReadBytes(name);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::runtime_error&) {
        return "<missing>";
    }
}

inline void Write(const std::string& name, const std::string& bytes) { WriteBytes(name, ToBytes(bytes)); }

inline std::string Enciphered(std::string text) {
    for (char& c : text) c = static_cast<char>(EncryptChar(static_cast<unsigned char>(c)));
    return text;
}

// What a folder holds, files and folders, sorted by name.
using Listing = TextLines;
inline Listing ListingOf(const std::string& folder) {
    const Names names = FolderEntries(folder);
    return Listing(names.begin(), names.end());
}

// Whether the process's current folder is that folder, however either is
// spelled.
inline bool IsCurrentFolder(const std::string& folder) {
    std::error_code failed;
    return std::filesystem::equivalent(std::filesystem::current_path(), FsPath(folder), failed);
}

class CommandsTest : public testing::Test {
protected:
    void SetUp() override {
        start_ = std::filesystem::current_path();
        std::filesystem::create_directory(FsPath(Path("a")));
        std::filesystem::create_directory(FsPath(Path("b")));
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        ShowAndWait(*form_);
    }
    void TearDown() override {
        form_.reset();
        std::filesystem::current_path(start_);
        EXPECT_TRUE(NoWindowIsLeft());
    }

    // A name in the test's folder, spelled as the system's file dialog gives
    // it back.
    std::string Path(const std::string& relative) const {
        return WithSystemSeparators(folder_.path() + "/" + relative);
    }
    // Each clicks its button as the mouse does; returns once the command has
    // ended, with what the user saw and heard.
    Transcript Encrypt(std::deque<user::Step> steps, std::source_location where = std::source_location::current()) {
        return ClickAnswering(*form_->Button1, std::move(steps), where);
    }
    Transcript Decrypt(std::deque<user::Step> steps, std::source_location where = std::source_location::current()) {
        return ClickAnswering(*form_->Button2, std::move(steps), where);
    }

    TempDir folder_;
    std::unique_ptr<TForm1> form_;

private:
    std::filesystem::path start_;
};

// A step of the save that fails: only the error box, the earlier output
// whole, no temporary file left, nothing left open, and the next command
// works. Each system's double names the step's call its own way.
struct StepCall {
    const char* kind;  // as the double names it
    int occurrence;
};

struct FailingStep {
    const char* name;
    StepCall posix;  // kind null where the system has no such step
    StepCall windows;
    SystemCode (*code)();
    const char* text;  // the error box's, or null for "I/O error <code>."
};

inline void PrintTo(const FailingStep& step, std::ostream* out) { *out << step.name; }

class FailingStepTest : public CommandsTest, public testing::WithParamInterface<FailingStep> {};

}  // namespace tarvilon::test
