#pragma once
// The program's current objects: the prompt, the clock and timers, and the
// documents every window works on. Only the shell sets and reads them; it
// hands each of them to the code below it, which never reaches for a global.
//
// The accessors of the documents return nullptr until the document set (or
// a test of the shell) installs them.

class CAppendixDoc;
class CCalcDoc;
class CDimDoc;
class CFontDoc;
class CLoadDoc;
class CLocDoc;
class CMetDoc;
class CPlaneDoc;
class CWayDoc;
class Clock;
class Prompt;
class TimerService;

// The prompt in use: a silent one (shows nothing, declines every question)
// until one is installed.
Prompt& thePrompt();
// Installs a prompt (not owned); nullptr restores the silent one.
void SetPrompt(Prompt* prompt);

// Installs a prompt for the lifetime of the object.
class PromptScope {
public:
    explicit PromptScope(Prompt& p);
    ~PromptScope();
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    Prompt* previous_;
};

// A prompt that passes everything on to the prompt in use at the moment of
// the call: what the shell hands to the documents it owns, so that a prompt
// installed later (the Qt one, a test's) is the one they ask.
Prompt& CurrentPrompt();

// The clock (the system clock until set) and the timer service (none until set).
const Clock& theClock();
void SetClock(const Clock* clock);
TimerService* theTimers();
void SetTimers(TimerService* timers);
// A clock that reads the clock in use at the moment of the call.
const Clock& CurrentClock();

CDimDoc* theDimDoc();
void SetDimDoc(CDimDoc* doc);
CCalcDoc* theCalcDoc();
void SetCalcDoc(CCalcDoc* doc);
CLocDoc* theLocDoc();
void SetLocDoc(CLocDoc* doc);
CPlaneDoc* thePlaneDoc();
void SetPlaneDoc(CPlaneDoc* doc);
CMetDoc* theMetDoc();
void SetMetDoc(CMetDoc* doc);
CLoadDoc* theLoadDoc();
void SetLoadDoc(CLoadDoc* doc);
CWayDoc* theWayDoc();
void SetWayDoc(CWayDoc* doc);
CFontDoc* theFontDoc();
void SetFontDoc(CFontDoc* doc);
CAppendixDoc* theAppendixDoc();
void SetAppendixDoc(CAppendixDoc* doc);
