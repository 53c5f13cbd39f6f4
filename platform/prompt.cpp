/*
 * Supplies prompts and progress that show nothing. SilentProgress never asks to stop. NullPrompt
 * answers No where only Yes or No is offered and Cancel otherwise, and its choosers return no
 * path. The base BeginProgress also returns a silent progress.
 */
#include "platform/prompt.h"

namespace {

class SilentProgress final : public Progress {
public:
    // Always true, so work never cancels.
    bool Step(long) override { return true; }
    void SetText(const std::string&) override {}
};

class NullPrompt final : public Prompt {
public:
    void Message(const std::string&, MessageKind) override {}
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    Answer AskOkCancel(const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&, const FileFilter&) override {
        return {};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const FileFilter&) override {
        return {};
    }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
    std::unique_ptr<Progress> BeginProgress(const std::string&, long) override { return MakeSilentProgress(); }
};

}  // namespace

Prompt& SilentPrompt() {
    // One instance for the whole process, made on the first call.
    static NullPrompt prompt;
    return prompt;
}

std::unique_ptr<Progress> MakeSilentProgress() { return std::make_unique<SilentProgress>(); }

std::unique_ptr<Progress> Prompt::BeginProgress(const std::string&, long) { return MakeSilentProgress(); }
