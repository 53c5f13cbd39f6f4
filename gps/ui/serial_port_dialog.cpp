/*
 * Stores the device paths for COM1 to COM8 in one settings section, one string per port, and edits
 * them in a dialog of eight editable combo boxes. Edit loads the map, runs the dialog and saves
 * only what was accepted. accept keeps the dialog open until AcceptPortMap approves the map.
 * Rescan refills every box with the devices found under the dialog's device root and keeps the
 * text already typed.
 */
#include "gps/ui/serial_port_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gps/serial_port_check.h"
#include "platform/numtext.h"
#include "platform/prompt.h"
#include "platform/qt/app_settings_store.h"
#include "platform/termios_port.h"

namespace {

constexpr const char* kSection = "GPS-Anschluesse";

// The settings keys match the port labels shown, COM1 to COM8.
std::string entry(int n) { return strFormat("COM%d", n); }

}  // namespace

SerialPortMap LoadSerialPortMap(const AppSettingsStore& profile) {
    SerialPortMap map;
    for (int n = 1; n <= 8; ++n) map.SetPath(n, profile.GetString(kSection, entry(n)));
    return map;
}

bool SaveSerialPortMap(AppSettingsStore& profile, const SerialPortMap& map) {
    for (int n = 1; n <= 8; ++n) profile.SetString(kSection, entry(n), map.Path(n));
    // The result is Sync's, so settings that could not be written show as false.
    return profile.Sync();
}

CSerialPortDialog::CSerialPortDialog(const SerialPortMap& map, Prompt& prompt, QWidget* parent,
                                     const std::string& devRoot)
    : QDialog(parent), prompt_(prompt), devRoot_(devRoot) {
    setWindowTitle(QStringLiteral("GPS-Anschlüsse"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "Wählen Sie für jeden Anschluss das Gerät, an dem ein GPS angeschlossen wird.\n"
        "Ein leeres Feld bedeutet: dem Anschluss ist kein Gerät zugeordnet."));
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    for (int n = 1; n <= 8; ++n) {
        auto* label = new QLabel(QString::fromStdString(entry(n)) + QStringLiteral(":"));
        auto* field = new QComboBox;
        // With NoInsert a typed path stays only as edit text and is never added to the list, so
        // the list holds just the devices Rescan found.
        field->setEditable(true);
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setMinimumContentsLength(40);
        field->setObjectName(QString::fromStdString(entry(n)));
        label->setBuddy(field);
        grid->addWidget(label, n - 1, 0);
        grid->addWidget(field, n - 1, 1);
        // Port n is stored at index n-1, the same mapping PortField uses.
        fields_[static_cast<size_t>(n - 1)] = field;
    }
    layout->addLayout(grid);
    // The lists are filled first. The stored paths are then set as edit text, so a path whose
    // device is absent still shows.
    Rescan();
    for (int n = 1; n <= 8; ++n) PortField(n)->setEditText(QString::fromStdString(map.Path(n)));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QPushButton* rescan = buttons->addButton(QStringLiteral("Geräte &suchen"), QDialogButtonBox::ActionRole);
    // accepted is routed to the overriding accept so that the check runs. Reject closes the dialog
    // without a check.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSerialPortDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(rescan, &QPushButton::clicked, this, &CSerialPortDialog::Rescan);
    layout->addWidget(buttons);
}

void CSerialPortDialog::Rescan() {
    const std::vector<std::string> devices = ListSerialDevices(devRoot_);
    for (QComboBox* field : fields_) {
        const QString current = field->currentText();
        field->clear();
        // The empty first item lets the user unassign a port by choosing it.
        field->addItem(QString());
        for (const auto& d : devices) field->addItem(QString::fromStdString(d));
        // Restoring the text keeps a typed or stored path across the clear, even when its device
        // has gone.
        field->setEditText(current);
    }
}

SerialPortMap CSerialPortDialog::Map() const {
    SerialPortMap map;
    // The text is trimmed, so a field of only spaces counts as unassigned.
    for (int n = 1; n <= 8; ++n) map.SetPath(n, PortField(n)->currentText().trimmed().toStdString());
    return map;
}

void CSerialPortDialog::accept() {
    if (AcceptPortMap(Map(), prompt_)) QDialog::accept();
}

bool CSerialPortDialog::Edit(AppSettingsStore& profile, Prompt& prompt, QWidget* parent) {
    // The device root is left at its default, "/dev".
    CSerialPortDialog dialog(LoadSerialPortMap(profile), prompt, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Map is read after exec returns; the dialog object still holds its fields. A failed save is
    // reported here and returns false, just as a cancel does.
    if (!SaveSerialPortMap(profile, dialog.Map())) {
        prompt.Message("Die GPS-Anschlüsse konnten nicht in den Einstellungen gespeichert werden.",
                       MessageKind::Error);
        return false;
    }
    return true;
}
