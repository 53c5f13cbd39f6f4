/*
 * Binds dialog controls to program variables and runs the confirm cycle of a dialog. Each binding
 * shows its variable in a control, reads the control into a pending value, and can commit that
 * value and roll it back again. CDimDialog keeps the bindings in the order they were added.
 * ShowFields shows unit selectors before all other bindings, so fields are written in the unit
 * already selected. On confirm, ReadFields reads every binding, commits all of them, then calls
 * Validate(), and rolls all back when Validate() refuses. Warnings go through a prompt shared with
 * a parent dialog, and F1 shows the What's This text of the focused control or of its nearest
 * parent.
 */
#include "core/ui/dim_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWhatsThis>
#include <cfloat>
#include <cmath>

#include "core/position_text.h"
#include "core/ui/context_help.h"
#include "platform/numtext.h"
#include "platform/prompt.h"
#include "platform/qt/qt_prompt.h"
#include "platform/rounding.h"

namespace {

// Dynamic properties a unit selector carries.
const char* const kTypeProperty = "navoraParamType";
// Holds the unit last passed to SelectUnit, so SelectedUnit can still return it when the selector
// has no current item.
const char* const kShownUnitProperty = "navoraShownUnit";

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

// ---- NumberRef ---------------------------------------------------------------------

double NumberRef::Get() const {
    // Reads through the untyped pointer as the type named by kind_; a kind outside the four gives
    // 0.
    switch (kind_) {
        case Int16:
            return *static_cast<int16_t*>(p_);
        case Int32:
            return *static_cast<int32_t*>(p_);
        case Float:
            return *static_cast<float*>(p_);
        case Double:
            return *static_cast<double*>(p_);
    }
    return 0;
}

// Integer kinds are truncated and then clamped to the type's range, so 40000.7 stored into an
// Int16 becomes 32767; a Float is clamped to the largest finite float instead of overflowing to
// infinity.
void NumberRef::Set(double v) const {
    switch (kind_) {
        case Int16:
            *static_cast<int16_t*>(p_) = clampTo<int16_t>(truncateToLong(v));
            break;
        case Int32:
            *static_cast<int32_t*>(p_) = clampTo<int32_t>(truncateToLong(v));
            break;
        case Float:
            *static_cast<float*>(p_) = static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, v)));
            break;
        case Double:
            *static_cast<double*>(p_) = v;
            break;
    }
}

// Lowest and Highest give the range the stored type can hold; the integer and number bindings use
// them as limits when no Range was set.
double NumberRef::Lowest() const {
    switch (kind_) {
        case Int16:
            return INT16_MIN;
        case Int32:
            return INT32_MIN;
        case Float:
            return -FLT_MAX;
        case Double:
            return -DBL_MAX;
    }
    return 0;
}

double NumberRef::Highest() const {
    switch (kind_) {
        case Int16:
            return INT16_MAX;
        case Int32:
            return INT32_MAX;
        case Float:
            return FLT_MAX;
        case Double:
            return DBL_MAX;
    }
    return 0;
}

// ---- dimensioned fields ---------------------------------------------------------------

DimFieldBinding& DimFieldBinding::Unit(QComboBox* selector) {
    unitSelector_ = selector;
    return *this;
}
// Setting a fixed unit clears any selector, so the later of the two Unit calls decides.
DimFieldBinding& DimFieldBinding::Unit(int unit) {
    unitSelector_ = nullptr;
    fixedUnit_ = unit;
    return *this;
}
DimFieldBinding& DimFieldBinding::MassUnit(QComboBox* selector) {
    massSelector_ = selector;
    return *this;
}
DimFieldBinding& DimFieldBinding::MassUnit(int unit) {
    massSelector_ = nullptr;
    fixedMassUnit_ = unit;
    return *this;
}
DimFieldBinding& DimFieldBinding::Required(bool required) {
    required_ = required;
    return *this;
}
DimFieldBinding& DimFieldBinding::Range(double min, double max) {
    range_ = std::make_pair(min, max);
    return *this;
}

