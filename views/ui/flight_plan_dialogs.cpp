/*
 * Builds the three flight plan dialogs with shared helpers: combo boxes from text arrays,
 * horizontal rows of widgets, and help texts looked up by a field's caption. Each dialog binds its
 * controls to member copies, and ShowFields fills the controls from them. The main dialog opens
 * the extra dialog on its own items, calls the preferences and automatic-fill callbacks it is
 * given, and hands its items back through Items(). RunFlightPlanDialog wires these callbacks to
 * the plan and its sources and stores the result after OK.
 */
#include "views/ui/flight_plan_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

namespace {

constexpr int kStrManualMode = 2694;  // "Die automatische Aktualisierung ... wird ausgeschaltet!"

// Adds one combo entry per text in array order, so entry i shows texts[i].
template <size_t N>
QComboBox* choiceList(QWidget* parent, const std::array<const char*, N>& texts) {
    auto* list = new QComboBox(parent);
    for (const char* text : texts) list->addItem(qs(text));
    return list;
}

// The row has no margins of its own, so it lines up with single widgets in the grid. The trailing
// stretch keeps its widgets packed to the left.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch();
    return box;
}

// The help a field of the flight plan dialogs answers with, by its caption.
const char* fieldHelp(const std::string& caption) {
    // Captions must match exactly, colon included, as the add lambdas pass them. The empty caption
    // serves the two unlabelled lines under the not-transmitted remarks.
    static const std::pair<const char*, const char*> kHelp[] = {
        {"Lfz.-Kennung:", "Feld 7: das Kennzeichen des Luftfahrzeugs, höchstens 7 Zeichen (D-EABC wird als DEABC übermittelt)."},
        {"Flugregeln:", "Feld 8: die Flugregeln; Flugregeln mit zwei Buchstaben werden in der Meldung als V übermittelt."},
        {"Art des Fluges:", "Feld 8: die Art des Fluges, für Privatflüge G (Allgemeine Luftfahrt)."},
        {"Anzahl:", "Feld 9: die Zahl der Luftfahrzeuge im Verband, 1 bis 99."},
        {"Muster d. Lfz.:", "Feld 9: das Muster nach ICAO, höchstens 4 Zeichen; ZZZZ, wenn es keines gibt (dann TYP/ in Feld 18)."},
        {"Wirbelschl. Kat.:", "Feld 9: die Wirbelschleppenkategorie, aus der Höchstabflugmasse bestimmt."},
        {"Ausrüstung:", "Feld 10: Funk- und Navigationsausrüstung, nach dem Schrägstrich die Transponderausrüstung."},
        {"Startflugplatz:", "Feld 13: die Kennung des Startflugplatzes, ZZZZ ohne Kennung (dann DEP/ in Feld 18)."},
        {"Zeit:", "Feld 13: die voraussichtliche Abblockzeit (EOBT) in UTC als HHMM."},
        {"Geschwindigkeit:", "Feld 15: die Reisegeschwindigkeit, N und vier Ziffern in Knoten oder K und vier Ziffern in km/h."},
        {"Reiseflughöhe:", "Feld 15: die Reiseflughöhe, VFR, A und drei Ziffern (Hunderte Fuß) oder F und drei Ziffern."},
        {"Route:", "Feld 15: die Strecke zwischen Start- und Zielflugplatz; in der Meldung steht DCT zwischen den Punkten."},
        {"Zielflugplatz:", "Feld 16: die Kennung des Zielflugplatzes, ZZZZ ohne Kennung (dann DEST/ in Feld 18)."},
        {"Vorauss. Gesamtflugdauer:", "Feld 16: die voraussichtliche Gesamtflugdauer als HHMM (135 für 1 Stunde 35 Minuten)."},
        {"Ausweichflugplätze:", "Feld 16: die Kennungen des ersten und zweiten Ausweichflugplatzes."},
        {"Andere Angaben:", "Feld 18: weitere Angaben mit ihren Kennungen (z. B. RMK/...), 0 in der Meldung, wenn leer."},
        {"Höchstflugdauer:", "Feld 19: die Höchstflugdauer als HHMM und die Zahl der Personen an Bord."},
        {"Notfunkfrequenz:", "Feld 19: die Notfunkausrüstung; nicht vorhandene wird im Formular gestrichen."},
        {"Rettungsausrüstung:", "Feld 19: die Rettungsausrüstung an Bord; nicht vorhandene wird gestrichen."},
        {"Schwimmwesten:", "Feld 19: die Ausstattung der Schwimmwesten; nicht vorhandene wird gestrichen."},
        {"Schlauchboote:", "Feld 19: Zahl, Tragfähigkeit, Abdeckung und Farbe der Schlauchboote."},
        {"Farbe und Markierung d. Lfz.:", "Feld 19: Farbe und Markierung des Luftfahrzeugs."},
        {"Bermerkungen:", "Feld 19: Bemerkungen; ohne Bemerkung wird N im Formular gestrichen."},
        {"Verantwortlicher Lfz.-Führer:", "Feld 19: der Name des verantwortlichen Luftfahrzeugführers."},
        {"Bemerkungen nicht zu übermitteln:", "Drei Zeilen für Bemerkungen, die nicht übermittelt werden."},
        {"", "Drei Zeilen für Bemerkungen, die nicht übermittelt werden."},
    };
    for (const auto& [key, text] : kHelp)
        if (caption == key) return text;
    // A caption missing from the table yields an empty string, so its field gets an empty help
    // text.
    return "";
}

}  // namespace

