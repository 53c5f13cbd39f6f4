/*
 * Runs posted work on the application thread: each callable is queued to a receiver object that
 * was moved to that thread when the poster was made.
 */
#include "platform/qt/qt_gui_poster.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

QtGuiPoster::QtGuiPoster() : receiver_(std::make_unique<QObject>()) {
    // Queued calls run in the thread their receiver belongs to.
    if (QCoreApplication* app = QCoreApplication::instance(); app && receiver_->thread() != app->thread())
        receiver_->moveToThread(app->thread());
}

QtGuiPoster::~QtGuiPoster() = default;

void QtGuiPoster::Post(std::function<void()> work) {
    // An empty function is dropped here instead of being queued.
    if (!work) return;
    QMetaObject::invokeMethod(receiver_.get(), std::move(work), Qt::QueuedConnection);
}
