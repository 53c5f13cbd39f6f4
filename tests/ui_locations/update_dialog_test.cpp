/*
 * Drives the location-update dialog through a scripted prompt and waits until it closes. The
 * fixture puts a user location into the program's Germany file. It also writes a fresh Germany.krd
 * holding one airport into a "neu/" folder. A full run must keep the user entry, take the airport
 * from the new file and leave Germany.old behind. A cancelled folder chooser must keep Run
 * disabled. A cancel before the first step must leave the Germany file byte for byte as it was,
 * with no Germany.old.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "locations/loc_update.h"
#include "locations/location_types.h"
#include "locations/ui/update_dialog.h"
#include "platform/paths.h"
#include "support/program_dir.h"

namespace {

class UpdateDialog : public ProgramDir {
protected:
    // Folder of the new data, ending in a slash so that file names can be appended to it directly.
    std::string source;

    void SetUp() override {
        ProgramDir::SetUp();
        CLocDoc user;
        // The existing file is opened first, so the user entry is added to its contents and is not
        // saved alone.
        ASSERT_TRUE(user.OnOpenDocument(germany()));
        user.Add(MakeLocation("Hütte", WP_USER, 50.1, 7.1));
        ASSERT_TRUE(user.Save(germany(), false));
        source = dir.path() + "neu/";
        std::filesystem::create_directory(source);
        CLocDoc fresh;
        fresh.Add(MakeLocation("Siegburg", WP_AIRPORT, 50.79, 7.2, "EDKB"));
        ASSERT_TRUE(fresh.Save(source + "Germany.krd", false));
    }

    // Shows the dialog and waits until it closes.
    static int runUntilClosed(CUpdateDialog& dialog, const std::function<void()>& whileOpen) {
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        // Bounds the wait: if finished never comes, the loop still ends and the test fails on the
        // result instead of hanging.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // open() returns at once, so whileOpen acts on the dialog while it is shown.
        dialog.open();
        whileOpen();
        loop.exec();
        return dialog.result();
    }
};

TEST_F(UpdateDialog, RunsEveryStepAndEndsWithOk) {
    CUpdateDialog dialog(settings, doc, nullptr);
    dialog.SetPrompt(prompt);
    // Zero delays make every step follow the previous one without waiting.
    dialog.SetDelays(0, 0, 0);
    prompt.QueuePath(source);
    // The chooser answers with the queued path, which is why the status reads ready and Run is
    // enabled.
    dialog.ChooseSource(dir.path());
    EXPECT_EQ(dialog.StatusLabel()->text(), "Bereit");
    ASSERT_TRUE(dialog.RunButton()->isEnabled());

    // Accepted comes only after the last step has finished.
    EXPECT_EQ(runUntilClosed(dialog, [&] { dialog.RunButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(dialog.StatusLabel()->text(), QString::fromUtf8(CLocUpdate::kFinished));
    EXPECT_EQ(namesInFile(germany(), WP_USER), std::vector<std::string>{"Hütte"});
    EXPECT_EQ(namesInFile(germany(), WP_AIRPORT), std::vector<std::string>{"Siegburg"});
    // Germany.old exists only after a completed run, as the cancel test checks.
    EXPECT_TRUE(fileExists(dir.file("Germany.old")));
    // The folder chooser was all the user saw.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Ihre neuen Ortsdaten liegen im Ordner:"});
}

TEST_F(UpdateDialog, WithoutAFolderNothingCanStart) {
    CUpdateDialog dialog(settings, doc, nullptr);
    dialog.SetPrompt(prompt);
    dialog.SetDelays(0, 0, 0);
    prompt.QueuePath("");  // the chooser was cancelled
    dialog.ChooseSource(dir.path());
    // An empty path leaves no source, so the status reports that nothing was found.
    EXPECT_EQ(dialog.StatusLabel()->text(), QString::fromUtf8(CLocUpdate::kNotFound));
    EXPECT_FALSE(dialog.RunButton()->isEnabled());
    // Run stays disabled, so only Abort can close the dialog, and it ends Rejected.
    EXPECT_EQ(runUntilClosed(dialog, [&] { dialog.AbortButton()->click(); }), QDialog::Rejected);
}

TEST_F(UpdateDialog, CancelBeforeTheFirstStepKeepsEverything) {
    const auto before = readFileBytes(germany());
    CUpdateDialog dialog(settings, doc, nullptr);
    dialog.SetPrompt(prompt);
    dialog.SetDelays(60000, 0, 0);  // the first step never comes
    prompt.QueuePath(source);
    dialog.ChooseSource(dir.path());
    EXPECT_EQ(runUntilClosed(dialog,
                             [&] {
                                 dialog.RunButton()->click();
                                 // Abort comes while the 60-second first delay is still pending,
                                 // so no copying has started yet.
                                 dialog.AbortButton()->click();
                                 // A second click while the cancel runs does nothing.
                                 dialog.reject();
                             }),
              QDialog::Rejected);
    EXPECT_TRUE(prompt.WasShown("Die Berichtigung wurde beim Kopieren von Germany abgebrochen!"));
    EXPECT_EQ(prompt.Shown().size(), 2u);  // the folder chooser and the cancel
    // Compared with the bytes read before the dialog was built.
    EXPECT_EQ(readFileBytes(germany()), before);
    EXPECT_FALSE(fileExists(dir.file("Germany.old")));
}

}  // namespace
