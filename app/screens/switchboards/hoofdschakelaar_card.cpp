/*
 * Edits one main-switch entry through eight drop-downs and emits the whole entry after each
 * choice. Several tables of eight, all in the same field order, tie together a field's name,
 * label, entry member, option list and share of the width, so one index serves them all. The
 * constructor fills the fields, and place() lays them out in rows of as many as fieldsPerLine()
 * finds room for. That number is worked out again when the width or the language changes.
 */
#include "app/screens/switchboards/hoofdschakelaar_card.h"

#include "app/l10n/app_localizations.h"
#include "app/models/option_lists.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

using Member = QString HoofdschakelaarEntry::*;

// Pointers to members let one loop read and write the entry's fields; a new order here must be
// followed in the other tables.
const std::array<Member, 8>& members()
{
    static const std::array<Member, 8> list = {
        &HoofdschakelaarEntry::leidingType,     &HoofdschakelaarEntry::leidingDoorsnede,
        &HoofdschakelaarEntry::leidingAders,    &HoofdschakelaarEntry::leidingLengte,
        &HoofdschakelaarEntry::hoofdschakelaar, &HoofdschakelaarEntry::aantalPolen,
        &HoofdschakelaarEntry::karakteristiek,  &HoofdschakelaarEntry::voorbeveiliging,
    };
    return list;
}

using Label = QString (AppLocalizations::*)() const;

// Holds functions rather than texts, so retranslate() gets each label in the language of that
// moment.
const std::array<Label, 8>& labels()
{
    using L = AppLocalizations;
    static const std::array<Label, 8> list = {
        &L::swCableType,  &L::swCrossSection, &L::swCores,          &L::swCableLength,
        &L::swMainSwitch, &L::swPoles,        &L::swCharacteristic, &L::swProtection,
    };
    return list;
}

} // namespace

// These become the fields' object names, by which field() finds them.
const std::array<const char*, 8>& HoofdschakelaarCard::fieldNames()
{
    static const std::array<const char*, 8> names = {
        "leiding_type",    "leiding_doorsnede", "leiding_aders",  "leiding_lengte",
        "hoofdschakelaar", "aantal_polen",      "karakteristiek", "voorbeveiliging",
    };
    return names;
}

HoofdschakelaarCard::HoofdschakelaarCard(int position, const HoofdschakelaarEntry& entry, const Options& options,
                                         QWidget* parent)
    : QFrame(parent)
    , position_(position)
    , entry_(entry)
{
    setObjectName(QStringLiteral("HoofdschakelaarCard"));
    setProperty("hoofdschakelaarCard", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 12);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("HoofdschakelaarTitle"));
    title_->setProperty("hoofdschakelaarTitle", true);
    head->addWidget(title_, 1);
    remove_ = new QToolButton(this);
    remove_->setObjectName(QStringLiteral("RemoveMainSwitchButton"));
    remove_->setAutoRaise(true);
    remove_->setIcon(Icons::icon(IconKind::Delete, Theme::colors().danger, 20));
    connect(remove_, &QToolButton::clicked, this, &HoofdschakelaarCard::removeRequested);
    head->addWidget(remove_);
    layout->addLayout(head);

    // Same order as members(). The cores are the one list that does not come from the owner's
    // options.
    const std::array<QStringList, 8> lists = {
        options.cableTypes,      options.crossSections, option_lists::hoofdschakelaarCores(),
        options.lengths,         options.ratings,       options.poles,
        options.characteristics, options.protections};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* field = new ChoiceField(QString(), this);
        field->setObjectName(QString::fromLatin1(fieldNames()[i]));
        field->comboBox()->setMinimumContentsLength(2);
        field->setMinimumWidth(0);
        // Ignored drops the size hint, so the shares given in place() decide the width and not the
        // longest item.
        field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        field->setItems(lists[i]);
        field->setValue(entry_.*members()[i]);
        fields_[i] = field;
        // Connected after setValue(), so filling in the stored value cannot emit changed(). The
        // member pointer is captured by value because the loop variable is gone when a choice is
        // made.
        connect(field, &ChoiceField::chosen, this, [this, member = members()[i]](const QString& value) {
            entry_.*member = value;
            Q_EMIT changed(entry_);
        });
    }
    rows_ = new QVBoxLayout;
    rows_->setSpacing(8);
    layout->addLayout(rows_);
    // Labels come before placing, since fieldsPerLine() measures them.
    retranslate();
    place(fieldsPerLine(width()));
}

