/*
 * Builds the side panel that shows one defect read-only above an editable repair form. The
 * constructor fills the labels and photos from the defect it is given, then queues a database read
 * whose result goes into the form. Saves and reads share the window's database queue, so their
 * order decides what a reload sees. When the form reports a save, the panel passes it on with its
 * defect id, and the owner can update its own copy of that record.
 */
#include "app/screens/remote/herstel_overview_panel.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/defect_items.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_records.h"
#include "app/ui/db_queue.h"
#include "app/ui/scroll_column.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/section_header.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace dovalek {

namespace {

// Adds one selectable, wrapping label to the column. `look` names a dynamic property that is set
// to true on the label for styling; without it the label keeps the plain look.
QLabel* addText(QVBoxLayout* layout, const QString& text, const char* name, const char* look = nullptr)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    if (look)
        label->setProperty(look, true);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setVisible(!text.isEmpty());
    layout->addWidget(label);
    return label;
}

// A photo slot that only displays: a 4:3 frame that the picture fills, given an empty label here
// because retranslate() sets it later.
PhotoSlot* readOnlyPhoto(const std::optional<QString>& path)
{
    auto* slot = new PhotoSlot(QString());
    slot->setAspectRatio(4.0 / 3.0);
    slot->setFit(PhotoSlot::Fit::Cover);
    slot->setPhotoPath(path);
    // The defect's own photos are changed in the defect editor, not here.
    slot->setEnabled(false);
    return slot;
}

} // namespace

HerstelOverviewPanel::HerstelOverviewPanel(const Defect& defect, QWidget* parent)
    : QWidget(parent)
    , defectId_(defect.id.value_or(0))
{
    setObjectName(QStringLiteral("HerstelOverviewPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new ScrollColumn(QMargins(16, 16, 16, 16), 10, 720);
    outer->addWidget(column);
    QVBoxLayout* layout = column->columnLayout();

    section_ = new SectionHeader(QString());
    layout->addWidget(section_);
    heading_ = addText(layout, DefectItems::heading(defect), "CardTitle", "cardTitle");
    // Starting from the label's current font changes its weight alone and keeps the family and
    // size.
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    component_ = addText(layout, defect.installationComponent, "CardSubtitle", "cardSubtitle");
    description_ = addText(layout, defect.description, "HerstelDefectDescription");
    remark_ = addText(layout, defect.toelichting, "CardSubtitle", "cardSubtitle");
    auto* photos = new QHBoxLayout;
    photos->setSpacing(12);
    defectPhoto1_ = readOnlyPhoto(defect.photo1Path);
    defectPhoto2_ = readOnlyPhoto(defect.photo2Path);
    defectPhoto1_->setObjectName(QStringLiteral("HerstelDefectPhoto1"));
    defectPhoto2_->setObjectName(QStringLiteral("HerstelDefectPhoto2"));
    photos->addWidget(defectPhoto1_, 1);
    photos->addWidget(defectPhoto2_, 1);
    layout->addLayout(photos);
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    form_ = new HerstelForm(HerstelForm::Style::Panel);
    layout->addWidget(form_);
    layout->addStretch(1);
    // The form's signal is re-emitted with the defect id, because a listener needs to know which
    // record to read again.
    connect(form_, &HerstelForm::saved, this, [this] { Q_EMIT saved(defectId_); });
    retranslate();
    reloadRecord();
}

// Has to run before the panel leaves its window, since the queue that takes the save is found
// through it.
void HerstelOverviewPanel::closeSave()
{
    form_->save();
}

// Works for the first load as well as for a later refresh. When the read fails, the form keeps
// what it shows, a message appears and recordLoaded() is not emitted.
void HerstelOverviewPanel::reloadRecord()
{
    // Comes before the read is queued; in the other order, the read would bring back the old row
    // and refresh() would get values older than what was typed.
    form_->save();
    // The job captures the id by value, so it touches no member of the panel while it runs off the
    // UI thread.
    DbQueue::of(this).run(
        this, [id = defectId_] { return HerstelRecords::readOrCreate(DatabaseService::instance(), id); },
        [this](const Herstel& record) {
            form_->refresh(record);
            Q_EMIT recordLoaded();
        },
        [this](const QString& error) {
            SnackMessenger::post(this, SnackMessage::failure(AppLocalizations::of(this).remoteFailed() + error));
        });
}

// Updates the part above the form only, so a repair text being typed is left alone.
void HerstelOverviewPanel::showDefect(const Defect& defect)
{
    const std::pair<QLabel*, QString> texts[] = {{heading_, DefectItems::heading(defect)},
                                                 {component_, defect.installationComponent},
                                                 {description_, defect.description},
                                                 {remark_, defect.toelichting}};
    for (const auto& [label, text] : texts) {
        label->setText(text);
        // Visibility follows the text both ways: a remark that was cleared gives up its space in
        // the column, and one filled in later shows again.
        label->setVisible(!text.isEmpty());
    }
    defectPhoto1_->setPhotoPath(defect.photo1Path);
    defectPhoto2_->setPhotoPath(defect.photo2Path);
}

void HerstelOverviewPanel::changeEvent(QEvent* event)
{
    // The base class still gets the event afterwards, whatever its type.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Covers the section title and the photo labels; the other texts are the defect's own data and
// have no translation.
void HerstelOverviewPanel::retranslate()
{
    const auto t = AppLocalizations::of(this);
    section_->setTitle(t.herstelDefectSection());
    defectPhoto1_->setLabel(t.herstelPhoto1());
    defectPhoto2_->setLabel(t.herstelPhoto2());
}

} // namespace dovalek
