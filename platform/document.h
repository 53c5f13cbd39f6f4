#pragma once
// Base of every document: a path, a title, the modified flag and observers.
//
// Views subscribe and are told when the document calls UpdateAllViews. Values
// that a computation writes back while a view draws do not notify anybody:
// only explicit changes call UpdateAllViews.
//
// A subscription lasts as long as its handle. Within one notification, an
// observer whose handle is destroyed or reset is not called any more, and an
// observer subscribed during the notification is first called by the next
// one. A handle may outlive its document; it then does nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>

class CDocument;

namespace documentDetail {
struct ObserverList;
}

// Keeps one observer subscribed to a document; unsubscribes when destroyed,
// reset or assigned over. Move-only.
class Subscription {
public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Unsubscribes now; the handle is empty afterwards.
    void Reset();
    // True while the observer is subscribed to a living document.
    bool IsActive() const;

private:
    friend class CDocument;
    Subscription(std::weak_ptr<documentDetail::ObserverList> list, int id) : list_(std::move(list)), id_(id) {}

    std::weak_ptr<documentDetail::ObserverList> list_;
    int id_ = 0;
};

#include "platform/file_lock.h"
#include "platform/prompt.h"

class CDocument {
public:
    // hint: what changed (0 = everything); sender: the view that caused it.
    using Observer = std::function<void(CDocument& doc, int hint, const void* sender)>;

    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const std::string& GetPathName() const { return pathName_; }
    // Sets the path and makes the title the file name.
    virtual void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    // The prompt through which the document asks the user and reports its
    // errors (a silent one until the owner hands it one).
    Prompt& GetPrompt() const { return prompt_ ? *prompt_ : SilentPrompt(); }
    void SetPrompt(Prompt& prompt) { prompt_ = &prompt; }
    // Whether a successful save beeps (the user's setting); none: never.
    void SetSaveSignal(std::function<bool()> signalOnSave) { signalOnSave_ = std::move(signalOnSave); }
    // Beeps after a successful save when the user asked for it.
    void SignalSaved() const;

    // Notes how the file at `path` looks now; a document calls it before it
    // reads the file and after it saved it. Each path keeps its own note.
    void NoteDiskState(const std::string& path);
    // Whether a save may replace `path`. Yes when this document did not read
    // that file, the file is still as noted, or it is gone. When another program changed
    // it since, the prompt asks; a prompt that cannot ask (the command-line
    // tool) refuses with a message. No keeps the file on disk.
    bool MayOverwrite(const std::string& path);

    // The observer stays subscribed while the returned handle lives.
    // Subscribing changes nothing in the document itself.
    [[nodiscard]] Subscription Subscribe(Observer observer) const;
    // Tells every observer subscribed now, in the order they subscribed.
    void UpdateAllViews(int hint = 0, const void* sender = nullptr);

private:
    Prompt* prompt_ = nullptr;
    std::function<bool()> signalOnSave_;
    std::string pathName_;
    std::string title_;
    bool modified_ = false;
    std::map<std::string, FileStamp> diskStamps_;  // by path
    std::shared_ptr<documentDetail::ObserverList> observers_;
};
