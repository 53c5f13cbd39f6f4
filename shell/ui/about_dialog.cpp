/*
 * Builds the fixed about box: the 48-pixel program icon and the version text side by side above a
 * single default OK button, shown modally by RunAboutDialog.
 */
#include "shell/ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/resources/toolbar_icons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(QString::fromUtf8("Über Navora"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("Navora, Version 4.1"), this);
    text->setObjectName("VersionText");
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    // The stretch factor of 1 gives any spare width to the text, so the icon keeps its size.
    row->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // OK has the accept role, so clicking it emits accepted, which closes the dialog through
    // accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RunAboutDialog(QWidget* parent) {
    // The dialog lives on the stack; exec blocks until it closes, and the dialog is destroyed on
    // return.
    CAboutDlg dialog(parent);
    dialog.exec();
}