// The selector is asked at call time, so Read and Show use the unit the user has just chosen.
int DimFieldBinding::CurrentUnit() const {
    return unitSelector_ ? CDimDialog::SelectedUnit(unitSelector_) : fixedUnit_;
}
int DimFieldBinding::CurrentMassUnit() const {
    return massSelector_ ? CDimDialog::SelectedUnit(massSelector_) : fixedMassUnit_;
}

void DimFieldBinding::Show() {
    edit_->setText(qs(WriteField(kind_, value_.Get(), CurrentUnit())));
}

std::optional<std::string> DimFieldBinding::Read() {
    const int unit = CurrentUnit();
    // A field still showing the variable's text was not changed: it keeps the
    // variable's value exactly (a float mass of 1042.4 kg shows "1042" and
    // must not become 1042 when the dialog is confirmed).
    const double stored = value_.Get();
    const std::string text = textOf(edit_);
    const auto v = std::isfinite(stored) && text == WriteField(kind_, stored, unit)
                       ? std::optional<double>(stored)
                       : ReadField(kind_, text, unit);
    // Text that ReadField cannot read gives the message for a missing value in the current unit.
    if (!v) return MissingValueMessage(kind_, unit);
    // With a Range the value is checked against the limits, with the mass unit passed along;
    // without one, only its presence is checked when the field is required.
    const FieldCheck check =
        range_ ? CheckField(kind_, *v, required_, range_->first, range_->second, unit, CurrentMassUnit())
               : CheckFieldPresent(kind_, *v, required_, unit);
    if (!check) return check.message;
    // The variable stays untouched until Commit, so a later field that fails leaves every variable
    // as it was.
    pending_ = *v;
    return std::nullopt;
}

// old_ is taken at commit time, so Rollback restores the value from before this confirm.
void DimFieldBinding::Commit() {
    old_ = value_.Get();
    value_.Set(pending_);
}
void DimFieldBinding::Rollback() {
    value_.Set(old_);
}
QWidget* DimFieldBinding::FocusWidget() const {
    return edit_;
}

// ---- plain whole numbers -------------------------------------------------------------------

IntegerBinding& IntegerBinding::Range(long long min, long long max) {
    range_ = std::make_pair(min, max);
    return *this;
}

void IntegerBinding::Show() {
    // The stored value is shown truncated to a whole number; for a Double holding 2.9 the field
    // shows "2".
    edit_->setText(qs(strFormat("%lld", truncateToLong(value_.Get()))));
}

std::optional<std::string> IntegerBinding::Read() {
    // Without a Range the limits come from the stored type, so an Int16 field accepts
    // -32768..32767.
    const long long lo = range_ ? range_->first : static_cast<long long>(value_.Lowest());
    const long long hi = range_ ? range_->second : static_cast<long long>(value_.Highest());
    const auto v = ReadIntegerField(textOf(edit_), lo, hi);
    if (!v) return v.message;
    pending_ = static_cast<double>(*v.value);
    return std::nullopt;
}

void IntegerBinding::Commit() {
    old_ = value_.Get();
    value_.Set(pending_);
}
void IntegerBinding::Rollback() {
    value_.Set(old_);
}
QWidget* IntegerBinding::FocusWidget() const {
    return edit_;
}

// ---- plain decimal numbers ------------------------------------------------------------------

NumberBinding& NumberBinding::Range(double min, double max) {
    range_ = std::make_pair(min, max);
    return *this;
}

void NumberBinding::Show() {
    const double v = value_.Get();
    // A non-finite value shows as an empty field rather than as "inf" or "nan".
    if (!std::isfinite(v)) {
        edit_->clear();
        return;
    }
    // A negative decimals_ means "%g" (shortest form); otherwise fixed with that many decimals.
    edit_->setText(qs(decimals_ < 0 ? strFormat("%g", v) : formatFixed(v, decimals_)));
}

