/*
 * Answers prompts from queued scripts and records every message, question and chooser title in
 * shown_, calling OnShown after each one. A question takes the next queued answer, or the default
 * once the queue is empty, mapped onto the answers that kind of question can give. A chooser takes
 * the next queued path. Each progress is a record in progresses_ that its ScriptedProgress
 * updates.
 */
#include "platform/scripted_prompt.h"

#include <algorithm>

std::vector<std::string> ScriptedPrompt::Texts() const {
    std::vector<std::string> out;
    for (const auto& e : shown_) out.push_back(e.text);
    return out;
}

bool ScriptedPrompt::WasShown(const std::string& text) const {
    return std::any_of(shown_.begin(), shown_.end(), [&](const Entry& e) { return e.text == text; });
}

void ScriptedPrompt::Message(const std::string& text, MessageKind kind) {
    shown_.push_back({text, kind});
    OnShown(shown_.back());
}

Answer ScriptedPrompt::NextAnswer(const std::string& text) {
    // The question is recorded, and OnShown runs, before any answer is taken.
    shown_.push_back({text, MessageKind::Question});
    OnShown(shown_.back());
    if (answers_.empty()) return defaultAnswer_;
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

Answer ScriptedPrompt::AskYesNo(const std::string& text) {
    const Answer a = NextAnswer(text);
    // Ok counts as Yes, and every other answer, Cancel included, becomes No.
    return a == Answer::Yes || a == Answer::Ok ? Answer::Yes : Answer::No;
}

Answer ScriptedPrompt::AskYesNoCancel(const std::string& text) {
    const Answer a = NextAnswer(text);
    // Only Ok is mapped; other answers pass through unchanged.
    return a == Answer::Ok ? Answer::Yes : a;
}

Answer ScriptedPrompt::AskOkCancel(const std::string& text) {
    const Answer a = NextAnswer(text);
    return a == Answer::Ok || a == Answer::Yes ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> ScriptedPrompt::NextPath(const std::string& title) {
    shown_.push_back({title, MessageKind::Question});
    OnShown(shown_.back());
    if (paths_.empty()) return std::nullopt;
    std::string p = paths_.front();
    paths_.pop_front();
    // A queued empty path, like an empty queue, makes the chooser return nothing.
    if (p.empty()) return std::nullopt;
    return p;
}

std::optional<std::string> ScriptedPrompt::ChooseFolder(const std::string& title, const std::string&) {
    return NextPath(title);
}

std::optional<std::string> ScriptedPrompt::ChooseOpenFile(const std::string& title, const std::string&,
                                                          const FileFilter&) {
    return NextPath(title);
}

std::optional<std::string> ScriptedPrompt::ChooseSaveFile(const std::string& title, const std::string&,
                                                          const FileFilter&) {
    return NextPath(title);
}

class ScriptedPrompt::ScriptedProgress final : public Progress {
public:
    ScriptedProgress(ScriptedPrompt& prompt, size_t index, int cancelAtStep)
        : prompt_(prompt), index_(index), cancelAtStep_(cancelAtStep) {}
    ~ScriptedProgress() override { Record().ended = true; }

    bool Step(long done) override {
        ProgressRecord& r = Record();
        r.steps.push_back(done);
        // With cancelAtStep_ 3, steps one and two return true, and step three and every later step
        // return false. Zero or less never cancels.
        if (cancelAtStep_ > 0 && r.steps.size() >= static_cast<size_t>(cancelAtStep_)) r.cancelled = true;
        return !r.cancelled;
    }
    void SetText(const std::string& text) override { Record().texts.push_back(text); }

private:
    // The record is looked up by index on each call, so it is still found after later
    // BeginProgress calls append records. The prompt must outlive the progress.
    ProgressRecord& Record() { return prompt_.progresses_[index_]; }

    ScriptedPrompt& prompt_;
    size_t index_;
    int cancelAtStep_;
};

std::unique_ptr<Progress> ScriptedPrompt::BeginProgress(const std::string& title, long total) {
    // The new record starts with no steps or texts and with both flags false.
    progresses_.push_back({title, total, {}, {}, false, false});
    return std::make_unique<ScriptedProgress>(*this, progresses_.size() - 1, cancelAtStep_);
}
