#pragma once
// The documents a text view reads, handed to it by whoever shows it: the
// user's settings (font, units, presets, appendix) and, for the route views,
// the route, the aircraft database, the weather and the load. A missing
// entry reads as its defaults: the standard font and units, default presets
// and appendix, no route, no aircraft, calm weather, the default load.

#include <string>

class CAppendixDoc;
class CCalcDoc;
class CDimDoc;
class CFontDoc;
class CLoadDoc;
class CMetDoc;
class CPlaneDoc;
class CWayDoc;
class Prompt;

struct ViewDocuments {
    Prompt* prompt = nullptr;  // where the view's warnings are shown (none: nowhere)
    const CFontDoc* font = nullptr;
    const CDimDoc* units = nullptr;
    const CCalcDoc* presets = nullptr;
    const CAppendixDoc* appendix = nullptr;
    CWayDoc* route = nullptr;
    const CPlaneDoc* planes = nullptr;
    const CMetDoc* weather = nullptr;
    const CLoadDoc* load = nullptr;
};
