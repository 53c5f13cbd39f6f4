/*
 * Tests the location editor on the region files of the ProgramDir fixture. The editor works on a
 * copy of the region's lists: adding, changing, renaming and deleting touch only that copy, and
 * choosing another entry first stores the shown fields. The region file is written only when
 * accept or a change of region asks and the answer is yes. A refused input shows one message,
 * focuses the field, and leaves the copy and the selection unchanged. The category selector
 * decides which fields apply and which entry is selected first.
 */
#include "locations/ui/location_editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "support/program_dir.h"

namespace {

// These are the expected prompt texts: the question asked before a changed region is written, and
// the refusal of a name already in the list.
const std::string kSaveGermany = "Datei »Germany« wurde verändert. Soll die Änderung gespeichert werden?";
const std::string kNameTaken = "Unter dieser Bezeichnung ist schon ein Eintrag vorhanden.";

class Editor : public ProgramDir {
protected:
    // Returns the names in the editor's list in the order shown, which is sorted by name.
    std::vector<std::string> listed(const CLocationEditor& editor) const {
        std::vector<std::string> out;
        const QListWidget* list = editor.GetControls().list;
        for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->text().toStdString());
        return out;
    }
    // Gives the name of the current item, or an empty string when no item is current.
    static std::string selected(const CLocationEditor& editor) {
        const QListWidgetItem* item = editor.GetControls().list->currentItem();
        return item ? item->text().toStdString() : std::string();
    }
    // Makes the single item with exactly this name current, which the editor handles as a user's
    // choice; any other count of matches fails the test.
    static void choose(CLocationEditor& editor, const std::string& name) {
        const auto items = editor.GetControls().list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        editor.GetControls().list->setCurrentItem(items.front());
    }
};

TEST_F(Editor, AddsChangesRenamesAndDeletesAndSavesToItsOwnRegion) {
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    const auto& c = editor.GetControls();
    EXPECT_EQ(c.region->currentText(), "Germany");
    EXPECT_EQ(c.type->currentText(), "Flugplatz");
    // The editor opens on the document's region and on the airport list.
    EXPECT_EQ(listed(editor), (std::vector<std::string>{"Aachen", "Bonn", "Egelsbach"}));
    choose(editor, "Egelsbach");
    EXPECT_EQ(c.ident->text(), "EDFE");
    EXPECT_EQ(c.frequency->text(), "121.725");
    EXPECT_EQ(c.runway->text(), "1166");
    EXPECT_EQ(c.direction->currentText(), "09/27");

    // A new airport, placed by its name and selected.
    c.name->setText("Zell");
    c.ident->setText("EDZL");
    c.latitude->setText("50 0 0 N");
    c.longitude->setText("7 30 0 E");
    c.elevation->setText("1200");
    // Adding inserts the fields as a new entry at its sorted place and selects it.
    c.add->click();
    EXPECT_EQ(listed(editor), (std::vector<std::string>{"Aachen", "Bonn", "Egelsbach", "Zell"}));
    EXPECT_EQ(selected(editor), "Zell");
    // Egelsbach itself was not touched by adding.
    choose(editor, "Egelsbach");
    EXPECT_EQ(c.ident->text(), "EDFE");

    // Renaming moves the entry to its sorted place and keeps it selected.
    choose(editor, "Aachen");
    c.name->setText("Xanten");
    c.change->click();
    EXPECT_EQ(listed(editor), (std::vector<std::string>{"Bonn", "Egelsbach", "Xanten", "Zell"}));
    EXPECT_EQ(selected(editor), "Xanten");

    // Choosing another entry stores the fields of the one shown.
    c.elevation->setText("250");
    choose(editor, "Bonn");
    // Index 2 is Xanten in the sorted list Bonn, Egelsbach, Xanten, Zell, so the 250 typed while
    // it was shown went with it.
    EXPECT_EQ(editor.Lists().GetAt(TypeToListPos(WP_AIRPORT), 2).Elevation(), 250);

    // Deleting selects the entry before (here: the new first one).
    c.remove->click();
    EXPECT_EQ(listed(editor), (std::vector<std::string>{"Egelsbach", "Xanten", "Zell"}));
    EXPECT_EQ(selected(editor), "Egelsbach");
    EXPECT_TRUE(prompt.Shown().empty());

    // Meanwhile another part of the program loads Austria into the database.
    CLocation found;
    EXPECT_TRUE(settings.QuickFind().FindLocationByName("EDKA", found));
    // The document now holds Austria while the editor still edits its Germany copy; the Austria
    // file must stay byte for byte the same.
    doc.Clear();
    ASSERT_TRUE(doc.OnOpenDocument(austria()));
    const auto austriaBefore = readFileBytes(austria());

    // Answering yes to the save question writes the copy to the Germany file.
    prompt.QueueAnswer(Answer::Yes);
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kSaveGermany});
    EXPECT_EQ(namesInFile(germany(), WP_AIRPORT), (std::vector<std::string>{"Egelsbach", "Xanten", "Zell"}));
    const CLocation zell = inFile(germany(), WP_AIRPORT, "Zell");
    EXPECT_EQ(zell.GetIdent(), "EDZL");
    EXPECT_DOUBLE_EQ(zell.m_dLat, 50.0);
    EXPECT_DOUBLE_EQ(zell.m_dLon, 7.5);
    EXPECT_EQ(zell.Elevation(), 1200);
    EXPECT_EQ(inFile(germany(), WP_AIRPORT, "Xanten").Elevation(), 250);
    // Egelsbach was stored without change, position to the last bit.
    EXPECT_EQ(inFile(germany(), WP_AIRPORT, "Egelsbach").m_dLon, 8.64333);
    EXPECT_EQ(readFileBytes(austria()), austriaBefore);

    // The name index was rebuilt from the saved region.
    EXPECT_TRUE(settings.QuickFind().FindLocationByName("EDZL", found));
    EXPECT_EQ(found.GetName(), "Zell");
    // Aachen was renamed, so the rebuilt index no longer finds it.
    EXPECT_FALSE(settings.QuickFind().FindLocationByName("Aachen", found));
    EXPECT_EQ(doc.GetRegionName(), "Germany");
    // Both the document and the settings end on the editor's region, although the document had
    // loaded Austria in the meantime.
    EXPECT_EQ(settings.GetRegionName(), "Germany");
}

