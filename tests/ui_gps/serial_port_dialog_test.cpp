/*
 * Drives the serial-port dialog against a temporary device directory. It lists the device files
 * found there after an empty entry and preselects the path already stored for a port. It refuses
 * one device on two ports with a single prompt and accepts a path with spaces around it. It picks
 * up a device added before Rescan, and its map survives a save and reload of the settings file.
 */
#include "gps/ui/serial_port_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <cstdlib>

#include "platform/qt/app_settings_store.h"
#include "platform/scripted_prompt.h"
#include "support/temp_dir.h"

namespace {

TEST(SerialPortDialog, OffersTheDevicesPresentAndKeepsTheChoiceInTheDesktopSettings) {
    TempDir dir;
    std::string dev = dir.path() + "dev";
    // The dialog's last constructor argument points at this directory, so only the two files
    // written below are offered.
    mkdir(dev.c_str(), 0755);
    writeFileText(dev + "/ttyUSB0", "");
    writeFileText(dev + "/ttyS0", "");

    AppSettingsStore profile(dir.file("profile.ini"));
    SerialPortMap before;
    before.SetPath(2, dev + "/ttyS0");
    ASSERT_TRUE(SaveSerialPortMap(profile, before));

    ScriptedPrompt prompt;
    CSerialPortDialog dialog(LoadSerialPortMap(profile), prompt, nullptr, dev);
    QComboBox* com1 = dialog.PortField(1);
    // COM1 had no stored path, so its text starts empty.
    ASSERT_EQ(com1->count(), 3);  // none, ttyUSB0, ttyS0
    EXPECT_EQ(com1->itemText(1).toStdString(), dev + "/ttyUSB0");
    EXPECT_EQ(dialog.PortField(2)->currentText().toStdString(), dev + "/ttyS0");
    EXPECT_TRUE(com1->currentText().isEmpty());

    // Any path is taken; one device on two ports is not.
    com1->setEditText(QString::fromStdString(dev + "/ttyS0"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.Shown().size(), 1u);
    com1->setEditText(QString::fromStdString("  " + dev + "/ttyUSB0 "));
    writeFileText(dev + "/ttyUSB9", "");
    dialog.Rescan();
    EXPECT_EQ(com1->count(), 4);
    EXPECT_EQ(com1->currentText().trimmed().toStdString(), dev + "/ttyUSB0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    ASSERT_TRUE(SaveSerialPortMap(profile, dialog.Map()));
    AppSettingsStore again(dir.file("profile.ini"));
    const SerialPortMap after = LoadSerialPortMap(again);
    EXPECT_EQ(after.Path(1), dev + "/ttyUSB0");
    EXPECT_EQ(after.Path(2), dev + "/ttyS0");
    EXPECT_EQ(after.Path(3), "");

    if (const char* shot = std::getenv("NAVORA_SHOT")) dialog.grab().save(shot);
}

}  // namespace
