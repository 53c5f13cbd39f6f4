/*
 * Holds the shell's current prompt, clock, timer service and document pointers in file-local
 * statics behind getter and setter pairs. While nothing is installed, the prompt and clock getters
 * fall back to a silent prompt and the system time. Five document getters fall back to a default
 * object of their type, and the others return nullptr. ForwardingPrompt and ForwardingClock look
 * up the installed object anew on each call, so holders of CurrentPrompt() or CurrentClock()
 * follow later installs.
 */
#include "shell/app_globals.h"

#include "aircraft/load_doc.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"

namespace {

// Not owned. Each stays nullptr until its setter is called, and setting nullptr again restores its
// getter's fallback.
Prompt* currentPrompt = nullptr;
const Clock* currentClock = nullptr;
TimerService* currentTimers = nullptr;

CDimDoc* currentDimDoc = nullptr;
CCalcDoc* currentCalcDoc = nullptr;
CLocDoc* currentLocDoc = nullptr;
CPlaneDoc* currentPlaneDoc = nullptr;
CMetDoc* currentMetDoc = nullptr;
CLoadDoc* currentLoadDoc = nullptr;
CWayDoc* currentWayDoc = nullptr;
CFontDoc* currentFontDoc = nullptr;
CAppendixDoc* currentAppendixDoc = nullptr;

// The settings' sub-documents read as their defaults until the settings
// publish theirs.
template <class Doc>
Doc* orDefaults(Doc* current) {
    // One function-local static per document type, built on first use. Changes made to it persist
    // and are seen by every later caller until a document is set. Example: theFontDoc() before
    // SetFontDoc returns this default, not nullptr.
    static Doc defaults;
    return current ? current : &defaults;
}

class ForwardingPrompt final : public Prompt {
public:
    // Each method looks up thePrompt() at call time instead of holding a pointer, so a prompt
    // installed later is the one asked.
    void Message(const std::string& text, MessageKind kind) override { thePrompt().Message(text, kind); }
    Answer AskYesNo(const std::string& text) override { return thePrompt().AskYesNo(text); }
    Answer AskYesNoCancel(const std::string& text) override { return thePrompt().AskYesNoCancel(text); }
    Answer AskOkCancel(const std::string& text) override { return thePrompt().AskOkCancel(text); }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startDir) override {
        return thePrompt().ChooseFolder(title, startDir);
    }
    std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& startDir,
                                              const FileFilter& filter) override {
        return thePrompt().ChooseOpenFile(title, startDir, filter);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& startPath,
                                              const FileFilter& filter) override {
        return thePrompt().ChooseSaveFile(title, startPath, filter);
    }
    void Beep() override { thePrompt().Beep(); }
    void SetWaitCursor(bool on) override { thePrompt().SetWaitCursor(on); }
    std::unique_ptr<Progress> BeginProgress(const std::string& title, long total) override {
        return thePrompt().BeginProgress(title, total);
    }
};

class ForwardingClock final : public Clock {
public:
    int64_t Now() const override { return theClock().Now(); }
    int64_t MonotonicMs() const override { return theClock().MonotonicMs(); }
};

}  // namespace

Prompt& CurrentPrompt() {
    static ForwardingPrompt prompt;
    return prompt;
}

const Clock& CurrentClock() {
    static const ForwardingClock clock;
    return clock;
}

Prompt& thePrompt() { return currentPrompt ? *currentPrompt : SilentPrompt(); }
void SetPrompt(Prompt* prompt) { currentPrompt = prompt; }

// Scopes must end in reverse order of creation, because the destructor restores the pointer saved
// here and overwrites whatever was installed in between.
PromptScope::PromptScope(Prompt& p) : previous_(currentPrompt) { currentPrompt = &p; }
PromptScope::~PromptScope() { currentPrompt = previous_; }

const Clock& theClock() { return currentClock ? *currentClock : SystemTime(); }
void SetClock(const Clock* clock) { currentClock = clock; }
// No fallback here: callers get nullptr until SetTimers is called.
TimerService* theTimers() { return currentTimers; }
void SetTimers(TimerService* timers) { currentTimers = timers; }

CDimDoc* theDimDoc() { return orDefaults(currentDimDoc); }
void SetDimDoc(CDimDoc* doc) { currentDimDoc = doc; }
CCalcDoc* theCalcDoc() { return orDefaults(currentCalcDoc); }
void SetCalcDoc(CCalcDoc* doc) { currentCalcDoc = doc; }
// Unlike the dim, calc, load, font and appendix getters, this getter and the plane, met and way
// getters return nullptr until set.
CLocDoc* theLocDoc() { return currentLocDoc; }
void SetLocDoc(CLocDoc* doc) { currentLocDoc = doc; }
CPlaneDoc* thePlaneDoc() { return currentPlaneDoc; }
void SetPlaneDoc(CPlaneDoc* doc) { currentPlaneDoc = doc; }
CMetDoc* theMetDoc() { return currentMetDoc; }
void SetMetDoc(CMetDoc* doc) { currentMetDoc = doc; }
CLoadDoc* theLoadDoc() { return orDefaults(currentLoadDoc); }
void SetLoadDoc(CLoadDoc* doc) { currentLoadDoc = doc; }
CWayDoc* theWayDoc() { return currentWayDoc; }
void SetWayDoc(CWayDoc* doc) { currentWayDoc = doc; }
CFontDoc* theFontDoc() { return orDefaults(currentFontDoc); }
void SetFontDoc(CFontDoc* doc) { currentFontDoc = doc; }
CAppendixDoc* theAppendixDoc() { return orDefaults(currentAppendixDoc); }
void SetAppendixDoc(CAppendixDoc* doc) { currentAppendixDoc = doc; }
