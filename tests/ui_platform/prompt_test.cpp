/*
 * Tests QtPrompt under a QApplication: questions and choosers called off the GUI thread return the
 * declining answer, WaitCursor guards nest over the application's override cursor, and
 * BeginProgress opens a German QProgressDialog. Step updates that dialog no more often than a
 * short interval, returns false once its cancel button is pressed, and the dialog closes when the
 * Progress object is destroyed. Progress begun on another thread opens no dialog and keeps
 * returning true.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/qt/qt_prompt.h"

TEST(QtPrompt, QuestionsFromAnotherThreadAreDeclinedAtOnce) {
    QtPrompt prompt;
    // Start values differ from the expected results so each assignment made in the worker shows.
    Answer yesNo = Answer::Yes, yesNoCancel = Answer::Yes, okCancel = Answer::Ok;
    std::optional<std::string> file = "x", folder = "x";
    std::thread worker([&] {
        yesNo = prompt.AskYesNo("Weiter?");
        yesNoCancel = prompt.AskYesNoCancel("Speichern?");
        okCancel = prompt.AskOkCancel("Senden?");
        // A filter given as a label and a pattern; the call must still return no file.
        file = prompt.ChooseOpenFile("Öffnen", "/tmp", {"Way Files (*.way)", "*.way"});
        folder = prompt.ChooseFolder("Ordner", "/tmp");
    });
    worker.join();
    EXPECT_EQ(yesNo, Answer::No);
    EXPECT_EQ(yesNoCancel, Answer::Cancel);
    EXPECT_EQ(okCancel, Answer::Cancel);
    EXPECT_FALSE(file);
    EXPECT_FALSE(folder);
}

TEST(QtPrompt, WaitCursorNestsAndIgnoresExtraEnds) {
    QtPrompt prompt;
    {
        WaitCursor outer(prompt);
        {
            WaitCursor inner(prompt);
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Ending the inner guard keeps the outer one's cursor in place.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    // An extra end with nothing left to undo is ignored and leaves no override cursor.
    prompt.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// Finds the open progress dialog among the top-level widgets, or null when none is open.
QProgressDialog* openProgressDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w)) return d;
    return nullptr;
}

}  // namespace

TEST(QtPrompt, ProgressDialogInGermanStopsWhenCancelled) {
    QtPrompt prompt;
    // Steps update the dialog at most every few milliseconds.
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    {
        std::unique_ptr<Progress> progress = prompt.BeginProgress("Orte werden importiert", 200);
        QProgressDialog* dialog = openProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "Orte werden importiert");
        EXPECT_EQ(dialog->maximum(), 200);
        const auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Abbrechen");

        // Waits past the update interval so the next step is shown.
        pause();
        EXPECT_TRUE(progress->Step(50));
        EXPECT_EQ(dialog->value(), 50);
        EXPECT_TRUE(progress->Step(60));  // too soon to show
        pause();
        EXPECT_TRUE(progress->Step(500));  // past the total counts as the total
        EXPECT_EQ(dialog->value(), 200);
        progress->SetText("Zeile 3");
        EXPECT_EQ(dialog->labelText(), "Zeile 3");

        // The button is pressed while the work runs: the click waits in the
        // event queue until a step lets events run.
        QMetaObject::invokeMethod(dialog, [dialog] { dialog->cancel(); }, Qt::QueuedConnection);
        pause();
        // This step runs the queued click, sees the cancel and returns false, and later steps keep
        // returning false.
        EXPECT_FALSE(progress->Step(120));
        EXPECT_FALSE(progress->Step(130));
    }
    EXPECT_EQ(openProgressDialog(), nullptr) << "the dialog ends with its progress";
}

TEST(QtPrompt, ProgressOnAnotherThreadShowsNothingAndKeepsGoing) {
    QtPrompt prompt;
    bool kept = false;
    std::thread worker([&] {
        auto progress = prompt.BeginProgress("Lesen", 10);
        // kept is true only if both steps return true.
        kept = progress->Step(5) && progress->Step(10);
    });
    worker.join();
    EXPECT_TRUE(kept);
    EXPECT_EQ(openProgressDialog(), nullptr);
}
