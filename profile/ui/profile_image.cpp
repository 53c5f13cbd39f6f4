/*
 * Renders a CElevView off screen into a white QImage at 96 dpi, encodes it as PNG in memory and
 * passes the bytes to StoreFile. The view gets its size in the same tenth-millimetre units that
 * the window uses, then is measured, prepared and drawn in that order.
 */
#include "profile/ui/profile_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/qt/qt_canvas.h"
#include "profile/elev_view.h"

namespace {

constexpr int kDpi = 96;
constexpr double kDotsPerMetre = kDpi / 0.0254;

// Same conversion as the window: 960 px becomes 2540. The long long product keeps large widths
// from overflowing int.
int toLogical(int px) { return static_cast<int>(static_cast<long long>(px) * 254 / kDpi); }

}  // namespace

bool SaveProfilePng(CElevView& view, int widthPx, int heightPx, const std::string& path, Prompt& prompt) {
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    if (image.isNull()) return false;
    // 96 / 0.0254 is about 3779.5, which rounds to 3780 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(kDotsPerMetre + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kDotsPerMetre + 0.5));
    image.fill(Qt::white);
    view.SetClientSize(Size{toLogical(widthPx), toLogical(heightPx)});
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        view.MeasureForScreen(canvas);
        view.OnPrepareDC(canvas);
        view.SetDrawing(true);
        view.OnDraw(canvas);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If PNG encoding fails, the function returns false before the file is touched.
    if (!image.save(&buffer, "PNG")) return false;
    return StoreFile(path, prompt, [&bytes](CArchive& ar) { ar.WriteRaw(bytes.constData(), static_cast<size_t>(bytes.size())); });
}
