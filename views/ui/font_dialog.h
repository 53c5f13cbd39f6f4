#pragma once
// "Schriften...": the font of all text views.

#include <QFont>

class CFontDoc;
class QWidget;

// The font settings `doc` as a Qt font: face and point size.
QFont CurrentViewFont(const CFontDoc& doc);

// Stores the face and the whole point size of `font` in the font settings
// and updates every text view.
void ApplyViewFont(CFontDoc& doc, const QFont& font);

// Shows the font dialog with the face and size of `doc`. OK applies the
// choice (ApplyViewFont) and returns true; cancel changes nothing.
bool RunFontDialog(CFontDoc& doc, QWidget* parent);
