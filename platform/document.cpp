#include "platform/document.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/paths.h"

namespace documentDetail {

// The observers of one document, shared with the subscription handles
// through weak pointers so that a handle can tell whether its document is
// still there. Ids grow with every subscription, so the entries stay sorted.
struct ObserverList {
    struct Entry {
        int id;
        // Shared so that an observer that unsubscribes itself while it runs
        // is not destroyed under its own feet.
        std::shared_ptr<const CDocument::Observer> observer;
    };
    std::vector<Entry> entries;
    int nextId = 1;
    bool documentGone = false;

    std::vector<Entry>::iterator Find(int id) {
        const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                         [](const Entry& e, int wanted) { return e.id < wanted; });
        return it != entries.end() && it->id == id ? it : entries.end();
    }
    bool Contains(int id) { return Find(id) != entries.end(); }
    void Remove(int id) {
        const auto it = Find(id);
        if (it != entries.end()) entries.erase(it);
    }
};

}  // namespace documentDetail

using documentDetail::ObserverList;

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {
    other.list_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        list_ = std::move(other.list_);
        other.list_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::Reset() {
    if (const auto list = list_.lock()) list->Remove(id_);
    list_.reset();
    id_ = 0;
}

bool Subscription::IsActive() const {
    const auto list = list_.lock();
    return list && !list->documentGone && list->Contains(id_);
}

CDocument::CDocument() : observers_(std::make_shared<ObserverList>()) {}

CDocument::~CDocument() {
    // A notification still running (an observer deleted the document) stops.
    observers_->documentGone = true;
}

void CDocument::SetPathName(const std::string& path) {
    pathName_ = path;
    title_ = baseName(path);
}

void CDocument::SignalSaved() const {
    if (signalOnSave_ && signalOnSave_()) GetPrompt().Beep();
}

void CDocument::NoteDiskState(const std::string& path) { diskStamps_[path] = FileStamp::Of(path); }

bool CDocument::MayOverwrite(const std::string& path) {
    // A file that is gone by now holds nobody's changes.
    const auto noted = diskStamps_.find(path);
    const FileStamp now = FileStamp::Of(path);
    if (path.empty() || noted == diskStamps_.end() || !now.exists || now == noted->second) return true;
    const std::string name = baseName(path);
    Prompt& prompt = GetPrompt();
    if (!prompt.CanAsk()) {
        prompt.Message("Die Datei »" + name +
                           "« wurde inzwischen von einem anderen Programm geändert und wird nicht "
                           "überschrieben.",
                       MessageKind::Error);
        return false;
    }
    return prompt.AskYesNo("Die Datei »" + name +
                           "« wurde inzwischen von einem anderen Programm geändert. Trotzdem "
                           "überschreiben?") == Answer::Yes;
}

Subscription CDocument::Subscribe(Observer observer) const {
    const int id = observers_->nextId++;
    observers_->entries.push_back({id, std::make_shared<const Observer>(std::move(observer))});
    return Subscription(observers_, id);
}

void CDocument::UpdateAllViews(int hint, const void* sender) {
    // Those subscribed now are told, unless they unsubscribe before their
    // turn; the list itself stays alive even if an observer ends the document.
    const std::shared_ptr<ObserverList> list = observers_;
    const std::vector<ObserverList::Entry> current = list->entries;
    for (const auto& entry : current) {
        if (list->documentGone) return;
        if (!list->Contains(entry.id)) continue;
        if (*entry.observer) (*entry.observer)(*this, hint, sender);
    }
}
