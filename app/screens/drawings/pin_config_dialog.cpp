/*
 * Lets the user set up one pin: its colour, one of three kinds, a linked defect or measured value,
 * and a description. The state lives in `draft_`: initialDraft fills it, the widgets' handlers
 * write into it, updateKind redraws the form from it, and buildPin turns it into the pin that
 * submit hands to the write. Defects arrive separately through the database queue, so showDefects
 * has to wait until loadDefects has delivered them. Creating a defect runs insert, hide, detail
 * page, reopen and reload in that order, and the reload makes the link.
 */
#include "app/screens/drawings/pin_config_dialog.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/screens/drawings/pin_rules.h"
#include "app/screens/entry_points.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/input_bound.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/utils/text_characters.h"
#include "app/widgets/chip.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/color_circle_picker.h"
#include "app/widgets/text_field.h"
#include "app/widgets/wheel_pass_through.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

namespace {

constexpr int kDefectTextLimit = 55;

// The strings that go into a pin's type, metingType and unit and are compared with == when it is
// opened again. Changing one would leave stored pins with a value that no chip matches.
const QString kNotitie = QStringLiteral("notitie");
const QString kConstatering = QStringLiteral("constatering");
const QString kMeting = QStringLiteral("meting");
const QString kZiZs = QStringLiteral("Zi+Zs");
const QString kOverig = QStringLiteral("Overig");
const QString kOhm = QStringLiteral("Ω");

using Text = QString (AppLocalizations::*)() const;
// Pairs a stored value with the member function that gives its label. The label is looked up when
// the texts are set, so a language change needs no new table.
struct Kind {
    const QString* value;
    Text label;
};
// The chips are built in this order, and retranslate and updateKind match chip i with entry i.
const Kind kKinds[] = {{&kNotitie, &AppLocalizations::pinTypeNotitie},
                       {&kConstatering, &AppLocalizations::pinTypeConstatering},
                       {&kMeting, &AppLocalizations::pinTypeMeting}};
struct MetingKind {
    const char* value;
    Text label;
};
// Matched with the chips by position, as kKinds is. "Zi+Zs" and "Overig" must stay equal to kZiZs
// and kOverig, which decide the fields shown and the form in which the value is stored.
const MetingKind kMetingKinds[] = {{"Zi", &AppLocalizations::pinDialogZi},
                                   {"Zs", &AppLocalizations::pinDialogZs},
                                   {"Zi+Zs", &AppLocalizations::pinDialogZiZs},
                                   {"Overig", &AppLocalizations::pinDialogOverig}};

QColor defectColour(const QString& classification)
{
    // A grey defect is drawn in the outline colour, as an unknown code is.
    const bool coloured = Classification::isKnown(classification) && classification != Classification::other();
    return coloured ? TekeningPin::getColor(classification) : Theme::colors().outline;
}

// Draws a dot for a drop-down entry: 24 device pixels at ratio 2 make 12 logical ones, the icon
// size set on defectBox_. The circle of 8 starts at 2 and so leaves a margin of 2 on all sides.
QIcon dot(const QColor& colour)
{
    QPixmap pixmap(24, 24);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(pixmap);
}

// Gives a bold label without text; retranslate fills it in.
QLabel* heading(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// An existing pin wins over the loose input fields, and a new pin starts as a note in the input's
// colour. Defaults are filled in even for fields the kind doesn't use, so that switching to a
// measurement finds a checked chip and a unit.
PinConfigDialog::Draft PinConfigDialog::initialDraft(const Input& input)
{
    Draft d;
    const std::optional<TekeningPin>& pin = input.existing;
    d.kleur = pin ? pin->kleur : input.kleur;
    d.type = pin ? pin->type : kNotitie;
    d.defectId = pin ? pin->defectId : std::nullopt;
    d.metingType = pin && !pin->metingType.isEmpty() ? pin->metingType : QStringLiteral("Zi");
    // Both values share one stored field with a bar between them: "0,35|0,50" gives value "0,35"
    // and zs "0,50". Without a bar zs becomes empty, because QStringList::value gives an empty
    // string past the end.
    if (pin && d.metingType == kZiZs) {
        const QStringList parts = pin->metingWaarde.split(QLatin1Char('|'));
        d.value = parts.value(0);
        d.zs = parts.value(1);
    } else if (pin) {
        d.value = pin->metingWaarde;
    }
    d.unit = pin && !pin->metingEenheid.isEmpty() ? pin->metingEenheid : kOhm;
    d.label = pin ? pin->label : QString();
    return d;
}

// The counterpart of initialDraft. Id, position and number come from the existing pin when there
// is one, so the input's x, y and volgnummer count for a new pin only. The draft may still hold
// texts of another kind, and those are dropped here.
TekeningPin PinConfigDialog::buildPin(const Input& input, const Draft& d)
{
    TekeningPin pin;
    pin.id = input.existing ? input.existing->id : std::nullopt;
    pin.tekeningId = input.tekeningId;
    pin.x = input.existing ? input.existing->x : input.x;
    pin.y = input.existing ? input.existing->y : input.y;
    pin.kleur = d.kleur;
    pin.type = d.type;
    const bool meting = d.type == kMeting;
    pin.defectId = d.type == kConstatering ? d.defectId : std::nullopt;
    pin.metingType = meting ? d.metingType : QString();
    // The bar is written even when a side is empty: "0,35" with no Zs becomes "0,35|", which
    // initialDraft splits back into the same two fields.
    if (meting && d.metingType == kZiZs)
        pin.metingWaarde = d.value.trimmed() + QLatin1Char('|') + d.zs.trimmed();
    else if (meting)
        pin.metingWaarde = d.value.trimmed();
    // A typed unit counts for "Overig" only. The other measurements, and also notes and findings,
    // get Ω, whatever is left in the unit field.
    pin.metingEenheid = meting && d.metingType == kOverig ? d.unit.trimmed() : kOhm;
    pin.label = d.label.trimmed();
    pin.volgnummer = input.existing ? input.existing->volgnummer : input.volgnummer;
    return pin;
}

// A text of exactly 55 characters stays whole, and one of 60 becomes its first 55 plus the "…", 56
// in all. With neither description nor location the entry's text is empty.
QString PinConfigDialog::defectText(const Defect& defect)
{
    const QString text = defect.description.isEmpty() ? defect.location : defect.description;
    if (characterCount(text) <= kDefectTextLimit)
        return text;
    return leftCharacters(text, kDefectTextLimit).toString() + QStringLiteral("…");
}

// `draft_` is built from the member `input_`, since the parameter has been moved from by then.
// This relies on `input_` being declared before `draft_` in the class.
PinConfigDialog::PinConfigDialog(QWidget* parent, Input input, Write write)
    : WritingDialog(parent, true)
    , host_(parent)
    , input_(std::move(input))
    , write_(std::move(write))
    , draft_(initialDraft(input_))
{
    setObjectName(QStringLiteral("PinConfigDialog"));
    setRelativeWidth(0.45, 420, 600);
    // build must come first, as the calls after it use its widgets. While retranslate runs here
    // loadingDefects_ is still true, which keeps it from calling showDefects on the empty list.
    build();
    retranslate();
    updateKind();
    loadDefects(std::nullopt);
}

// Creates the widgets without their translated texts and connects the inputs to `draft_`. The
// fields are filled from the draft here and not written again by a change of kind, which is why
// typed text survives switching.
void PinConfigDialog::build()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PinDialogScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = column_ = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(10);
    scroll->setWidget(column);
    bodyLayout()->addWidget(scroll, 1);

    kleurHeading_ = heading(column);
    layout->addWidget(kleurHeading_);
    std::vector<ColorCirclePicker::Entry> entries;
    for (const QString& code : Classification::codes())
        entries.push_back({code, TekeningPin::getColor(code)});
    colours_ = new ColorCirclePicker(std::move(entries), true, column);
    colours_->setObjectName(QStringLiteral("PinColours"));
    // The picker gets a function instead of fixed names, which looks up the language at the time
    // of the call.
    colours_->setNames([this](const QString& code) { return pin_rules::colourName(code, AppLocalizations::of(this)); });
    colours_->setCurrent(draft_.kleur);
    connect(colours_, &ColorCirclePicker::chosen, this, [this](const QString& code) { draft_.kleur = code; });
    layout->addWidget(colours_);

    typeHeading_ = heading(column);
    layout->addWidget(typeHeading_);
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    for (const Kind& kind : kKinds) {
        auto* chip = new Chip(Chip::Kind::Choice, QString(), column);
        // The style sheet draws chips by their object name; the value names it for tests.
        chip->setProperty("pinType", *kind.value);
        const QString value = *kind.value;
        connect(chip, &QPushButton::clicked, this, [this, value] { setKind(value); });
        typeRow->addWidget(chip);
        typeChips_.push_back(chip);
    }
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    // The page order is fixed: 0 for a note, 1 for a finding, 2 for a measurement. updateKind
    // selects by these numbers.
    kinds_ = new QStackedWidget(column);
    // Notes have no fields of their own.
    kinds_->addWidget(new QWidget);

    // A finding: the defects of the inspection.
    auto* finding = new QWidget;
    auto* findingLayout = new QVBoxLayout(finding);
    findingLayout->setContentsMargins(0, 0, 0, 0);
    findingLayout->setSpacing(8);
    // Its faces are, in this order, the spinner (0), the "no defects" text (1) and the drop-down
    // (2). loadDefects and showDefects switch by index, so a new face belongs at the end.
    defectFaces_ = new QStackedWidget(finding);
    defectSpinner_ = new Spinner(24);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->addWidget(defectSpinner_, 0, Qt::AlignCenter);
    noDefects_ = new QLabel;
    noDefects_->setObjectName(QStringLiteral("PinNoDefects"));
    noDefects_->setWordWrap(true);
    auto* boxFace = new QWidget;
    auto* boxLayout = new QVBoxLayout(boxFace);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(4);
    selectHeading_ = new QLabel;
    defectBox_ = new QComboBox;
    defectBox_->setObjectName(QStringLiteral("PinDefectBox"));
    defectBox_->setIconSize(QSize(12, 12));
    passWheelToPage(defectBox_);
    useChoiceList(defectBox_);
    // `activated` comes from a choice by the user, not from setCurrentIndex or clear, so refilling
    // the box in showDefects leaves the draft alone. The first entry, "no link", carries no data;
    // its invalid QVariant becomes an empty defectId.
    connect(defectBox_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = defectBox_->itemData(index);
        draft_.defectId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
    });
    defectFaces_->addWidget(spinnerBox);
    defectFaces_->addWidget(noDefects_);
    boxLayout->addWidget(selectHeading_);
    boxLayout->addWidget(defectBox_);
    defectFaces_->addWidget(boxFace);
    findingLayout->addWidget(defectFaces_);
    auto* newRow = new QHBoxLayout;
    newDefect_ = new QPushButton;
    newDefect_->setObjectName(QStringLiteral("PinNewDefectButton"));
    newDefect_->setProperty("flat", true);
    newDefect_->setIcon(Icons::icon(IconKind::Add, Theme::colors().primary, 20));
    connect(newDefect_, &QPushButton::clicked, this, &PinConfigDialog::createNewDefect);
    newRow->addWidget(newDefect_);
    newRow->addStretch(1);
    findingLayout->addLayout(newRow);
    kinds_->addWidget(finding);

