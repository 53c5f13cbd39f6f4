/*
 * Implements ColourSample, a framed swatch label next to a button, bound by reference to a colour
 * variable that the owner keeps. A click asks the chooser the owner points to, or the Qt colour
 * dialog when there is none. The picked colour is written straight into the variable, the swatch
 * is repainted and changed() is emitted. A cancelled choice changes nothing.
 */
#include "maps/ui/colour_button.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

std::optional<Colour> ChooseColourWithDialog(Colour current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(QColor(RedOf(current), GreenOf(current), BlueOf(current)), parent);
    // QColorDialog returns an invalid colour when the user cancels, which becomes an empty result
    // here.
    if (!chosen.isValid()) return std::nullopt;
    return MakeRgb(chosen.red(), chosen.green(), chosen.blue());
}

ColourSample::ColourSample(Colour& value, const ColourChooser* chooser, QWidget* parent)
    : QWidget(parent), value_(value), chooser_(chooser) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sample_ = new QLabel(this);
    sample_->setFixedSize(40, 18);
    sample_->setFrameShape(QFrame::Box);
    // Without auto-fill the label would not paint its Window palette colour, and the swatch would
    // stay blank.
    sample_->setAutoFillBackground(true);
    button_ = new QPushButton(QString::fromUtf8("Ändern..."), this);
    layout->addWidget(sample_);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
        // A null chooser pointer, or a pointer to an empty std::function, falls back to the system
        // dialog.
        const std::optional<Colour> c =
            chooser_ && *chooser_ ? (*chooser_)(value_, this) : ChooseColourWithDialog(value_, this);
        if (!c) return;
        value_ = *c;
        Show();
        emit changed();
    });
    Show();
}

void ColourSample::Show() {
    QPalette p = sample_->palette();
    p.setColor(QPalette::Window, QColor(RedOf(value_), GreenOf(value_), BlueOf(value_)));
    sample_->setPalette(p);
    sample_->setToolTip(QString("%1, %2, %3").arg(RedOf(value_)).arg(GreenOf(value_)).arg(BlueOf(value_)));
}