TEST_F(Editor, LookingAtEntriesChangesNothing) {
    const auto before = readFileBytes(germany());
    // The location passed in preselects its category and its entry, ahead of the NDB list the
    // document shows.
    CLocation location = MakeLocation("Frankfurt", WP_VOR, 0, 0);
    location.SetRegion("Germany");
    doc.SetShownList(TypeToListPos(WP_NDB));
    CLocationEditor editor(doc, settings, &location);
    editor.SetPrompt(prompt);
    EXPECT_EQ(editor.GetControls().type->currentText(), "VOR");
    EXPECT_EQ(selected(editor), "Frankfurt");
    editor.GetControls().type->setCurrentIndex(TypeToListPos(WP_AIRPORT));
    // Choosing entries without editing leaves the copy unchanged, so accept asks nothing and
    // writes nothing.
    for (const char* name : {"Aachen", "Egelsbach", "Bonn"}) choose(editor, name);
    editor.accept();
    EXPECT_TRUE(prompt.Shown().empty());  // nothing to save, no question
    EXPECT_EQ(readFileBytes(germany()), before);
    // The caller receives the entry shown last.
    EXPECT_EQ(location.GetName(), "Bonn");
    // The location list view shows the list the editor showed last.
    EXPECT_EQ(doc.GetShownList(), TypeToListPos(WP_AIRPORT));
}

TEST_F(Editor, AbbrechenAndAnsweringNoWriteNothing) {
    const auto before = readFileBytes(germany());
    {
        CLocationEditor editor(doc, settings);
        editor.SetPrompt(prompt);
        editor.GetControls().name->setText("Neu");
        editor.GetControls().latitude->setText("50 N");
        editor.GetControls().longitude->setText("8 E");
        // The first removal takes the added entry and the second takes another one; reject drops
        // the copy without a question.
        editor.AddEntry();
        editor.RemoveEntry();
        editor.RemoveEntry();
        editor.reject();
        EXPECT_EQ(editor.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(prompt.Shown().empty());
    {
        CLocationEditor editor(doc, settings);
        editor.SetPrompt(prompt);
        EXPECT_EQ(editor.Lists().Count(), 8);  // the discarded copy left nothing behind
        editor.RemoveEntry();
        // Answering no keeps the file and leaves the document unmodified, although the copy had
        // lost an entry.
        prompt.QueueAnswer(Answer::No);
        editor.accept();
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kSaveGermany});
    }
    EXPECT_EQ(readFileBytes(germany()), before);
    EXPECT_FALSE(doc.IsModified());
}

// ---- refusals ---------------------------------------------------------------------------------

struct Refusal {
    const char* what;
    int type;                            // the category shown
    const char* entry;                   // the entry shown
    // This is a pointer to the QLineEdit member of the editor's controls that receives the text.
    QLineEdit* CLocationEditor::Controls::*field;
    const char* text;
    int unit;                            // selector position, -1 to keep
    std::string message;
};