std::optional<std::string> NumberBinding::Read() {
    const double lo = range_ ? range_->first : value_.Lowest();
    const double hi = range_ ? range_->second : value_.Highest();
    const auto v = ReadNumberField(textOf(edit_), lo, hi);
    if (!v) return v.message;
    pending_ = *v.value;
    return std::nullopt;
}

void NumberBinding::Commit() {
    old_ = value_.Get();
    value_.Set(pending_);
}
void NumberBinding::Rollback() {
    value_.Set(old_);
}
QWidget* NumberBinding::FocusWidget() const {
    return edit_;
}

// ---- texts -------------------------------------------------------------------------------------

TextBinding& TextBinding::MaxChars(int n) {
    maxChars_ = n;
    if (n >= 0) edit_->setMaxLength(n);
    return *this;
}

void TextBinding::Show() {
    edit_->setText(qs(value_));
}

std::optional<std::string> TextBinding::Read() {
    const QString text = edit_->text();
    // Length is counted in code points (toUcs4), so a character outside the basic plane counts
    // once, even though it takes two QString units.
    if (maxChars_ >= 0 && text.toUcs4().size() > maxChars_) return TextLengthMessage(maxChars_);
    pending_ = text.toStdString();
    return std::nullopt;
}

void TextBinding::Commit() {
    old_ = value_;
    value_ = pending_;
}
void TextBinding::Rollback() {
    value_ = old_;
}
QWidget* TextBinding::FocusWidget() const {
    return edit_;
}

// ---- positions -------------------------------------------------------------------------------

PositionBinding::PositionBinding(QLineEdit* edit, Kind kind, double& value, int positionFormat)
    : edit_(edit), kind_(kind), value_(value), positionFormat_(positionFormat) {
    // Variation shares the ±180 default with longitude; Range replaces both limits.
    const double limit = kind == Kind::Latitude ? 90.0 : 180.0;
    min_ = -limit;
    max_ = limit;
}

PositionBinding& PositionBinding::Required(bool required) {
    required_ = required;
    return *this;
}
PositionBinding& PositionBinding::Range(double min, double max) {
    min_ = min;
    max_ = max;
    return *this;
}

void PositionBinding::Show() {
    switch (kind_) {
        case Kind::Latitude:
            edit_->setText(qs(WriteLatitudeText(value_, positionFormat_)));
            break;
        case Kind::Longitude:
            edit_->setText(qs(WriteLongitudeText(value_, positionFormat_)));
            break;
        case Kind::Variation:
            edit_->setText(qs(WriteVariationText(value_)));
            break;
    }
}

// Every failure gives the same range message: unreadable text, an empty field that is required, or
// a value outside min_..max_. For example, "95 N" in a latitude field reads as 95, which is above
// 90.
std::optional<std::string> PositionBinding::Read() {
    const auto v = ReadPositionText(textOf(edit_));
    if (!v) return NumberRangeMessage(min_, max_);
    // An empty field reads as NOVALUE_POSITION. Unless the field is required, that value is
    // committed as it stands and skips the range check, since 1000 would otherwise fail it.
    if (*v == NOVALUE_POSITION) {
        if (required_) return NumberRangeMessage(min_, max_);
    } else if (*v < min_ || *v > max_) {
        return NumberRangeMessage(min_, max_);
    }
    pending_ = *v;
    return std::nullopt;
}

void PositionBinding::Commit() {
    old_ = value_;
    value_ = pending_;
}
void PositionBinding::Rollback() {
    value_ = old_;
}
QWidget* PositionBinding::FocusWidget() const {
    return edit_;
}

// ---- selectors, check boxes, radio buttons, lists ----------------------------------------------

