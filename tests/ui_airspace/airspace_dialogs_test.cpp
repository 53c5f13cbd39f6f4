// The dialogs "Luftraum" and "Luftraum-Segmente" driven through their
// widgets on a copy of the demo airspaces.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "airspace/airspace_doc.h"
#include "airspace/airspace_regions_doc.h"
#include "airspace/ui/airspace_dialogs.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

// Each test works on copies of the demo airspace files in its own temporary directory, so a save
// never reaches the demo files; the regions document scans that directory for its regions.
class AirspaceDialogs : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Germany.spa", "Germany.seg", "Austria.spa", "Austria.seg"})
            std::filesystem::copy_file(std::string(NAVORA_SOURCE_DIR) + "/demo/Airspaces/" + name, dir.file(name));
        regions.SetPrompt(prompt);
        regions.ScanDirectory(dir.path());
    }
    // A picture of the dialog for a person to look at, when asked for.
    static void snapshot(QWidget& w, const char* name) {
        // Writes a PNG only when NAVORA_SNAPSHOT_DIR is set, otherwise it does nothing.
        if (const char* out = std::getenv("NAVORA_SNAPSHOT_DIR"))
            w.grab().save(QString::fromUtf8(out) + "/" + QString::fromUtf8(name) + ".png");
    }
    TempDir dir;
    ScriptedPrompt prompt;
    CAirspaceRegionsDoc regions;
    AirspaceEditLinks links;
};

TEST_F(AirspaceDialogs, AddWithAWrongCountryCodeIsRefusedThenSavedOnDone) {
    CAirspaceDialog dialog(regions, links, prompt);
    // Opens on the Germany region with entry ED00002 selected and shown.
    ASSERT_TRUE(dialog.Open("Germany", "ED00002"));
    EXPECT_EQ(dialog.Region()->currentText(), "Germany");
    EXPECT_EQ(dialog.List()->currentItem()->text(), "DEMO CTR MUENCHEN   (ED00002)");
    EXPECT_EQ(dialog.Upper()->text(), "2500");
    snapshot(dialog, "airspace_dialog");

    // A one-letter country code is refused with a message, and the entry is not added.
    dialog.CountryCode()->setText("E");
    dialog.NameEdit()->setText("Neuer Luftraum");
    dialog.AddButton()->click();
    EXPECT_EQ(prompt.Texts().back(), "Der Ländercode muss aus zwei Buchstaben bestehen.");
    const int before = dialog.List()->count();
    dialog.CountryCode()->setText("ED");
    dialog.Upper()->setText("4500");
    dialog.AddButton()->click();
    ASSERT_EQ(dialog.List()->count(), before + 1);
    // The new entry gets the id ED00031 in the Germany region.
    EXPECT_EQ(dialog.List()->currentItem()->text(), "Neuer Luftraum   (ED00031)");

    // Accepting asks whether to save, and the queued Yes lets it write Germany.spa.
    prompt.QueueAnswer(Answer::Yes);
    dialog.accept();
    CAirspaceDoc saved;
    ASSERT_TRUE(saved.Open(dir.file("Germany.spa")));
    CAirspace a;
    // Reading the file back shows the new entry with the typed upper limit of 4500.
    ASSERT_TRUE(saved.FindAirspace("ED00031", a));
    EXPECT_EQ(a.m_lUpper, 4500);
}

TEST_F(AirspaceDialogs, SegmentDialogChecksAndComputesACentre) {
    CAirspaceDoc doc;
    ASSERT_TRUE(doc.Open(dir.file("Germany.spa")));
    CAirspaceSegmentDoc copy;
    // The dialog edits a copy of the segments, not the document's own.
    copy.CopyDataFrom(doc.m_Segments);
    // The centre calculation is replaced by a midpoint, so the calculated centre of 48.1 and 48.2
    // is 48.15.
    links.arcCentre = [](double lat1, double lon1, double lat2, double lon2, double r, bool) {
        return AirspaceEditLinks::ArcCentre{(lat1 + lat2) / 2, (lon1 + lon2) / 2, r, false};
    };
    CSegmentDialog dialog(copy, "ED00002", "DEMO CTR MUENCHEN", links, prompt);
    EXPECT_EQ(dialog.List()->count(), 4);
    snapshot(dialog, "segment_dialog");
    dialog.Shape()->setCurrentIndex(SEG_RHUMB);
    dialog.StartLat()->setText("48.1");
    // A rhumb line without a start longitude is missing a line parameter, so Add is refused and
    // the count stays 4.
    dialog.StartLon()->setText("");
    dialog.EndLat()->setText("48.2");
    dialog.EndLon()->setText("11.5");
    dialog.Radius()->setText("");
    dialog.CentreLat()->setText("");
    dialog.CentreLon()->setText("");
    dialog.AddButton()->click();
    EXPECT_EQ(prompt.Texts().back(), "Die Segment-Form »RHUMB LINE« benötigt Linienparameter!");
    EXPECT_EQ(dialog.List()->count(), 4);
    dialog.StartLon()->setText("11.4");
    dialog.CalculateButton()->click();
    EXPECT_EQ(dialog.CentreLat()->text(), "48.15");
    dialog.CentreLat()->setText("");
    dialog.CentreLon()->setText("");
    dialog.AddButton()->click();
    // With the start longitude filled in, the segment is added as the fifth, and the editor
    // reports a change.
    EXPECT_EQ(dialog.List()->count(), 5);
    EXPECT_TRUE(dialog.Editor().Changed());
}

}  // namespace