// Runs the parameterised test below once for each Refusal listed in the instantiation.
class EditorRefuses : public Editor, public ::testing::WithParamInterface<Refusal> {};

// A refused field keeps the dialog and the copy as they were, shows the
// message and puts the focus into the field. Choosing another entry is
// refused the same way and keeps the old selection.
TEST_P(EditorRefuses, ShowsTheMessageAndFocusesTheField) {
    const Refusal& r = GetParam();
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    const auto& c = editor.GetControls();
    c.type->setCurrentIndex(TypeToListPos(r.type));
    choose(editor, r.entry);
    const CLocLists before = editor.Lists();
    // Resolves the member pointer against this editor's controls.
    QLineEdit* field = c.*(r.field);
    field->setText(QString::fromUtf8(r.text));
    if (r.unit >= 0) {
        // Only range, runway and elevation have a unit selector; any other field falls to the
        // elevation selector, and only elevation and range cases set a unit.
        QComboBox* selector = field == c.range ? c.rangeUnit : field == c.runway ? c.runwayUnit : c.elevationUnit;
        selector->setCurrentIndex(r.unit);
    }

    // Change validates every field, and after the refusal the copy must still equal the snapshot
    // taken before.
    c.change->click();
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{r.message});
    EXPECT_EQ(editor.focusWidget(), field);
    EXPECT_EQ(editor.Lists(), before);

    prompt.Clear();
    const int row = c.list->currentRow();
    // Moves to a different row (row 0 goes to 1, any other row to 0), so the selection really
    // changes.
    c.list->setCurrentRow(row == 0 ? 1 : 0);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{r.message});
    // The refused switch restores the old row.
    EXPECT_EQ(c.list->currentRow(), row);
    EXPECT_EQ(selected(editor), r.entry);
    EXPECT_EQ(editor.Lists(), before);
}

// Each Refusal names a category, an entry, a field, its text, an optional unit and the exact
// message. Ranges follow the unit, so -5000 to 10000 ft appear as -1524 to 3048 m. A frequency of
// 100 is echoed with three decimals, and the name check ignores case because "aachen" is refused.
INSTANTIATE_TEST_SUITE_P(
    Locations, EditorRefuses,
    ::testing::Values(
        Refusal{"elevation", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::elevation, "20000", -1,
                "Die Höhe 20000 sollte zwischen -5000 und 10000 ft liegen!"},
        Refusal{"elevation in metres", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::elevation, "3100", 1,
                "Die Höhe 3100 sollte zwischen -1524 und 3048 m liegen!"},
        Refusal{"latitude", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::latitude, "95 N", -1,
                "Bitte geben Sie eine Zahl zwischen -90 und 90 ein."},
        // Position text is numbers only, with minutes and seconds below 60.
        Refusal{"latitude with a letter in a number", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::latitude,
                "4x 12 00 N", -1, "Bitte geben Sie eine Zahl zwischen -90 und 90 ein."},
        Refusal{"latitude with 75 minutes", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::latitude, "49 75 99 N",
                -1, "Bitte geben Sie eine Zahl zwischen -90 und 90 ein."},
        Refusal{"frequency", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::frequency, "100", -1,
                "Die Frequenz 100.000 sollte zwischen 108.000 und 1750.000 liegen!"},
        Refusal{"short runway", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::runway, "50", -1,
                "Die Bahnlänge 50 sollte zwischen 100 und 6000 m liegen!"},
        // The record keeps a range in one byte of its own unit.
        Refusal{"range of 300 km", WP_VOR, "Frankfurt", &CLocationEditor::Controls::range, "300", 1,
                "Die Entfernung 300 sollte zwischen 0 und 255 km liegen!"},
        Refusal{"range of 256 NM", WP_VOR, "Frankfurt", &CLocationEditor::Controls::range, "256", 0,
                "Die Entfernung 256 sollte zwischen 0 und 255 NM liegen!"},
        Refusal{"name of another entry", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::name, "aachen", -1,
                kNameTaken},
        Refusal{"empty name", WP_AIRPORT, "Bonn", &CLocationEditor::Controls::name, "", -1,
                "Bitte geben Sie einen Namen ein!"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // Builds a test name from the description by turning every character that is not a letter
        // or digit into an underscore; "range of 300 km" becomes range_of_300_km.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(Editor, AddingRefusesATakenNameAndANewLocationWithoutPosition) {
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    const auto& c = editor.GetControls();
    choose(editor, "Bonn");
    // AddEntry checks the name against the shown list, so the unchanged Bonn fields are refused
    // with kNameTaken and the name field gets the focus.
    editor.AddEntry();  // the fields still show Bonn
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kNameTaken});
    EXPECT_EQ(editor.focusWidget(), c.name);

    prompt.Clear();
    c.type->setCurrentIndex(TypeToListPos(WP_HELI));  // an empty list shows an empty location
    EXPECT_EQ(c.list->count(), 0);
    // With no entry shown, Change is disabled.
    EXPECT_FALSE(c.change->isEnabled());
    c.name->setText("Klinik");
    editor.AddEntry();
    // The empty latitude of the blank location is refused like an out-of-range one, and nothing
    // enters the heliport list.
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Bitte geben Sie eine Zahl zwischen -90 und 90 ein."});
    EXPECT_EQ(editor.focusWidget(), c.latitude);
    EXPECT_EQ(editor.Lists().GetList(TypeToListPos(WP_HELI)).size(), 0u);
}