namespace {
// Widths 2 : 1 : 1 : 1 in the cable row and 2 : 1 : 1 : 2 in the switch row
// when four stand on a line; fewer a line share it equally.
constexpr std::array<int, 8> kMainSwitchShares = {2, 1, 1, 1, 2, 1, 1, 2};
// Used both for measuring and for the rows themselves; two different values would make the
// measured room wrong.
constexpr int kMainSwitchSpacing = 8;

int mainSwitchShare(std::size_t field, std::size_t perLine)
{
    return perLine == 4 ? kMainSwitchShares[field] : 1;
}
} // namespace

// At width 400 the margins of 12 and 8 leave 380. Four on a line leave 380 - 24 = 356 to share:
// 142, 71, 71, 71 in the first row (five shares) and 118, 59, 59, 118 in the second (six). Two on
// a line get 372 / 2 = 186 each.
std::size_t HoofdschakelaarCard::fieldsPerLine(int width) const
{
    const QMargins margins = layout()->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    for (const std::size_t perLine : {std::size_t(4), std::size_t(2)}) {
        // One label that does not fit rejects this number for the whole card, as all rows use the
        // same one.
        bool whole = true;
        for (std::size_t first = 0; first < fields_.size() && whole; first += perLine) {
            int shares = 0;
            for (std::size_t i = first; i < first + perLine; ++i)
                shares += mainSwitchShare(i, perLine);
            const int room = inner - kMainSwitchSpacing * int(perLine - 1);
            for (std::size_t i = first; i < first + perLine && whole; ++i)
                whole = room * mainSwitchShare(i, perLine) / shares >= fields_[i]->labelWidth();
        }
        if (whole)
            return perLine;
    }
    return 1;
}

void HoofdschakelaarCard::place(std::size_t perLine)
{
    perLine_ = perLine;
    // Deleting a row's layout does not delete the fields in it: they are children of the card and
    // go into the new rows.
    while (QLayoutItem* item = rows_->takeAt(0))
        delete item;
    QHBoxLayout* row = nullptr;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i % perLine == 0) {
            row = new QHBoxLayout;
            row->setSpacing(kMainSwitchSpacing);
            rows_->addLayout(row);
        }
        row->addWidget(fields_[i], mainSwitchShare(i, perLine));
    }
}

void HoofdschakelaarCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The rows are rebuilt only when the number changes; otherwise the layouts stretch by
    // themselves.
    const std::size_t perLine = fieldsPerLine(width());
    if (perLine != perLine_)
        place(perLine);
}

void HoofdschakelaarCard::setPosition(int position)
{
    position_ = position;
    retranslate();
}

QString HoofdschakelaarCard::title() const
{
    return title_->text();
}

ChoiceField* HoofdschakelaarCard::field(const QString& name) const
{
    for (ChoiceField* f : fields_) {
        if (f->objectName() == name)
            return f;
    }
    // An unknown name gives null, so callers must check.
    return nullptr;
}

void HoofdschakelaarCard::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    title_->setText(t.swMainSwitchTitle() + QString::number(position_ + 1));
    remove_->setToolTip(t.swRemove());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setLabel((t.*labels()[i])());
}

void HoofdschakelaarCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // New labels can be wider or narrower while the card keeps its size, so no resize event
        // would bring this about.
        if (const std::size_t perLine = fieldsPerLine(width()); perLine != perLine_)
            place(perLine);
    }
}

} // namespace dovalek