// ---- "Ergänzende Angaben" ---------------------------------------------------------------------

CFlightPlanExtraDialog::CFlightPlanExtraDialog(FlightPlanItems& items, CFlightPlanDoc& signature,
                                               const std::string& programDir, QWidget* parent)
    : CDimDialog(qs("Ergänzende Angaben"), parent),
      target_(items),
      signatureTarget_(signature),
      data_(items),
      signatureBitmap_(signature.m_bSignatureBitmap),
      signatureText_(signature.m_strSignature),
      signatureFile_(signature.m_strSignatureFile) {
    // Captions and fields go into a two-column grid, and the signature box and the buttons follow
    // below it.
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int line = 0;
    // Each call takes the next grid row and makes the caption the field's buddy, so its shortcut
    // focuses the field. It also attaches the help found for that caption.
    auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(qs(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        SetHelpText(field, qs(fieldHelp(caption)));
        ++line;
    };
    // Returns a new box bound to `value`, ready to be placed in a row.
    auto check = [this](const char* caption, int32_t& value) {
        auto* box = new QCheckBox(qs(caption), this);
        Check(box, value);
        return box;
    };

    auto* endurance = NewEdit(5);
    // Endurance is HHMM, as its help says, so the upper bound 9959 is 99 hours 59 minutes.
    Integer(endurance, data_.endurance).Range(0, 9959);
    auto* persons = NewEdit(4);
    Integer(persons, data_.persons).Range(0, 999);
    // Endurance and persons on board share the one row captioned for endurance.
    add("Höchstflugdauer:", row(this, {endurance, new QLabel(qs("Pers. an Bord"), this), persons}));
    add("Notfunkfrequenz:", row(this, {check("UHF", data_.radioUhf), check("VHF", data_.radioVhf),
                                       check("ELBA", data_.radioElba)}));
    add("Rettungsausrüstung:",
        row(this, {check("Polar", data_.survivalPolar), check("Desert", data_.survivalDesert),
                   check("Maritime", data_.survivalMaritime), check("Jungle", data_.survivalJungle)}));
    add("Schwimmwesten:", row(this, {check("Light", data_.jacketLight), check("Floures", data_.jacketFlouresc),
                                     check("UHF", data_.jacketUhf), check("VHF", data_.jacketVhf)}));
    auto* dinghies = NewEdit(3);
    // The count, capacity, cover and colour of the dinghies sit in one row. The colour edit is 12
    // characters wide but takes 40.
    Integer(dinghies, data_.dinghies).Range(0, 99);
    auto* capacity = NewEdit(4);
    Integer(capacity, data_.dinghyCapacity).Range(0, 999);
    auto* dinghyColour = NewEdit(12);
    Text(dinghyColour, data_.dinghyColour).MaxChars(40);
    add("Schlauchboote:", row(this, {new QLabel(qs("Anzahl:"), this), dinghies, new QLabel(qs("Tragfähigkeit:"), this),
                                     capacity, check("Cover", data_.dinghyCover), new QLabel(qs("Farbe:"), this),
                                     dinghyColour}));
    // Unlike the NewEdit fields, these edits are created directly with a minimum width of 360
    // pixels.
    auto wide = [this](std::string& value, int chars) {
        auto* edit = new QLineEdit(this);
        edit->setMinimumWidth(360);
        Text(edit, value).MaxChars(chars);
        return edit;
    };
    add("Farbe und Markierung d. Lfz.:", wide(data_.markings, 127));
    add("Bermerkungen:", wide(data_.remarks, 127));
    add("Verantwortlicher Lfz.-Führer:", wide(data_.pilot, 60));
    // These are the three not-transmitted remark lines. Only the first has a caption; the other
    // two use the empty caption, which the help table also answers.
    add("Bemerkungen nicht zu übermitteln:", wide(data_.notTransmitted[0], 80));
    add("", wide(data_.notTransmitted[1], 80));
    add("", wide(data_.notTransmitted[2], 80));

    auto* signatureBox = new QGroupBox(qs("Unterschrift:"), this);
    auto* signatureGrid = new QGridLayout(signatureBox);
    auto* asText = new QRadioButton(qs("Als Text:"), signatureBox);
    auto* asBitmap = new QRadioButton(qs("Eingescannt als BMP:"), signatureBox);
    auto* textEdit = new QLineEdit(signatureBox);
    // The text signature and the file name are bound to members copied from the document, not to
    // data_.
    Text(textEdit, signatureText_).MaxChars(60);
    fileEdit_ = new QLineEdit(signatureBox);
    Text(fileEdit_, signatureFile_).MaxChars(255);
    auto* choose = new QPushButton(qs("Datei..."), signatureBox);
    signatureGrid->addWidget(asText, 0, 0);
    signatureGrid->addWidget(textEdit, 0, 1, 1, 2);
    signatureGrid->addWidget(asBitmap, 1, 0);
    signatureGrid->addWidget(fileEdit_, 1, 1);
    signatureGrid->addWidget(choose, 1, 2);
    // The radio value 0 means the text signature and 1 the scanned bitmap, as in
    // m_bSignatureBitmap.
    Radio(signatureBitmap_, {{asText, 0}, {asBitmap, 1}});
    connect(choose, &QPushButton::clicked, this, [this, programDir, asBitmap] {
        const auto path = DialogPrompt().ChooseOpenFile("Unterschrift", programDir,
                                                        FileFilter{"Unterschrift (*.bmp)", "*.bmp"});
        // A cancelled file choice leaves both the edit and the radio buttons unchanged.
        if (!path) return;
        // A file in the program directory is kept by its name alone.
        std::string chosen = *path;
        const std::string dir = withTrailingSeparator(programDir);
        // rfind at position 0 only tests whether chosen starts with dir. For example, if dir is
        // "/opt/fp/" and chosen is "/opt/fp/sig.bmp", the result is "sig.bmp"; a file elsewhere
        // keeps its full path. An empty dir strips nothing.
        if (!dir.empty() && chosen.rfind(dir, 0) == 0) chosen = chosen.substr(dir.size());
        // signatureFile_ is not written here; it gets the text only through the Text binding of
        // fileEdit_.
        fileEdit_->setText(QString::fromStdString(chosen));
        // Choosing a file also selects the bitmap signature.
        asBitmap->setChecked(true);
    });
    SetHelpText(signatureBox, qs("Die Unterschrift im Formular: als Text oder als eingescanntes Bild (BMP-Datei)."));
    layout->addWidget(signatureBox);
    layout->addWidget(MakeOkCancelButtons());
    SetHelp(OkButton(), "dialog.ok");
    SetHelp(CancelButton(), "dialog.cancel");
    ShowFields();
}

void CFlightPlanExtraDialog::Apply() {
    // target_ is the caller's item set, so from the main dialog this replaces its data_. Those
    // items reach the plan only if the main dialog is confirmed too.
    target_ = data_;
    // The signature, in contrast, goes straight into the document, which is marked modified
    // whatever the main dialog does afterwards.
    signatureTarget_.m_bSignatureBitmap = signatureBitmap_;
    signatureTarget_.m_strSignature = signatureText_;
    signatureTarget_.m_strSignatureFile = signatureFile_;
    signatureTarget_.SetModifiedFlag();
}

// ---- "Flugplan - Voreinstellungen" -----------------------------------------------------------

CFlightPlanPrefsDialog::CFlightPlanPrefsDialog(CFlightPlanDoc& plan, QWidget* parent)
    : CDimDialog(qs("Flugplan - Voreinstellungen"), parent), manual_(plan.m_bManual), grey_(plan.m_bGreyBackground) {
    // This dialog only edits its two copies and has no Apply; its caller reads Manual() and Grey()
    // after OK.
    auto* layout = new QVBoxLayout(this);
    auto* mode = new QGroupBox(qs("Datenerfassung:"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    auto* automatic = new QRadioButton(qs("Automatisch"), mode);
    auto* manual = new QRadioButton(qs("Manuell"), mode);
    modeLayout->addWidget(automatic);
    modeLayout->addWidget(manual);
    auto* background = new QGroupBox(qs("Hintergrundfarbe beim Drucken:"), this);
    auto* backgroundLayout = new QVBoxLayout(background);
    auto* grey = new QRadioButton(qs("Grau"), background);
    auto* white = new QRadioButton(qs("Weiß"), background);
    backgroundLayout->addWidget(grey);
    backgroundLayout->addWidget(white);
    // Automatic is 0 and manual is 1, as in m_bManual.
    Radio(manual_, {{automatic, 0}, {manual, 1}});
    // Grey maps to 1 and white to 0, the reverse of the button order.
    Radio(grey_, {{grey, 1}, {white, 0}});
    SetHelpText(mode, qs("Automatisch füllt das Formular bei jeder Anzeige aus Flugstrecke, Flugzeug und Beladung; "
                         "Manuell behält Ihre Angaben."));
    SetHelpText(background, qs("Die Farbe der Felder des gedruckten Formulars."));
    layout->addWidget(mode);
    layout->addWidget(background);
    layout->addWidget(MakeOkCancelButtons());
    SetHelp(OkButton(), "dialog.ok");
    SetHelp(CancelButton(), "dialog.cancel");
    ShowFields();
}

// ---- "Flugplan" ----------------------------------------------------------------------------------

CFlightPlanDialog::CFlightPlanDialog(const FlightPlanItems& items, CFlightPlanDoc& plan,
                                     std::function<FlightPlanItems(const FlightPlanItems&)> automatic,
                                     std::function<void()> preferences,
                                     const std::string& programDir, QWidget* parent)
    : CDimDialog(qs("Flugplan"), parent), data_(items), plan_(plan) {
    // Items 7 to 18 each get one grid row per caption, and the buttons add the extra, preferences
    // and refresh actions.
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int line = 0;
    // This is the same row builder as in the extra dialog; field help comes from the caption.
    auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(qs(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        SetHelpText(field, qs(fieldHelp(caption)));
        ++line;
    };
    // chars limits the text and width sizes the edit; for example, the identifier takes 7
    // characters in an edit 8 wide.
    auto edit = [this](std::string& value, int chars, int width) {
        auto* e = NewEdit(width);
        Text(e, value).MaxChars(chars);
        return e;
    };

    add("Lfz.-Kennung:", edit(data_.ident, 7, 8));
    auto* rules = choiceList(this, kFlightRulesTexts);
    Choice(rules, data_.flightRules);
    add("Flugregeln:", rules);
    auto* type = choiceList(this, kFlightTypeTexts);
    Choice(type, data_.flightType);
    add("Art des Fluges:", type);
    auto* number = NewEdit(3);
    // The count cannot be 0: it runs from 1 to 99, as in field 9.
    Integer(number, data_.number).Range(1, 99);
    add("Anzahl:", number);
    add("Muster d. Lfz.:", edit(data_.aircraftType, 4, 5));
    auto* wake = choiceList(this, kWakeTexts);
    Choice(wake, data_.wake);
    add("Wirbelschl. Kat.:", wake);
    auto* transponder = choiceList(this, kTransponderTexts);
    Choice(transponder, data_.transponder);
    // Equipment and transponder share one row, split by a slash label as in the message.
    add("Ausrüstung:", row(this, {edit(data_.equipment, 20, 10), new QLabel(qs("/"), this), transponder}));
    add("Startflugplatz:", edit(data_.departure, 4, 5));
    auto* time = NewEdit(5);
    // EOBT is HHMM, so the bound 2359 is 23:59 UTC.
    Integer(time, data_.time).Range(0, 2359);
    add("Zeit:", time);
    // The route's own entries are cut to what its file keeps.
    add("Geschwindigkeit:", edit(data_.speed, 5, 6));
    add("Reiseflughöhe:", edit(data_.level, 5, 6));
    auto* route = edit(data_.route, 255, 8);
    route->setMinimumWidth(420);
    add("Route:", route);
    add("Zielflugplatz:", edit(data_.destination, 4, 5));
    auto* eet = NewEdit(5);
    // Total EET is HHMM with the same upper bound as endurance; for example, 135 is 1 hour 35
    // minutes.
    Integer(eet, data_.totalEet).Range(0, 9959);
    add("Vorauss. Gesamtflugdauer:", eet);
    add("Ausweichflugplätze:", row(this, {edit(data_.alternates[0], 4, 5), edit(data_.alternates[1], 4, 5)}));
    auto* other = edit(data_.other, 255, 8);
    other->setMinimumWidth(420);
    add("Andere Angaben:", other);

    auto* buttons = MakeOkCancelButtons();
    auto* extra = buttons->addButton(qs("&Ergänzende Angaben..."), QDialogButtonBox::ActionRole);
    auto* prefs = buttons->addButton(qs("Voreinstellungen..."), QDialogButtonBox::ActionRole);
    auto* refresh = buttons->addButton(qs("Aktualisieren"), QDialogButtonBox::ActionRole);
    // ReadFields first moves the current entries into data_, and if that fails the extra dialog
    // does not open. The extra dialog writes into data_ directly, so ShowFields redisplays
    // whatever it applied.
    connect(extra, &QPushButton::clicked, this, [this, programDir] {
        if (!ReadFields()) return;
        CFlightPlanExtraDialog dialog(data_, plan_, programDir, this);
        dialog.exec();
        ShowFields();
    });
    // preferences is optional; with none given, the button does nothing.
    connect(prefs, &QPushButton::clicked, this, [preferences] {
        if (preferences) preferences();
    });
    // Refresh fills from the current entries, not from the dialog's start values. It replaces
    // data_ entirely with the result before showing it.
    connect(refresh, &QPushButton::clicked, this, [this, automatic] {
        if (!automatic || !ReadFields()) return;
        data_ = automatic(data_);
        ShowFields();
    });
    SetHelpText(extra, qs("Öffnet die ergänzenden Angaben (Feld 19) und die Unterschrift."));
    SetHelpText(prefs, qs("Wählt automatische oder manuelle Datenerfassung und die Farbe der Felder beim Drucken."));
    SetHelpText(refresh, qs("Füllt die Felder neu aus Flugstrecke, Flugzeug, Beladung und Flugdurchführungsplan."));
    SetHelp(OkButton(), "dialog.ok");
    SetHelp(CancelButton(), "dialog.cancel");
    layout->addWidget(buttons);
    ShowFields();
}

// Builds the shown items and runs the dialog with callbacks bound to `plan` and `sources`. The
// edited items are stored only after OK.
bool RunFlightPlanDialog(CFlightPlanDoc& plan, const FlightPlanSources& sources, const std::string& programDir,
                         Prompt& prompt, QWidget* parent) {
    const FlightPlanItems shown = ShownItems(plan, sources);
    // sources is copied into the lambda while prompt is referenced. A non-empty warning from
    // AutomaticItems is shown, but the items are still returned.
    auto automatic = [&prompt, sources](const FlightPlanItems& current) {
        std::string arm;
        FlightPlanItems items = AutomaticItems(current, sources, &arm);
        if (!arm.empty()) prompt.Message(arm, MessageKind::Warning);
        return items;
    };
    auto preferences = [&plan, sources, parent] {
        CFlightPlanPrefsDialog dialog(plan, parent);
        if (dialog.exec() != QDialog::Accepted) return;
        // The grey setting marks the plan modified only when it actually changes.
        if (plan.m_bGreyBackground != dialog.Grey()) {
            plan.m_bGreyBackground = dialog.Grey();
            plan.SetModifiedFlag();
        }
        // Leaving manual mode goes through SetFlightPlanAutomatic with the route, while entering
        // it just sets the flag. An unchanged mode does neither.
        if (!dialog.Manual() && plan.m_bManual)
            SetFlightPlanAutomatic(plan, sources.route);
        else if (dialog.Manual() && !plan.m_bManual) {
            plan.m_bManual = 1;
            plan.SetModifiedFlag();
        }
        // Views are updated after every confirmed preferences dialog, even when nothing changed.
        plan.UpdateAllViews();
    };
    CFlightPlanDialog dialog(shown, plan, automatic, preferences, programDir, parent);
    dialog.SetPrompt(prompt);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The message is shown only after the items have been stored.
    if (StoreEditedItems(plan, sources, dialog.Items())) prompt.Message(LoadStr(kStrManualMode));
    return true;
}