    // A measurement: its kind and value fields.
    auto* measure = new QWidget;
    auto* measureLayout = new QVBoxLayout(measure);
    measureLayout->setContentsMargins(0, 0, 0, 0);
    measureLayout->setSpacing(8);
    meettypeHeading_ = heading(measure);
    measureLayout->addWidget(meettypeHeading_);
    auto* metingRow = new QHBoxLayout;
    metingRow->setSpacing(8);
    for (const MetingKind& kind : kMetingKinds) {
        auto* chip = new Chip(Chip::Kind::Choice, QString(), measure);
        const QString value = QString::fromUtf8(kind.value);
        chip->setProperty("metingType", value);
        connect(chip, &QPushButton::clicked, this, [this, value] { setMetingType(value); });
        metingRow->addWidget(chip);
        metingChips_.push_back(chip);
    }
    metingRow->addStretch(1);
    measureLayout->addLayout(metingRow);
    TextField::Options decimal;
    decimal.keyboardType = TextField::KeyboardType::Decimal;
    valueField_ = new TextField(QString(), decimal, measure);
    valueField_->setObjectName(QStringLiteral("PinValueField"));
    valueField_->setText(draft_.value);
    connect(valueField_, &TextField::edited, this, [this](const QString& text) { draft_.value = text; });
    zsField_ = new TextField(QString(), decimal, measure);
    zsField_->setObjectName(QStringLiteral("PinZsField"));
    zsField_->setText(draft_.zs);
    connect(zsField_, &TextField::edited, this, [this](const QString& text) { draft_.zs = text; });
    // The values take what a measured value is written with: digits, one
    // decimal comma or point, and "<" or ">" for a value beyond the range.
    for (TextField* number : {valueField_, zsField_}) {
        // Accepts "<0,35", ">1999" and "12." but not "1.000,5", which has two separators. Every
        // part is optional, so an empty field is accepted as well. The line edit is the
        // validator's parent and deletes it.
        setInputValidator(number->lineEdit(),
                          new QRegularExpressionValidator(
                              QRegularExpression(QStringLiteral("[<>]?[0-9]*([.,][0-9]*)?")), number->lineEdit()));
    }
    unitField_ = new TextField(QString(), measure);
    unitField_->setObjectName(QStringLiteral("PinUnitField"));
    unitField_->setText(draft_.unit);
    connect(unitField_, &TextField::edited, this, [this](const QString& text) { draft_.unit = text; });
    // Zs and unit don't show together, as updateKind ties them to different measurement kinds. A
    // hidden field takes no space: the value then shares the row 3:3 with Zs or 3:2 with the unit,
    // or has it to itself.
    auto* values = new QHBoxLayout;
    values->setSpacing(8);
    values->addWidget(valueField_, 3);
    values->addWidget(zsField_, 3);
    values->addWidget(unitField_, 2);
    measureLayout->addLayout(values);
    kinds_->addWidget(measure);
    layout->addWidget(kinds_);