// ---- categories and regions ---------------------------------------------------------------------

TEST_F(Editor, RangeOrRunwayDirectionFollowsTheLandingSite) {
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    const auto& c = editor.GetControls();
    // Airports show the direction selector under "Ausrichtung:", while VORs show a range field
    // under "Reichweite:" that starts empty.
    EXPECT_TRUE(editor.ShowsRunwayDirection());
    EXPECT_EQ(c.rangeLabel->text(), "Ausrichtung:");
    c.type->setCurrentIndex(TypeToListPos(WP_VOR));
    EXPECT_FALSE(editor.ShowsRunwayDirection());
    EXPECT_EQ(c.range->text(), "");
    EXPECT_EQ(c.rangeLabel->text(), "Reichweite:");

    // A new gliding site starts without a runway direction: "18/36".
    c.type->setCurrentIndex(TypeToListPos(WP_SAIL));
    EXPECT_TRUE(editor.ShowsRunwayDirection());
    EXPECT_EQ(c.direction->currentText(), "18/36");

    // A free user point becomes a landing site with a runway length.
    c.type->setCurrentIndex(TypeToListPos(WP_USER));
    EXPECT_FALSE(editor.ShowsRunwayDirection());
    // Typing a runway length switches a user point over to the direction selector.
    c.runway->setText("800");
    EXPECT_TRUE(editor.ShowsRunwayDirection());
    c.name->setText("Wiese");
    c.latitude->setText("50 N");
    c.longitude->setText("8 E");
    // RunwayCodeToListPos gives the selector row of direction code 9, and the same code comes back
    // from DirectionOrRange.
    c.direction->setCurrentIndex(RunwayCodeToListPos(9));
    c.range->setText("999");  // hidden: not read
    editor.AddEntry();
    EXPECT_TRUE(prompt.Shown().empty());
    const CLocation wiese = editor.Lists().GetAt(TypeToListPos(WP_USER), 0);
    EXPECT_TRUE(wiese.IsLandingSite());
    EXPECT_EQ(wiese.DirectionOrRange(), 9);
}

TEST_F(Editor, FromAirportsToReportingPointsStartsAtTheAirportsIdent) {
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    // Switching from an airport to reporting points selects the first one whose name starts with
    // the airport's ident, so Aachen's ident gives EDKA-W.
    choose(editor, "Aachen");
    editor.GetControls().type->setCurrentIndex(TypeToListPos(WP_REPORT));
    EXPECT_EQ(selected(editor), "EDKA-W");
    editor.GetControls().type->setCurrentIndex(TypeToListPos(WP_AIRPORT));
    choose(editor, "Bonn");  // no ident: the first reporting point
    editor.GetControls().type->setCurrentIndex(TypeToListPos(WP_REPORT));
    EXPECT_EQ(selected(editor), "EDFE-N");
}

TEST_F(Editor, ChangingTheRegionAsksForTheRegionLeft) {
    CLocationEditor editor(doc, settings);
    editor.SetPrompt(prompt);
    const auto& c = editor.GetControls();
    choose(editor, "Bonn");
    c.elevation->setText("200");
    // Leaving a changed region asks first; yes writes Germany with Bonn's new elevation of 200
    // before Austria's entries are shown.
    prompt.QueueAnswer(Answer::Yes);
    c.region->setCurrentIndex(c.region->findText("Austria"));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kSaveGermany});
    EXPECT_EQ(inFile(germany(), WP_AIRPORT, "Bonn").Elevation(), 200);
    EXPECT_EQ(editor.RegionPath(), austria());
    EXPECT_EQ(listed(editor), std::vector<std::string>{"Wien"});

    prompt.Clear();
    editor.accept();
    // The Austria copy has no change, so accept asks nothing, and the settings now name Austria.
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(settings.GetRegionName(), "Austria");
}

}  // namespace
