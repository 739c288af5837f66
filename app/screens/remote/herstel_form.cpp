/*
 * Builds the edit form for one repair record and ties its widgets to a draft held by the binder.
 * Until refresh() or replaceRecord() hands over a record, the form is disabled and save() and
 * pickDate() return at once. Text fields reach the draft through the binder, while the switch and
 * the date picker edit it by hand and then save. Before the binder writes, it uses the two
 * functions given to guardWrites() to read or recreate the stored record. Loading, switching and a
 * language change all end in showRepaired(), which keeps the card's tint, icon and title in step.
 */
#include "app/screens/remote/herstel_form.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/remote/herstel_records.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/utils/record_gone.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dovalek {

namespace {

constexpr int kPhotoHeight = 200;
// Written with decimals because the whole-number division 4 / 3 would give 1, a square.
constexpr double kPhotoRatio = 4.0 / 3.0;

PhotoSlot* makePhotoSlot(QWidget* parent)
{
    auto* slot = new PhotoSlot(QString(), parent);
    slot->setBoxHeight(kPhotoHeight);
    slot->setAspectRatio(kPhotoRatio);
    slot->setFit(PhotoSlot::Fit::Cover);
    slot->setRemovable(false);
    return slot;
}

} // namespace

// Day and month are padded to two digits, so 9 November 2024 becomes "09-11-2024". An invalid date
// gives an empty string. Text in this form does not sort by date.
QString HerstelForm::dateText(QDate date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// Builds the same fields for both styles; only the headings and the height of the remark differ.
// The widgets are made first and the texts set last, since retranslate() reaches into nearly all
// of them.
HerstelForm::HerstelForm(Style style, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , binder_(this)
{
    setObjectName(QStringLiteral("HerstelForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const bool page = style_ == Style::Page;
    // Takes the member pointer by reference and fills it. A heading that is not asked for stays
    // null, which retranslate() has to respect.
    auto section = [&](SectionHeader*& header) {
        header = new SectionHeader(QString(), nullptr, this);
        layout->addWidget(header);
    };

    section(statusSection_);
    statusCard_ = new QFrame(this);
    statusCard_->setObjectName(QStringLiteral("InfoCard"));
    statusCard_->setProperty("infoCard", true);
    auto* card = new QHBoxLayout(statusCard_);
    card->setContentsMargins(16, 12, 16, 12);
    card->setSpacing(12);
    statusIcon_ = new QLabel(statusCard_);
    statusIcon_->setObjectName(QStringLiteral("HerstelStatusIcon"));
    card->addWidget(statusIcon_);
    repaired_ = new ToggleSwitch(statusCard_);
    repaired_->setObjectName(QStringLiteral("is_hersteld"));
    card->addWidget(repaired_, 1);
    layout->addWidget(statusCard_);
    // `clicked`, not `toggled`: only the user's switch is an edit.
    connect(repaired_, &ToggleSwitch::clicked, this, [this](bool on) {
        // The look is changed first and the draft next, so that the save that follows already
        // carries the new state.
        showRepaired(on);
        binder_.edit(&Herstel::isHersteld, on);
        save();
    });

    if (page)
        section(dataSection_);
    name_ = new TextField(QString(), this);
    layout->addWidget(name_);
    binder_.text(name_, QStringLiteral("naam"), &Herstel::naam);
    TextField::Options dateOptions;
    // The date can't be typed: a tap opens the picker, which keeps the stored text in the one
    // format of dateText().
    dateOptions.readOnly = true;
    date_ = new TextField(QString(), dateOptions, this);
    layout->addWidget(date_);
    binder_.text(date_, QStringLiteral("datum"), &Herstel::datum);
    connect(date_, &TextField::tapped, this, &HerstelForm::pickDate);

    if (page)
        section(photoSection_);
    auto* photos = new QHBoxLayout;
    photos->setSpacing(12);
    photo1_ = makePhotoSlot(this);
    photo2_ = makePhotoSlot(this);
    photos->addWidget(photo1_, 1);
    photos->addWidget(photo2_, 1);
    layout->addLayout(photos);
    binder_.photo(photo1_, QStringLiteral("photo1_path"), &Herstel::photo1Path);
    binder_.photo(photo2_, QStringLiteral("photo2_path"), &Herstel::photo2Path);

    if (page)
        section(remarkSection_);
    TextField::Options remarkOptions;
    remarkOptions.maxLines = page ? 5 : 4;
    remark_ = new TextField(QString(), remarkOptions, this);
    layout->addWidget(remark_);
    binder_.text(remark_, QStringLiteral("toelichting"), &Herstel::toelichting);

    // Typing is saved as in every form, once it pauses; a switch, a date or a
    // photo picked is stored at once.
    for (PhotoSlot* slot : {photo1_, photo2_}) {
        // Connected after binder_.photo() above. Qt calls slots in the order they were connected,
        // so a slot the binder put on the same signal there has run before this save.
        connect(slot, &PhotoSlot::photoChosen, this, &HerstelForm::save);
        connect(slot, &PhotoSlot::removeRequested, this, &HerstelForm::save);
    }
    connect(&binder_, &FormBinderBase::saved, this, &HerstelForm::saved);
    // The repair page, the overview's panel, a fetch and an import all write
    // this record: a save reads it first and never writes over another's
    // change unasked, and a record deleted behind it is made anew for its
    // defect once the save is asked for again.
    binder_.guardWrites([](const Herstel& draft) { return DatabaseService::instance().getHerstel(draft.defectId); },
                        [](const Herstel& draft) {
                            // The defect is looked up first: if it was deleted too, RecordGone
                            // ends the attempt instead of a repair record being made for a defect
                            // that no longer exists.
                            DatabaseService& db = DatabaseService::instance();
                            if (!db.getDefect(draft.defectId))
                                throw RecordGone(QStringLiteral("defects"));
                            return HerstelRecords::readOrCreate(db, draft.defectId);
                        });
    // Nothing can be edited before a record is there; showRecord() lifts this.
    setEnabled(false);
    showRepaired(false);
    retranslate();
}

void HerstelForm::refresh(const Herstel& record)
{
    binder_.refresh(record);
    showRecord();
}

void HerstelForm::replaceRecord(const Herstel& record)
{
    binder_.replaceRecord(record);
    showRecord();
}

// Shared end of both ways to load. It shows the binder's draft and not the record passed in,
// because refresh() may have kept a draft that differs from it.
void HerstelForm::showRecord()
{
    hasRecord_ = true;
    setEnabled(true);
    // Setting the switch from code doesn't emit `clicked`, so loading is not taken for an edit.
    // For the same reason the card has to be brought in line by hand on the next line.
    repaired_->setChecked(binder_.draft().isHersteld);
    showRepaired(binder_.draft().isHersteld);
}

// Without a record the draft belongs to no defect, so a call that comes before the first load is
// dropped.
void HerstelForm::save()
{
    if (hasRecord_)
        binder_.save();
}

void HerstelForm::pickDate()
{
    if (!hasRecord_)
        return;
    const std::optional<QDate> picked = DatePickerDialog::pick(this, QDate::currentDate(), QDate(2000, 1, 1),
                                                               QDate(2100, 1, 1));
    // Cancelling the picker leaves both the field and the draft as they were.
    if (!picked)
        return;
    const QString text = dateText(*picked);
    date_->setText(text);
    // The same text goes to the field and to the draft, so what is shown and what is stored can't
    // differ.
    binder_.edit(&Herstel::datum, text);
    save();
}

void HerstelForm::showRepaired(bool repaired)
{
    const auto t = AppLocalizations::of(this);
    statusCard_->setProperty("tone", repaired ? QStringLiteral("success") : QStringLiteral("warning"));
    // A style sheet rule that depends on a dynamic property is not evaluated again by itself;
    // without this the card would keep its former tint.
    Theme::repolish(statusCard_);
    // The title says the state in its colour: dark green with a check, dark orange with a clock.
    const QColor colour = repaired ? Theme::colors().success : Theme::colors().warningStrong;
    statusIcon_->setPixmap(Icons::icon(repaired ? IconKind::Check : IconKind::Pending, colour).pixmap(24, 24));
    repaired_->setText(repaired ? t.herstelRepaired() : t.herstelNotRepaired());
    repaired_->setTextColour(colour);
}

void HerstelForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HerstelForm::retranslate()
{
    const auto t = AppLocalizations::of(this);
    // The style decides which headings exist: in the panel the data, photo and remark headings are
    // null and must not be touched.
    if (style_ == Style::Page) {
        statusSection_->setTitle(t.herstelStatusSection());
        dataSection_->setTitle(t.herstelDataSection());
        photoSection_->setTitle(t.herstelPhotoSection());
        remarkSection_->setTitle(t.herstelRemark());
    } else {
        statusSection_->setTitle(t.herstelTitle());
    }
    name_->setLabel(t.herstelName());
    date_->setLabel(t.herstelDate());
    date_->setHint(t.herstelDateHint());
    photo1_->setLabel(t.herstelPhoto1());
    photo2_->setLabel(t.herstelPhoto2());
    remark_->setLabel(t.herstelRemark());
    // The switch's title depends on its state as well as on the language, so it is set again from
    // the current state.
    showRepaired(repaired_->isChecked());
}

} // namespace dovalek