    // One description for every kind, under the kind's own label.
    TextField::Options twoLines;
    twoLines.maxLines = 2;
    noteField_ = new TextField(QString(), twoLines, column);
    noteField_->setObjectName(QStringLiteral("PinLabelField"));
    noteField_->setText(draft_.label);
    connect(noteField_, &TextField::edited, this, [this](const QString& text) { draft_.label = text; });
    layout->addWidget(noteField_);
    layout->addStretch(1);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("PinCancelButton"));
    cancel_->setProperty("flat", true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("PinConfirmButton"));
    // Pressing Enter in the dialog triggers this button.
    confirm_->setDefault(true);
    connect(confirm_, &QPushButton::clicked, this, &PinConfigDialog::submit);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    setButtons(cancel_, confirm_);
}

// Sets the texts that don't depend on the draft and leaves the rest to updateKind and showDefects,
// so it can run again at a language change without touching what was typed.
void PinConfigDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(input_.existing ? t.pinDialogEdit() : t.pinDialogNew());
    kleurHeading_->setText(t.pinDialogKleur());
    typeHeading_->setText(t.pinDialogType());
    for (std::size_t i = 0; i < typeChips_.size(); ++i)
        typeChips_[i]->setText((t.*kKinds[i].label)());
    meettypeHeading_->setText(t.pinDialogMeettype());
    for (std::size_t i = 0; i < metingChips_.size(); ++i)
        metingChips_[i]->setText((t.*kMetingKinds[i].label)());
    noDefects_->setText(t.pinDialogNoDefects());
    selectHeading_->setText(t.pinDialogSelectDefect());
    newDefect_->setText(t.pinDialogNewDefect());
    unitField_->setLabel(t.pinDialogUnit());
    zsField_->setLabel(t.pinDialogZsValue());
    zsField_->setHint(QStringLiteral("Ω"));
    cancel_->setText(t.dutchCancel());
    confirm_->setText(input_.existing ? t.dutchSave() : t.pinDialogPlace());
    colours_->updateGeometry();
    updateKind();
    // The drop-down's "no link" entry is translated too, so the box is refilled. During loading
    // this must not happen: showDefects would compare the link with a list that hasn't arrived and
    // drop it.
    if (!loadingDefects_)
        showDefects();
}

