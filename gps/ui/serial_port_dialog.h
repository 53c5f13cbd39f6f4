#pragma once
// "GPS-Anschlüsse": which device each of the ports COM1 to COM8 stands for.
// Each port offers the serial devices present and takes any other path (a
// pseudo-terminal, say). The assignment lives in the desktop settings.

#include <QDialog>
#include <array>

#include "gps/ser_com.h"

class AppSettingsStore;
class Prompt;
class QComboBox;

// The assignment kept in the desktop settings (section "GPS-Anschluesse").
SerialPortMap LoadSerialPortMap(const AppSettingsStore& profile);
// False when the settings could not be written.
bool SaveSerialPortMap(AppSettingsStore& profile, const SerialPortMap& map);

class CSerialPortDialog : public QDialog {
    Q_OBJECT
public:
    CSerialPortDialog(const SerialPortMap& map, Prompt& prompt, QWidget* parent = nullptr,
                      const std::string& devRoot = "/dev");

    SerialPortMap Map() const;
    QComboBox* PortField(int n) const { return fields_[static_cast<size_t>(n - 1)]; }

    // Runs the dialog and stores what the user accepted; true when stored.
    static bool Edit(AppSettingsStore& profile, Prompt& prompt, QWidget* parent);

public slots:
    void accept() override;
    // Lists the devices present again (after an adapter was plugged in).
    void Rescan();

private:
    Prompt& prompt_;
    std::string devRoot_;
    std::array<QComboBox*, 8> fields_ {};
};
