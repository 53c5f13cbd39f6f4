// navora-cli ctb and bmp-info: colour tables and bitmap images for scripts.

#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "core/units.h"
#include "maps/color_table_doc.h"
#include "maps/image.h"
#include "shell/app_globals.h"

namespace {

void printColour(Colour c) { std::printf("%d %d %d", RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

// ctb FILE.ctb [--expand]: the header line "unit CODE size N points M", then
// one control point a line (NUMBER RED GREEN BLUE); with --expand the full
// table instead, one entry a line (INDEX RED GREEN BLUE).
int CmdCtb(const Args& args) {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--expand")) {
        std::fprintf(stderr, "Aufruf: navora-cli ctb DATEI.ctb [--expand]\n");
        return 1;
    }
    CElevColorDoc table;
    table.SetPrompt(thePrompt());
    table.RemoveAll();
    if (!table.OnOpenDocument(ArgPath(args[0]))) {
        std::fprintf(stderr, "Farbtabelle »%s« kann nicht gelesen werden.\n", args[0].c_str());
        return 1;
    }
    if (args.size() == 2) {
        int count = 0;
        const std::vector<Colour> entries = table.Expand(count);
        for (int i = 0; i < count; ++i) {
            std::printf("%d ", i);
            printColour(entries[static_cast<size_t>(i)]);
            std::printf("\n");
        }
        return 0;
    }
    const char* unit = UnitCodeName(table.GetUnit());
    std::printf("unit %s size %d points %d\n", *unit ? unit : std::to_string(table.GetUnit()).c_str(),
                table.m_nFinalCnt, table.GetCount());
    for (const ColorControlPoint& p : table.Points()) {
        std::printf("%d ", p.number);
        printColour(p.colour);
        std::printf("\n");
    }
    return 0;
}

// bmp-info FILE.bmp: width, height, bits per pixel and palette size, one a line.
int CmdBmpInfo(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "Aufruf: navora-cli bmp-info DATEI.bmp\n");
        return 1;
    }
    CBmpImage image;
    image.SetPrompt(thePrompt());
    if (!image.ReadFile(ArgPath(args[0]))) return 1;
    std::printf("width %d\nheight %d\nbits %d\npalette %d\n", image.Width(), image.Height(), image.BitsPerPixel(),
                image.PaletteSize());
    return 0;
}
