// The arguments shared by the commands that draw a route into an image or a
// printout (map, profile) and the image size of the relief.

#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "platform/numtext.h"

namespace {

// The largest allowed width and also the largest allowed height, in pixels.
constexpr int kMaxSide = 10000;

}  // namespace

// Splits at the first "x" or "X", and both sides must parse as integers from minSide to kMaxSide.
// With minSide 100, "1000x600" gives 1000 and 600, while "1000", "50x600" or "1000x20000" fail. On
// failure width and height keep their old values.
bool ParseImageSize(const std::string& text, int minSide, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = parseInteger(text.substr(0, x));
    const auto h = parseInteger(text.substr(x + 1));
    if (!w || !h || *w < minSide || *w > kMaxSide || *h < minSide || *h > kMaxSide) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// Always returns false, so a caller can return its result directly.
bool ReportBadImageSize(const std::string& text, int minSide) {
    std::fprintf(stderr, "Ungültige Größe »%s«: erwartet BREITExHÖHE in Bildpunkten, je %d bis %d.\n", text.c_str(),
                 minSide, kMaxSide);
    return false;
}

// Options may come in any order, and an option counts only when a value follows it. A second
// positional argument, an unknown option or an option at the very end gives Usage. The result also
// needs a route and at least one of PNG and PDF. Width and height change only with a valid --size,
// so the caller's defaults survive.
DrawingArgsResult ParseRouteDrawingArgs(const Args& args, int minSide, RouteDrawingArgs& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--png" && hasValue) {
            out.pngPath = ArgPath(args[++i]);
        } else if (a == "--pdf" && hasValue) {
            out.pdfPath = ArgPath(args[++i]);
        } else if (a == "--plane" && hasValue) {
            out.planeName = args[++i];
        } else if (a == "--size" && hasValue) {
            if (!ParseImageSize(args[++i], minSide, out.width, out.height)) {
                ReportBadImageSize(args[i], minSide);
                return DrawingArgsResult::BadSize;
            }
        } else if (a.rfind("--", 0) == 0 || !out.routePath.empty()) {
            return DrawingArgsResult::Usage;
        } else {
            out.routePath = ArgPath(a);
        }
    }
    if (out.routePath.empty() || (out.pngPath.empty() && out.pdfPath.empty())) return DrawingArgsResult::Usage;
    return DrawingArgsResult::Ok;
}
