#pragma once
// A colour sample with its "Ändern..." button, bound to a colour variable.
// The chooser is the system colour dialog unless a test sets another.

#include <QWidget>
#include <functional>
#include <optional>

#include "platform/canvas.h"

class QLabel;
class QPushButton;

using ColourChooser = std::function<std::optional<Colour>(Colour current, QWidget* parent)>;

class ColourSample : public QWidget {
    Q_OBJECT
public:
    ColourSample(Colour& value, const ColourChooser* chooser, QWidget* parent = nullptr);
    // Shows the variable's colour (after it was changed from outside).
    void Show();
    QPushButton* ChangeButton() const { return button_; }
    QLabel* Sample() const { return sample_; }

signals:
    void changed();

private:
    Colour& value_;
    const ColourChooser* chooser_;
    QLabel* sample_;
    QPushButton* button_;
};

// The system colour dialog.
std::optional<Colour> ChooseColourWithDialog(Colour current, QWidget* parent);