// Changes the type alone. The defect, values and unit stay in the draft, so going back to an
// earlier kind shows them again.
void PinConfigDialog::setKind(const QString& type)
{
    draft_.type = type;
    updateKind();
}

void PinConfigDialog::setMetingType(const QString& metingType)
{
    draft_.metingType = metingType;
    updateKind();
}

// Brings the chips, the visible page and the field labels in line with the draft. It reads the
// draft without changing it, so it may be called at any time after build.
void PinConfigDialog::updateKind()
{
    const auto t = AppLocalizations::of(this);
    // All chips are set, not just the clicked one, so the earlier choice is unchecked as well.
    for (std::size_t i = 0; i < typeChips_.size(); ++i)
        typeChips_[i]->setChecked(*kKinds[i].value == draft_.type);
    for (std::size_t i = 0; i < metingChips_.size(); ++i)
        metingChips_[i]->setChecked(QString::fromUtf8(kMetingKinds[i].value) == draft_.metingType);
    const bool finding = draft_.type == kConstatering;
    const bool meting = draft_.type == kMeting;
    kinds_->setCurrentIndex(finding ? 1 : meting ? 2 : 0);
    // The page for notes is empty, so the whole stack is hidden and leaves no gap above the
    // description.
    kinds_->setVisible(finding || meting);
    const bool overig = draft_.metingType == kOverig;
    const bool both = draft_.metingType == kZiZs;
    // "Zi" and "Zi+Zs" both end up with the Zi label, because the first field holds the Zi value
    // in either case.
    valueField_->setLabel(overig                                     ? t.pinDialogValue()
                          : draft_.metingType == QLatin1String("Zs") ? t.pinDialogZsValue()
                                                                     : t.pinDialogZiValue());
    // For "Overig" the unit has a field of its own, so no fixed Ω is shown behind the value.
    valueField_->setSuffix(overig ? QString() : QStringLiteral("Ω"));
    zsField_->setSuffix(QStringLiteral("Ω"));
    zsField_->setVisible(both);
    unitField_->setVisible(overig);
    noteField_->setLabel(finding  ? t.pinDialogDefectNote()
                         : meting ? t.pinDialogMeasureNote()
                                  : t.pinDialogNoteField());
}

