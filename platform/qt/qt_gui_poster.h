#pragma once
// The poster of the desktop program: work posted from any thread runs in the
// user-interface thread's event loop.
//
// Make it on the user-interface thread and keep it until every thread that
// posts has ended; work still queued when it is destroyed is dropped.

#include <QObject>
#include <memory>

#include "platform/gui_post.h"

class QtGuiPoster final : public GuiPoster {
public:
    QtGuiPoster();
    ~QtGuiPoster() override;
    QtGuiPoster(const QtGuiPoster&) = delete;
    QtGuiPoster& operator=(const QtGuiPoster&) = delete;

    void Post(std::function<void()> work) override;

private:
    // Lives in the application's thread; queued calls run in its event loop.
    std::unique_ptr<QObject> receiver_;
};
