#pragma once
// Asking the user: message boxes, questions, file and folder choosers, the
// beep and the wait cursor. Logic asks through the Prompt it is handed; the
// GUI hands out a Qt one with German buttons, the command-line tool one that
// never waits for input, and tests a scripted one.

#include <memory>
#include <optional>
#include <string>

enum class MessageKind { Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct FileFilter {
    std::string description;  // "Way Files (*.way)"
    std::string pattern;      // "*.way"
};

// The progress of long work, shown with a cancel button ("Abbrechen") for as
// long as the object lives.
class Progress {
public:
    virtual ~Progress() = default;
    // Reports that `done` of the total are done (values past the total count
    // as the total). False once the user has asked to cancel: the work should
    // then stop and undo what it began.
    virtual bool Step(long done) = 0;
    // The line of text above the bar.
    virtual void SetText(const std::string& text) = 0;
};

// A progress that shows nothing and never cancels.
std::unique_ptr<Progress> MakeSilentProgress();

class Prompt {
public:
    virtual ~Prompt() = default;

    // A message box with an "OK" button.
    virtual void Message(const std::string& text, MessageKind kind = MessageKind::Information) = 0;
    // Whether a question reaches someone who can answer it. A prompt that
    // cannot ask (the command-line tool) answers every question No; code
    // whose No would go unexplained reports a message instead.
    virtual bool CanAsk() const { return true; }
    // A question with "Ja" and "Nein": Yes or No.
    virtual Answer AskYesNo(const std::string& text) = 0;
    // A question with "Ja", "Nein" and "Abbrechen".
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // A question with "OK" and "Abbrechen".
    virtual Answer AskOkCancel(const std::string& text) = 0;

    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startDir) = 0;
    virtual std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& startDir,
                                                      const FileFilter& filter) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& startPath,
                                                      const FileFilter& filter) = 0;

    virtual void Beep() = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // Shows the progress of long work titled `title` until the returned
    // object is destroyed; `total` is what Step counts up to (0 or less when
    // not known). Unless a prompt shows it, the work runs to its end unseen.
    virtual std::unique_ptr<Progress> BeginProgress(const std::string& title, long total);
};

// A prompt that shows nothing and declines every question: what a document
// asks through until it is given a prompt of its own.
Prompt& SilentPrompt();

// Wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(Prompt& prompt) : prompt_(prompt) { prompt_.SetWaitCursor(true); }
    ~WaitCursor() { prompt_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Prompt& prompt_;
};