// Fetches the inspection's defects on the database queue and shows the spinner meanwhile. `link`
// is the id of a defect just created, which should be selected once the list is in; nullopt keeps
// the draft's link.
void PinConfigDialog::loadDefects(std::optional<std::int64_t> link)
{
    loadingDefects_ = true;
    defectFaces_->setCurrentIndex(0);
    DbQueue::of(parentWidget())
        .run(
            this, [id = input_.inspectionId] { return DatabaseService::instance().getDefects(id); },
            [this, link](std::vector<Defect> defects) {
                defects_ = std::move(defects);
                loadingDefects_ = false;
                // Set after the new list has been stored and before showDefects, which drops a
                // link it can't find in `defects_` and selects the one it does find.
                if (link)
                    draft_.defectId = link;
                showDefects();
                Q_EMIT defectsLoaded();
                if (link)
                    Q_EMIT newDefectLinked(*link);
            },
            [this](const QString& error) {
                loadingDefects_ = false;
                defectFaces_->setCurrentIndex(1);
                SnackMessenger::post(parentWidget(),
                                     SnackMessage::failure(AppLocalizations::of(this).drawingsFailed() + error));
                Q_EMIT defectsLoaded();
            });
}

// Refills the drop-down from `defects_` and selects the draft's link. It runs after a load and at
// a language change, so it clears the box before adding entries.
void PinConfigDialog::showDefects()
{
    const auto t = AppLocalizations::of(this);
    // A link to a defect that is gone is no link.
    if (draft_.defectId
        && std::none_of(defects_.begin(), defects_.end(), [&](const Defect& d) { return d.id == draft_.defectId; }))
        draft_.defectId.reset();
    if (defects_.empty()) {
        defectFaces_->setCurrentWidget(noDefects_);
        return;
    }
    defectBox_->clear();
    defectBox_->addItem(t.pinDialogNoLink());
    // Entry 0 is "no link" and remains selected unless a defect matches. With three defects, of
    // which the second is linked, `current` becomes 2.
    int current = 0;
    for (const Defect& d : defects_) {
        // Dereferences the defect's id, so each defect in the list must have one. The id travels
        // as the entry's data, and the `activated` handler reads it back from there.
        defectBox_->addItem(dot(defectColour(d.classification)), defectText(d), QVariant::fromValue<qint64>(*d.id));
        if (d.id == draft_.defectId)
            current = defectBox_->count() - 1;
    }
    defectBox_->setCurrentIndex(current);
    defectFaces_->setCurrentIndex(2);
}

