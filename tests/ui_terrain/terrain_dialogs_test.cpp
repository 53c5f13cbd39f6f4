/*
 * Drives the elevation-area and elevation-grid dialogs over their documents with a scripted
 * prompt. Add and Change edit a working list and refuse bad or duplicate input with a message,
 * leaving the list as it was. accept() asks whether to save, and a Yes writes the document to its
 * path, which the tests read back in a fresh document. reject() leaves the document empty. setArea
 * fills the five edit fields, with both extents defaulting to 30.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "support/temp_dir.h"
#include "terrain/elev_array_doc.h"
#include "terrain/elev_doc.h"
#include "terrain/ui/elev_array_dialog.h"
#include "terrain/ui/elev_dialog.h"

namespace {

void setArea(const CElevDialog::Controls& c, const char* elevation, const char* lat, const char* lon,
             const char* south = "30", const char* east = "30") {
    c.elevation->setText(elevation);
    c.latitude->setText(lat);
    c.longitude->setText(lon);
    c.extSouth->setText(south);
    c.extEast->setText(east);
}

}  // namespace

// Adding keeps area order, a duplicate corner is refused, a change of the
// unit alone changes nothing, and OK asks whether to save.
TEST(ElevDialog, AddRefuseDuplicateChangeAndSave) {
    TempDir dir;
    ScriptedPrompt prompt;
    CElevDoc doc;
    doc.SetPrompt(prompt);
    // A path inside the temporary directory, so saving on OK writes there.
    doc.SetPathName(dir.file("VXelev.lev"));
    CElevDialog d(doc);
    d.SetPrompt(prompt);
    const auto& c = d.GetControls();
    // Change and Remove stay disabled while the list is empty.
    EXPECT_FALSE(c.change->isEnabled());
    EXPECT_FALSE(c.remove->isEnabled());

    setArea(c, "2500", "51 0 N", "8 0 E");
    ASSERT_TRUE(d.Add());
    setArea(c, "1800", "50 30 N", "8 0 E");
    ASSERT_TRUE(d.Add());
    ASSERT_EQ(c.list->count(), 2);
    // 50 30 N sorts before 51 0 N; the label pads the longitude to "  8  0E" and ends with the two
    // extents.
    EXPECT_EQ(c.list->item(0)->text(), "50 30N   8  0E (30/30)");  // southern row first
    EXPECT_TRUE(c.change->isEnabled());

    setArea(c, "900", "50 30 N", "8 0 E");
    // Only the corner decides a duplicate: the same corner with another elevation is refused with
    // message 1896 from the string table.
    EXPECT_FALSE(d.Add());
    EXPECT_TRUE(prompt.WasShown(LoadStr(1896)));
    EXPECT_EQ(c.list->count(), 2);

    // The entry being edited is 50 30 N: only the unit changes.
    c.elevation->setText("1800");
    c.unit->setCurrentIndex(c.unit->findText("m"));
    // Change still reports success, yet the stored unit stays feet.
    EXPECT_TRUE(d.Change());
    EXPECT_EQ(d.WorkingList()[0].m_nElevUnit, DIM_FEET);

    // Moving the area by ten minutes is a change, though the old and the new
    // rectangle overlap.
    c.latitude->setText("50 20 N");
    EXPECT_TRUE(d.Change());
    EXPECT_EQ(d.WorkingList()[0].GetLabel(), "50 20N   8  0E (30/30)");

    // Answers the save question asked by accept().
    prompt.QueueAnswer(Answer::Yes);
    d.accept();
    EXPECT_EQ(doc.GetCount(), 2);
    // Saving clears the modified flag.
    EXPECT_FALSE(doc.IsModified());
    CElevDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.file("VXelev.lev")));
    // The 51 0 N area sorts after 50 20 N, so index 1 holds its 2500.
    EXPECT_EQ(back.Areas()[1].m_lElevation, 2500);
}

TEST(ElevDialog, BadFieldIsRefusedAndCancelKeepsTheDocument) {
    ScriptedPrompt prompt;
    CElevDoc doc;
    CElevDialog d(doc);
    d.SetPrompt(prompt);
    // A latitude of 95 is out of range and is refused with a message.
    setArea(d.GetControls(), "2500", "95 0 N", "8 0 E");
    EXPECT_FALSE(d.Add());
    EXPECT_FALSE(prompt.Shown().empty());
    // A southern extent of 300 is refused as well.
    setArea(d.GetControls(), "2500", "50 0 N", "8 0 E", "300");
    EXPECT_FALSE(d.Add());
    d.reject();
    EXPECT_EQ(doc.GetCount(), 0);
}

TEST(ElevArrayDialog, AddNeedsANewNameAndOkSaves) {
    TempDir dir;
    ScriptedPrompt prompt;
    CElevArrayDoc doc;
    doc.SetPrompt(prompt);
    doc.SetPathName(dir.file("VXelev.ela"));
    CElevArray harz;
    harz.m_strName = "Harz";
    harz.m_strFile = dir.file("harz.bin");
    doc.SetGrids({harz});
    CElevArrayDialog d(doc, dir.path());
    d.SetPrompt(prompt);
    const auto& c = d.GetControls();
    // The fields start out showing the first grid.
    EXPECT_EQ(c.name->text(), "Harz");
    // Add is enabled only for a name no grid has.
    EXPECT_FALSE(c.add->isEnabled());  // the name is taken
    c.name->setText("Alpen");
    EXPECT_TRUE(c.add->isEnabled());
    c.file->setText(qs(dir.file("alpen.bin")));
    ASSERT_TRUE(d.Add());
    ASSERT_EQ(c.list->count(), 2);
    // The list is in name order, so "Alpen" comes before "Harz".
    EXPECT_EQ(c.list->item(0)->text(), "Alpen");

    c.rows->setText("30000");  // beyond 20000
    EXPECT_FALSE(d.Change());
    EXPECT_FALSE(prompt.Shown().empty());

    prompt.QueueAnswer(Answer::Yes);
    d.accept();
    CElevArrayDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.file("VXelev.ela")));
    ASSERT_EQ(back.GetCount(), 2);
    // Reopened from the file, the grids keep the same name order.
    EXPECT_EQ(back.GetGrid(0)->m_strName, "Alpen");
}

// Edges show six decimals; a grid whose fields were not touched keeps its
// exact edges when "Ändern" is pressed.
TEST(ElevArrayDialog, UntouchedEdgesKeepTheirExactValues) {
    ScriptedPrompt prompt;
    CElevArrayDoc doc;
    CElevArray lux;
    lux.m_strName = "Luxembourg";
    lux.m_strFile = "elev/Luxembourg.bin";
    lux.m_dWest = 5.741666666666666;
    lux.m_dEast = 6.533333333333333;
    lux.m_dNorth = 50.19166666666667;
    lux.m_dSouth = 49.44166666666667;
    doc.SetGrids({lux});
    CElevArrayDialog d(doc, "/tmp/");
    d.SetPrompt(prompt);
    // Six decimals: 5.741666… is shown rounded to 5.741667.
    EXPECT_EQ(d.GetControls().west->text(), "5.741667");
    ASSERT_TRUE(d.Change());
    // Untouched fields keep the exact doubles, not the rounded text.
    EXPECT_TRUE(d.WorkingList()[0] == lux);
    d.GetControls().west->setText("5.75");
    ASSERT_TRUE(d.Change());
    // Only the edited edge takes the typed value; the others stay exact.
    EXPECT_EQ(d.WorkingList()[0].m_dWest, 5.75);
    EXPECT_EQ(d.WorkingList()[0].m_dEast, lux.m_dEast);
}