namespace {

// Reports ShowsFirst, so ShowFields selects the unit before the fields that format their values in
// it.
class UnitSelectorBinding : public DialogBinding {
public:
    UnitSelectorBinding(QComboBox* selector, int16_t& unit) : selector_(selector), unit_(unit) {}
    void Show() override { CDimDialog::SelectUnit(selector_, unit_); }
    std::optional<std::string> Read() override {
        // With no item selected, the variable keeps its current unit.
        pending_ =
            selector_->currentIndex() < 0 ? unit_ : static_cast<int16_t>(CDimDialog::SelectedUnit(selector_));
        return std::nullopt;
    }
    void Commit() override {
        old_ = unit_;
        unit_ = pending_;
    }
    void Rollback() override { unit_ = old_; }
    QWidget* FocusWidget() const override { return selector_; }
    bool ShowsFirst() const override { return true; }

private:
    QComboBox* selector_;
    int16_t& unit_;
    int16_t pending_ = 0, old_ = 0;
};

// The getter and setter let one class serve both bool and int32 variables (see the two Check
// overloads).
class CheckBinding : public DialogBinding {
public:
    CheckBinding(QAbstractButton* box, std::function<bool()> get, std::function<void(bool)> set)
        : box_(box), get_(std::move(get)), set_(std::move(set)) {}
    void Show() override { box_->setChecked(get_()); }
    std::optional<std::string> Read() override {
        pending_ = box_->isChecked();
        return std::nullopt;
    }
    void Commit() override {
        old_ = get_();
        set_(pending_);
    }
    void Rollback() override { set_(old_); }
    QWidget* FocusWidget() const override { return box_; }

private:
    QAbstractButton* box_;
    std::function<bool()> get_;
    std::function<void(bool)> set_;
    bool pending_ = false, old_ = false;
};

class RadioBinding : public DialogBinding {
public:
    RadioBinding(NumberRef value, std::vector<std::pair<QAbstractButton*, int>> buttons)
        : value_(value), buttons_(std::move(buttons)) {}
    // Checks the first button whose value equals the variable; when none matches, the first button
    // is checked.
    void Show() override {
        if (buttons_.empty()) return;
        QAbstractButton* shown = buttons_.front().first;
        for (const auto& [button, v] : buttons_) {
            if (v == value_.Get()) {
                shown = button;
                break;
            }
        }
        shown->setChecked(true);
    }
    // When several buttons are checked, the last one in the list wins; when none is, the
    // variable's value is kept.
    std::optional<std::string> Read() override {
        pending_ = value_.Get();
        for (const auto& [button, v] : buttons_) {
            if (button->isChecked()) pending_ = v;
        }
        return std::nullopt;
    }
    void Commit() override {
        old_ = value_.Get();
        value_.Set(pending_);
    }
    void Rollback() override { value_.Set(old_); }
    QWidget* FocusWidget() const override { return buttons_.empty() ? nullptr : buttons_.front().first; }

private:
    NumberRef value_;
    std::vector<std::pair<QAbstractButton*, int>> buttons_;
    double pending_ = 0, old_ = 0;
};

class ChoiceBinding : public DialogBinding {
public:
    ChoiceBinding(QComboBox* list, NumberRef index) : list_(list), index_(index) {}
    void Show() override {
        const double i = index_.Get();
        // An index outside the list, for example -1 or count(), shows the first item.
        list_->setCurrentIndex(i >= 0 && i < list_->count() ? static_cast<int>(i) : 0);
    }
    std::optional<std::string> Read() override {
        // With no current item, the stored index is kept.
        pending_ = list_->currentIndex() < 0 ? index_.Get() : list_->currentIndex();
        return std::nullopt;
    }
    void Commit() override {
        old_ = index_.Get();
        index_.Set(pending_);
    }
    void Rollback() override { index_.Set(old_); }
    QWidget* FocusWidget() const override { return list_; }

private:
    QComboBox* list_;
    NumberRef index_;
    double pending_ = 0, old_ = 0;
};

}  // namespace

// ---- the dialog ------------------------------------------------------------------------------

CDimDialog::CDimDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    // Adds the title-bar help button that enters What's This mode for the help texts set by
    // SetHelp.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

CDimDialog::~CDimDialog() = default;

// The dialog closes only after every field was read and committed and Validate() accepted; Apply
// runs on the committed variables.
void CDimDialog::accept() {
    if (!ReadFields()) return;
    Apply();
    QDialog::accept();
}