// Stores a defect that has just its inspection filled in, lets the user complete it on its own
// page, and then links it. The defect exists from the insert on, whether or not the pin is
// confirmed later.
void PinConfigDialog::createNewDefect()
{
    // A second call while the first is under way would insert another defect. The flag stays set
    // until `done` runs, which is after the detail page has ended or the insert has failed.
    if (creating_)
        return;
    creating_ = true;
    newDefect_->setEnabled(false);
    Spinner::setButtonBusy(newDefect_, true);
    Defect defect;
    defect.inspectionId = input_.inspectionId;
    QWidget* host = host_ ? host_.data() : parentWidget();
    auto done = [this] {
        creating_ = false;
        newDefect_->setEnabled(true);
        Spinner::setButtonBusy(newDefect_, false);
    };
    DbQueue::of(host).run(
        this, [defect] { return DatabaseService::instance().insertDefect(defect); },
        [this, host, done](std::int64_t id) {
            Navigator* nav = Navigator::of(host);
            Page* page = EntryPoints::instance().makeDefectDetailPage(id, input_.inspectionId);
            // Without a navigator or a page there is nothing to step aside for, so the dialog
            // stays open and links the new defect at once.
            if (!nav || !page) {
                done();
                loadDefects(id);
                return;
            }
            // The dialog steps aside while the defect's page is on top and
            // comes back, as it was, when that page has ended.
            hide();
            // The navigator holds the callback, and the dialog may be destroyed before the page
            // ends. The QPointer is then null and the callback does nothing.
            QPointer<PinConfigDialog> self(this);
            nav->push(page, [self, id, done] {
                if (!self)
                    return;
                self->open();
                done();
                // The list is read again because the user may have changed the defect on its page.
                // If it was deleted there, showDefects doesn't find the id and clears the link.
                self->loadDefects(id);
            });
        },
        [this, done](const QString& error) {
            done();
            SnackMessenger::post(parentWidget(),
                                 SnackMessage::failure(AppLocalizations::of(this).drawingsFailed() + error));
        });
}

PinConfigDialog::Draft PinConfigDialog::draft() const
{
    return draft_;
}

// Builds the pin once, so that the write and the signal carry the same values. The job gets copies
// of the function and the pin and doesn't read the dialog's members. For a new pin `pin.id` is
// still empty in pinStored; the id comes as the second argument.
void PinConfigDialog::submit()
{
    const TekeningPin pin = buildPin(input_, draft_);
    startWrite([write = write_, pin] { return write(pin); },
               [this, pin](std::int64_t id) { Q_EMIT pinStored(pin, id); });
}

} // namespace dovalek
