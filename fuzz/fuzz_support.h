#pragma once
// What every fuzz target shares: a private temporary folder for the files
// the parsers are handed, and a prompt that answers every question with Yes
// (so conversions of older formats are read as well) and keeps nothing.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/prompt.h"

namespace fuzz {

// A folder below $TMPDIR (or /tmp), made once per process and removed with
// everything in it when the process ends normally.
class Folder {
public:
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/navora-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    // Writes the bytes to `name` in the folder, replacing what was there.
    std::string write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::string p = file(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) std::abort();
        return p;
    }

private:
    std::string path_;
};

// The folder of this process.
inline Folder& folder() {
    static Folder f;
    return f;
}

// Answers Yes, picks no file, shows and keeps nothing.
class YesPrompt : public Prompt {
public:
    void Message(const std::string&, MessageKind) override {}
    Answer AskYesNo(const std::string&) override { return Answer::Yes; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Yes; }
    Answer AskOkCancel(const std::string&) override { return Answer::Ok; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&, const FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const FileFilter&) override {
        return std::nullopt;
    }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
};

}  // namespace fuzz