// Two passes: unit selectors first, so the field bindings, which read the selector through
// CurrentUnit, format in the right unit.
void CDimDialog::ShowFields() {
    for (const auto& b : bindings_) {
        if (b->ShowsFirst()) b->Show();
    }
    for (const auto& b : bindings_) {
        if (!b->ShowsFirst()) b->Show();
    }
}

// All Reads come before any Commit, so a rejected field changes no variable. Rollback runs in
// reverse order, so when two bindings write the same variable, the value saved by the earlier
// binding is restored last.
bool CDimDialog::ReadFields() {
    for (const auto& b : bindings_) {
        if (auto message = b->Read()) return Fail(b->FocusWidget(), *message);
    }
    for (const auto& b : bindings_) b->Commit();
    if (Validate()) return true;
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) (*it)->Rollback();
    return false;
}

Prompt& CDimDialog::DialogPrompt() {
    // Uses, in order, this dialog's prompt, the prompt of the nearest parent dialog that has one,
    // or a QtPrompt created once and owned by this dialog.
    if (prompt_) return *prompt_;
    // A dialog opened from another asks through the same prompt.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* owner = qobject_cast<CDimDialog*>(w); owner && owner->prompt_) return *owner->prompt_;
    if (!ownPrompt_) ownPrompt_ = std::make_unique<QtPrompt>(this);
    return *ownPrompt_;
}

// Always returns false, so ReadFields can return its result directly. selectAll lets the user type
// over the rejected text.
bool CDimDialog::Fail(QWidget* control, const std::string& message) {
    DialogPrompt().Message(message, MessageKind::Warning);
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    }
    return false;
}

// ---- unit selectors --------------------------------------------------------------------------

void CDimDialog::FillUnitSelector(QComboBox* selector, int type) {
    // The stored type lets SelectUnit and SelectedUnit map between units and list indexes; without
    // it, SelectUnit clears the selection and SelectedUnit gives DIM_UNKNOWN.
    selector->setProperty(kTypeProperty, type);
    for (const int16_t unit : SelectorUnits(type)) selector->addItem(qs(UnitName(unit)));
}

void CDimDialog::SelectUnit(QComboBox* selector, int unit) {
    const QVariant type = selector->property(kTypeProperty);
    selector->setProperty(kShownUnitProperty, unit);
    // The shown unit is stored before the index, so even a unit that has no item in the list can
    // be read back by SelectedUnit.
    selector->setCurrentIndex(type.isValid() ? UnitToIndex(type.toInt(), unit) : -1);
}

// Falls back, in order, to the selected item's unit, the unit last shown, and DIM_UNKNOWN for a
// missing selector or one never filled.
int CDimDialog::SelectedUnit(const QComboBox* selector) {
    if (!selector) return DIM_UNKNOWN;
    const QVariant type = selector->property(kTypeProperty);
    if (!type.isValid()) return DIM_UNKNOWN;
    if (selector->currentIndex() >= 0) return IndexToUnit(type.toInt(), selector->currentIndex());
    const QVariant shown = selector->property(kShownUnitProperty);
    return shown.isValid() ? shown.toInt() : DIM_UNKNOWN;
}

// ---- controls ----------------------------------------------------------------------------------

QComboBox* CDimDialog::NewUnitSelector(int type) {
    auto* selector = new QComboBox(this);
    FillUnitSelector(selector, type);
    return selector;
}

QLineEdit* CDimDialog::NewEdit(int chars) {
    auto* edit = new QLineEdit(this);
    const QFontMetrics metrics(edit->font());
    // The width fits `chars` zero digits in the edit's font plus 16 pixels for the frame; for
    // example, NewEdit(6) fits six digits.
    edit->setFixedWidth(metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16);
    return edit;
}

QDialogButtonBox* CDimDialog::MakeOkCancelButtons() {
    auto* box = new QDialogButtonBox(this);
    // Making OK the default lets Enter confirm through accept.
    okButton_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancelButton_ = box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    okButton_->setDefault(true);
    // The button box is wired to this class's accept, so confirming always runs ReadFields first.
    connect(box, &QDialogButtonBox::accepted, this, &CDimDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDimDialog::reject);
    return box;
}

