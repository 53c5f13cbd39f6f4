/*
 * Checks two dialogs. The splash runs its load callback once after it appears, ignores reject(),
 * and closes accepted only once the manual clock passes SplashSequence::kMinimumMs. The about
 * dialog shows its title, a version label and a single OK button. labelTexts collects the
 * non-empty label texts of a widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "shell/ui/about_dialog.h"
#include "shell/ui/splash_dialog.h"
#include "platform/clock.h"

namespace {

QStringList labelTexts(const QWidget& w) {
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

TEST(SplashDialog, LoadsAfterAppearingAndClosesWhenBothLoadingAndTimeAreDone) {
    ManualClock clock;
    int loads = 0;
    CSplashDlg splash([&] { ++loads; }, &clock);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QStringList texts = labelTexts(splash);
    for (const char* text : {"N a v o r a", "Flugvorbereitung", "Vers.: 4.1.0.2"})
        EXPECT_TRUE(texts.contains(text)) << text;

    splash.show();
    QElapsedTimer waited;
    waited.start();
    while (loads == 0 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(loads, 1);
    EXPECT_TRUE(splash.isVisible());
    splash.reject();  // the user cannot close it
    EXPECT_TRUE(splash.isVisible());
    clock.Advance(SplashSequence::kMinimumMs);
    // Loading is already done, so reaching the minimum time closes the splash.
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST(AboutDialog, ShowsNameVersionAndOk) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Über Navora"));
    EXPECT_TRUE(labelTexts(about).contains("Navora, Version 4.1"));
    const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), "OK");
}

}  // namespace
