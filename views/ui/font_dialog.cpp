/*
 * Converts between the font document and a QFont and runs the font dialog. A chosen font is stored
 * as a face and a whole-point size, and then every view is refreshed.
 */
#include "views/ui/font_dialog.h"

#include <QFontDialog>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/numtext.h"
#include "views/font_doc.h"
#include "views/ui/text_view_widget.h"

namespace {
// A size the dialog cannot offer is never stored.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 1000;
}  // namespace

QFont CurrentViewFont(const CFontDoc& doc) {
    QFont font(QString::fromStdString(doc.GetFace()));
    // A stored size outside 1 to 1000 is clamped before use.
    font.setPointSize(std::clamp<int>(doc.GetSize(), kMinPoints, kMaxPoints));
    return font;
}

void ApplyViewFont(CFontDoc& doc, const QFont& font) {
    // Whole points: a size of 10.5 points is kept as 10.
    int points = font.pointSizeF() > 0 ? static_cast<int>(font.pointSizeF()) : font.pointSize();
    // Pixel-sized fonts report no point size, so they are converted at 96 pixels per inch; for
    // example, 16 px gives 12 points.
    if (points <= 0 && font.pixelSize() > 0) points = static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
    doc.SetFace(font.family().toStdString());
    doc.SetSize(clampTo<int16_t>(std::clamp(points, kMinPoints, kMaxPoints)));
    doc.UpdateAllViews();
    TextViewWidget::UpdateAllTextViews();
}

bool RunFontDialog(CFontDoc& doc, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, CurrentViewFont(doc), parent, "Schriften");
    if (!ok) return false;
    ApplyViewFont(doc, chosen);
    return true;
}