// ---- bindings ------------------------------------------------------------------------------------

void CDimDialog::UnitSelector(QComboBox* selector, int16_t& unit) {
    Add(std::make_unique<UnitSelectorBinding>(selector, unit));
}

DimFieldBinding& CDimDialog::Field(QLineEdit* edit, FieldKind kind, NumberRef value) {
    return Add(std::make_unique<DimFieldBinding>(edit, kind, value));
}

IntegerBinding& CDimDialog::Integer(QLineEdit* edit, NumberRef value) {
    return Add(std::make_unique<IntegerBinding>(edit, value));
}

NumberBinding& CDimDialog::Number(QLineEdit* edit, NumberRef value, int decimals) {
    return Add(std::make_unique<NumberBinding>(edit, value, decimals));
}

TextBinding& CDimDialog::Text(QLineEdit* edit, std::string& value) {
    return Add(std::make_unique<TextBinding>(edit, value));
}

PositionBinding& CDimDialog::Latitude(QLineEdit* edit, double& value) {
    // Latitude and longitude use the dialog's position format; a variation is written in whole
    // degrees and passes none.
    return Add(std::make_unique<PositionBinding>(edit, PositionBinding::Kind::Latitude, value, positionFormat_));
}

PositionBinding& CDimDialog::Longitude(QLineEdit* edit, double& value) {
    return Add(std::make_unique<PositionBinding>(edit, PositionBinding::Kind::Longitude, value, positionFormat_));
}

PositionBinding& CDimDialog::Variation(QLineEdit* edit, double& value) {
    return Add(std::make_unique<PositionBinding>(edit, PositionBinding::Kind::Variation, value));
}

void CDimDialog::Check(QAbstractButton* box, bool& value) {
    Add(std::make_unique<CheckBinding>(
        box, [&value] { return value; }, [&value](bool v) { value = v; }));
}

void CDimDialog::Check(QAbstractButton* box, int32_t& value) {
    Add(std::make_unique<CheckBinding>(
        box, [&value] { return value != 0; }, [&value](bool v) { value = v ? 1 : 0; }));
}

void CDimDialog::Radio(NumberRef value, std::vector<std::pair<QAbstractButton*, int>> buttons) {
    Add(std::make_unique<RadioBinding>(value, std::move(buttons)));
}

void CDimDialog::Choice(QComboBox* list, NumberRef index) {
    Add(std::make_unique<ChoiceBinding>(list, index));
}

// Takes any DialogBinding, so a dialog can add controls of its own to the read, commit and
// rollback cycle.
DialogBinding& CDimDialog::Bind(std::unique_ptr<DialogBinding> binding) {
    return Add(std::move(binding));
}

// ---- help --------------------------------------------------------------------------------------

void CDimDialog::SetHelp(QWidget* control, std::string_view key) {
    SetHelpText(control, qs(ContextHelp(key)));
}

void CDimDialog::SetHelpText(QWidget* control, const QString& text) {
    if (control) control->setWhatsThis(text);
}

// Walks up from the control to its window and returns the first non-empty What's This text, so a
// help text on a group box also covers the controls inside it.
QString CDimDialog::ContextHelpText(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->whatsThis().isEmpty()) return w->whatsThis();
        if (w->isWindow()) break;
    }
    return {};
}

void CDimDialog::ShowContextHelp(QWidget* control) {
    // Without a control, the help is looked up from the dialog itself.
    if (!control) control = this;
    const QString text = ContextHelpText(control);
    if (text.isEmpty()) return;
    // The text pops up at the centre of the control, in global coordinates.
    QWhatsThis::showText(control->mapToGlobal(control->rect().center()), text, control);
}

void CDimDialog::keyPressEvent(QKeyEvent* event) {
    // F1 shows the help for the focused control and is consumed; every other key goes to QDialog,
    // which handles Enter and Escape.
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(focusWidget());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
