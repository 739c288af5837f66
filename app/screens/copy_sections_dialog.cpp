/*
 * Copies switchboards, solar installations and defects from a chosen inspection into a target
 * inspection. After loading the counts, the first step picks the source and the sections; a check
 * then looks for records the target may already have. If it finds some, a second step asks for an
 * action for each, otherwise copying starts directly. Database work runs in asynchronous jobs on
 * copied values, and their callbacks update the members and call updateControls(), which derives
 * the visible page and the state of the controls. copied_ remembers handled records, so a copy
 * that failed halfway can continue.
 */
#include "app/screens/copy_sections_dialog.h"

#include "app/ui/async_job.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// The order matters: fillActions() and applyToAll() select an entry by the numeric value of its
// action, so each action must stand at the index equal to that value.
const DuplicateCopyAction kActions[] = {DuplicateCopyAction::skip, DuplicateCopyAction::copyMarked,
                                        DuplicateCopyAction::copyUnmarked, DuplicateCopyAction::replace};

void fillActions(QComboBox* combo, DuplicateCopyAction current)
{
    for (DuplicateCopyAction a : kActions)
        combo->addItem(CopySectionsDialog::actionLabel(a), int(a));
    combo->setCurrentIndex(int(current));
}

QString joinLabel(const QString& head, const QString& location)
{
    return head.isEmpty() ? location : head + QStringLiteral(" (") + location + QLatin1Char(')');
}

// Loads the full record lists just to count them, which is why it is called from within
// asynchronous jobs.
CopySectionsDialog::Counts readCounts(DatabaseService& db, std::int64_t id)
{
    return {int(db.getSwitchboards(id).size()), int(db.getSolarInstallations(id).size()),
            int(db.getDefects(id).size())};
}

// Compares each source record with the targets in order and stops at the first match, so a source
// record gets at most one entry, while one target may appear in several. A pair lacking an id on
// either side is not listed, as later steps find records by id. Entries start as skip, so a
// duplicate is copied only after an explicit choice.
template <typename Record, typename Label>
void collect(std::vector<CopySectionsDialog::DuplicateEntry>& out, CopySectionsDialog::Section section,
             const std::vector<Record>& sources, const std::vector<Record>& targets, Label label)
{
    for (const Record& s : sources) {
        for (const Record& t : targets) {
            if (!s.matchesForDuplicate(t))
                continue;
            if (s.id && t.id)
                out.push_back({section, *s.id, *t.id, label(s), label(t), DuplicateCopyAction::skip});
            break;
        }
    }
}

// Carries progress and error together, so that a failed run still reports which records it had
// finished.
struct CopyOutcome {
    std::set<std::pair<CopySectionsDialog::Section, std::int64_t>> copied;
    QString error;
};

} // namespace

CopySectionsDialog::CopySectionsDialog(QWidget* parent, InspectionTileInfo target,
                                       std::vector<InspectionTileInfo> sources)
    : DialogFrame(parent)
    , target_(std::move(target))
    , sources_(std::move(sources))
{
    setObjectName(QStringLiteral("CopySectionsDialog"));
    setRelativeWidth(0.9, 360, 640);
    // Pages are shown by index: loading is 0, and the two steps are 1 and 2, equal to step_. They
    // must be added in this order.
    pages_ = new QStackedWidget(this);
    bodyLayout()->addWidget(pages_);

    // Loading.
    auto* loadingPage = new QWidget(pages_);
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    loadingPage->setFixedHeight(80);
    spinner_ = new Spinner(28, loadingPage);
    loadingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    pages_->addWidget(loadingPage);

    // Step one.
    auto* one = new QWidget(pages_);
    auto* oneLayout = new QVBoxLayout(one);
    oneLayout->setContentsMargins(0, 0, 0, 0);
    oneLayout->addWidget(new QLabel(QStringLiteral("Overnemen van:"), one));
    sourceChoice_ = new QComboBox(one);
    sourceChoice_->setObjectName(QStringLiteral("CopySource"));
    // Sizes the box for a fixed number of characters, so a long source label does not force the
    // dialog wider.
    sourceChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sourceChoice_->setMinimumContentsLength(20);
    for (const InspectionTileInfo& info : sources_)
        sourceChoice_->addItem(sourceLabel(info), QVariant::fromValue<qint64>(info.inspection.id.value_or(0)));
    // activated fires for a choice by the user and not for setCurrentIndex(), so chooseSource()
    // can set the index itself without being called again.
    connect(sourceChoice_, &QComboBox::activated, this, [this](int index) {
        chooseSource(sourceChoice_->itemData(index).toLongLong());
    });
    oneLayout->addWidget(sourceChoice_);
    oneLayout->addSpacing(12);
    oneLayout->addWidget(new QLabel(QStringLiteral("Onderdelen:"), one));
    // The index i stands for the same section everywhere: sectionBox() and the chosen array in
    // executeCopy() use int(Section) for it, and updateControls() lists its counts and titles in
    // that order.
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new QCheckBox(one);
        // Ticked before the signal is connected, because the handler calls updateControls(), which
        // uses buttons and pages that do not exist yet at this point.
        boxes_[i]->setChecked(true);
        boxes_[i]->setObjectName(QStringLiteral("CopySection%1").arg(i));
        boxNotes_[i] = new QLabel(one);
        boxNotes_[i]->setStyleSheet(QStringLiteral("color: #74777F; font-size: 12px; margin-left: 26px;"));
        connect(boxes_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            (i == 0 ? copySwitchboards_ : i == 1 ? copySolar_ : copyDefects_) = on;
            updateControls();
        });
        oneLayout->addWidget(boxes_[i]);
        oneLayout->addWidget(boxNotes_[i]);
    }
    oneLayout->addStretch(1);
    pages_->addWidget(one);

    // Step two.
    auto* two = new QWidget(pages_);
    auto* twoLayout = new QVBoxLayout(two);
    twoLayout->setContentsMargins(0, 0, 0, 0);
    duplicatesText_ = new QLabel(two);
    duplicatesText_->setWordWrap(true);
    twoLayout->addWidget(duplicatesText_);
    auto* allRow = new QHBoxLayout;
    allAction_ = new QComboBox(two);
    allAction_->setObjectName(QStringLiteral("CopyAllAction"));
    fillActions(allAction_, actionForAll_);
    // Only remembers the choice; the entries change when applyAll_ is clicked.
    connect(allAction_, &QComboBox::activated, this,
            [this](int index) { actionForAll_ = DuplicateCopyAction(allAction_->itemData(index).toInt()); });
    applyAll_ = new QPushButton(QStringLiteral("Toepassen op alle"), two);
    connect(applyAll_, &QPushButton::clicked, this, &CopySectionsDialog::applyToAll);
    allRow->addWidget(allAction_, 1);
    allRow->addWidget(applyAll_);
    twoLayout->addLayout(allRow);
    auto* scroll = new QScrollArea(two);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    entryList_ = new QWidget(scroll);
    entryLayout_ = new QVBoxLayout(entryList_);
    entryLayout_->setContentsMargins(0, 4, 8, 4);
    scroll->setWidget(entryList_);
    twoLayout->addWidget(scroll, 1);
    pages_->addWidget(two);

    // Buttons.
    busySpinner_ = new Spinner(18, this);
    busySpinner_->hide();
    buttonRow()->addWidget(busySpinner_);
    back_ = new QPushButton(QStringLiteral("Terug"), this);
    connect(back_, &QPushButton::clicked, this, &CopySectionsDialog::goBack);
    cancel_ = new QPushButton(QStringLiteral("Annuleren"), this);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    confirm_ = new QPushButton(QStringLiteral("Overnemen"), this);
    confirm_->setObjectName(QStringLiteral("PrimaryButton"));
    connect(confirm_, &QPushButton::clicked, this, &CopySectionsDialog::goToDuplicateCheckOrCopy);
    execute_ = new QPushButton(QStringLiteral("Bevestigen"), this);
    execute_->setObjectName(QStringLiteral("PrimaryButton"));
    connect(execute_, &QPushButton::clicked, this, &CopySectionsDialog::executeCopy);
    buttonRow()->addWidget(back_);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    buttonRow()->addWidget(execute_);

    // Everything updateControls() touches has to exist by now. load() comes last, since its
    // callbacks use the same widgets.
    retranslate();
    updateControls();
    load();
}

std::optional<QString> CopySectionsDialog::run(QWidget* parent, const InspectionTileInfo& target,
                                               const std::vector<InspectionTileInfo>& sources)
{
    CopySectionsDialog dialog(parent, target, sources);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text that executeCopy() stored just before it accepted the dialog.
    return dialog.result();
}

QString CopySectionsDialog::sectionKind(Section section)
{
    switch (section) {
    case Section::Switchboards: return QStringLiteral("Verdeler");
    case Section::Solar: return QStringLiteral("Zonnestroom-installatie");
    case Section::Defects: return QStringLiteral("Constatering");
    }
    return {};
}

QString CopySectionsDialog::actionLabel(DuplicateCopyAction action)
{
    switch (action) {
    case DuplicateCopyAction::skip: return QStringLiteral("Niet overnemen");
    case DuplicateCopyAction::copyMarked: return QStringLiteral("Overnemen en markeren");
    case DuplicateCopyAction::copyUnmarked: return QStringLiteral("Overnemen zonder markeren");
    case DuplicateCopyAction::replace: return QStringLiteral("Overnemen en bestaand vervangen");
    }
    return {};
}

// Counts only the entries of the duplicate check, not all copied records. Two marked and one
// skipped give "Onderdelen overgenomen (2 gemarkeerd, 1 overgeslagen)". Duplicates copied unmarked
// are not mentioned, so if all were, the plain sentence is returned.
QString CopySectionsDialog::summaryMessage(const std::vector<DuplicateEntry>& entries)
{
    int marked = 0;
    int replaced = 0;
    int skipped = 0;
    for (const DuplicateEntry& e : entries) {
        marked += e.action == DuplicateCopyAction::copyMarked;
        replaced += e.action == DuplicateCopyAction::replace;
        skipped += e.action == DuplicateCopyAction::skip;
    }
    QStringList parts;
    if (marked > 0)
        parts << QString::number(marked) + QStringLiteral(" gemarkeerd");
    if (replaced > 0)
        parts << QString::number(replaced) + QStringLiteral(" vervangen");
    if (skipped > 0)
        parts << QString::number(skipped) + QStringLiteral(" overgeslagen");
    if (parts.isEmpty())
        return QStringLiteral("Onderdelen overgenomen");
    return QStringLiteral("Onderdelen overgenomen (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Leaves out an empty project number or address, but always ends with a title part. An untitled
// inspection with id 12 and project number P7 becomes "P7 · Inspectie #12".
QString CopySectionsDialog::sourceLabel(const InspectionTileInfo& info)
{
    QStringList parts;
    if (!info.projectNumber.isEmpty())
        parts << info.projectNumber;
    if (!info.addressName.isEmpty())
        parts << info.addressName;
    parts << (info.title.isEmpty() ? QStringLiteral("Inspectie #") + QString::number(info.inspection.id.value_or(0))
                                   : info.title);
    return parts.join(QStringLiteral(" · "));
}

QString CopySectionsDialog::switchboardLabel(const Switchboard& record)
{
    return joinLabel(record.name, record.locationFull());
}

QString CopySectionsDialog::solarLabel(const SolarInstallation& record)
{
    const QString location = record.locationFull();
    return record.panelSublocation.isEmpty() ? location : location + QStringLiteral(" - ") + record.panelSublocation;
}

QString CopySectionsDialog::defectLabel(const Defect& record)
{
    return joinLabel(record.naamCode, record.locationFull());
}

// Static and free of dialog state, so a job can run it without touching members. Sections that are
// not asked for are not read, and the entries come out grouped by section in the order of the
// calls below.
std::vector<CopySectionsDialog::DuplicateEntry> CopySectionsDialog::findDuplicates(DatabaseService& db,
                                                                                   std::int64_t sourceId,
                                                                                   std::int64_t targetId,
                                                                                   bool switchboards, bool solar,
                                                                                   bool defects)
{
    std::vector<DuplicateEntry> entries;
    if (switchboards)
        collect(entries, Section::Switchboards, db.getSwitchboards(sourceId), db.getSwitchboards(targetId),
                &CopySectionsDialog::switchboardLabel);
    if (solar)
        collect(entries, Section::Solar, db.getSolarInstallations(sourceId), db.getSolarInstallations(targetId),
                &CopySectionsDialog::solarLabel);
    if (defects)
        collect(entries, Section::Defects, db.getDefects(sourceId), db.getDefects(targetId),
                &CopySectionsDialog::defectLabel);
    return entries;
}

QCheckBox* CopySectionsDialog::sectionBox(Section section) const
{
    return boxes_[int(section)];
}

// Returns null for an index outside the list, including any index before step two has been built.
QComboBox* CopySectionsDialog::entryChoice(int index) const
{
    return index >= 0 && index < int(entryChoices_.size()) ? entryChoices_[std::size_t(index)] : nullptr;
}

void CopySectionsDialog::retranslate()
{
    setTitle(step_ == 1 ? QStringLiteral("Onderdelen overnemen") : QStringLiteral("Duplicaten gevonden"));
}

// Decides both whether the button is enabled and whether goToDuplicateCheckOrCopy() goes on. The
// sourceId_ test is what allows that method to dereference it.
bool CopySectionsDialog::canConfirm() const
{
    return !busy_ && !loading_ && sourceId_ && (copySwitchboards_ || copySolar_ || copyDefects_);
}

void CopySectionsDialog::setBusy(bool busy)
{
    busy_ = busy;
    updateControls();
}

// Recomputes pages, texts, visibility and enabled states from the members, so code that changes
// one of them has to call this afterwards. It is the one place where busy_, loading_ and step_
// turn into what the user sees.
void CopySectionsDialog::updateControls()
{
    pages_->setCurrentIndex(loading_ ? 0 : step_);
    // The title depends on step_, so it is refreshed along with the page.
    retranslate();
    const int sourceCounts[3] = {sourceCounts_.switchboards, sourceCounts_.solar, sourceCounts_.defects};
    const int targetCounts[3] = {targetCounts_.switchboards, targetCounts_.solar, targetCounts_.defects};
    const char* titles[3] = {"Verdelers", "Zonnestroom", "Constateringen"};
    for (int i = 0; i < 3; ++i) {
        // Shows a number only when it belongs to the current source; while a new source is being
        // read the label reads "(...)".
        const QString count = sourceCountsLoaded_ && !sourceCountsLoading_
            ? QStringLiteral(" (") + QString::number(sourceCounts[i]) + QLatin1Char(')')
            : QStringLiteral(" (...)");
        boxes_[i]->setText(QString::fromUtf8(titles[i]) + count);
        boxNotes_[i]->setText(QStringLiteral("Doel heeft al: ") + QString::number(targetCounts[i]));
        // Disabling a box does not untick it. A section without source records keeps its flag, and
        // the copy loop then finds no ids for it.
        boxes_[i]->setEnabled(!busy_ && sourceCountsLoaded_ && !sourceCountsLoading_ && sourceCounts[i] > 0);
    }
    sourceChoice_->setEnabled(!busy_);
    const bool one = step_ == 1;
    cancel_->setVisible(one);
    confirm_->setVisible(one);
    back_->setVisible(!one);
    execute_->setVisible(!one);
    cancel_->setEnabled(!busy_);
    confirm_->setEnabled(canConfirm());
    back_->setEnabled(!busy_);
    execute_->setEnabled(!busy_);
    allAction_->setEnabled(!busy_);
    applyAll_->setEnabled(!busy_ && !entries_.empty());
    for (QComboBox* c : entryChoices_)
        c->setEnabled(!busy_);
    busySpinner_->setVisible(busy_);
}

void CopySectionsDialog::load()
{
    // Copied to a local so that the job captures the value and does not read a member.
    const std::int64_t targetId = target_.inspection.id.value_or(0);
    runAsync(
        this, [targetId] { return readCounts(DatabaseService::instance(), targetId); },
        [this](const Counts& counts) {
            targetCounts_ = counts;
            // The combo box shows its first item by default, so taking the first source here keeps
            // sourceId_ in line with it.
            if (!sources_.empty())
                sourceId_ = sources_.front().inspection.id;
            // Must be cleared before updateControls(), which otherwise stays on the loading page.
            loading_ = false;
            updateControls();
            loadSourceCounts();
            Q_EMIT settled();
        },
        [this](const QString& error) {
            // The dialog stays on its progress indicator; "Annuleren" still closes it.
            cancel_->setEnabled(true);
            SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Laden mislukt: ") + error));
            Q_EMIT settled();
        });
}

void CopySectionsDialog::loadSourceCounts()
{
    if (!sourceId_)
        return;
    sourceCountsLoading_ = true;
    updateControls();
    const std::int64_t sourceId = *sourceId_;
    runAsync(
        this, [sourceId] { return readCounts(DatabaseService::instance(), sourceId); },
        [this, sourceId](const Counts& counts) {
            // Drops an answer that was overtaken by another choice. If 5 is chosen and then 8, the
            // counts of 5 may arrive while sourceId_ is 8; the loading flag then stays set for the
            // request of 8.
            if (sourceId_ != sourceId)
                return;
            sourceCounts_ = counts;
            sourceCountsLoading_ = false;
            sourceCountsLoaded_ = true;
            updateControls();
            Q_EMIT settled();
        },
        [this](const QString& error) {
            SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Laden mislukt: ") + error));
            Q_EMIT settled();
        });
}

void CopySectionsDialog::chooseSource(std::int64_t inspectionId)
{
    if (busy_ || sourceId_ == inspectionId)
        return;
    sourceId_ = inspectionId;
    // The old counts belong to the previous source, so they are hidden until the new ones arrive.
    sourceCountsLoaded_ = false;
    // The set holds record ids of the previous source, which mean nothing for the new one.
    copied_.clear();
    // Brings the combo box in line when this method is called from code and not through the box.
    for (int i = 0; i < sourceChoice_->count(); ++i)
        if (sourceChoice_->itemData(i).toLongLong() == inspectionId)
            sourceChoice_->setCurrentIndex(i);
    loadSourceCounts();
}

void CopySectionsDialog::goToDuplicateCheckOrCopy()
{
    if (!canConfirm())
        return;
    setBusy(true);
    const std::int64_t sourceId = *sourceId_;
    const std::int64_t targetId = target_.inspection.id.value_or(0);
    // Locals let the job capture the ticks by value; later changes in the dialog cannot reach a
    // check that is already running.
    const bool sw = copySwitchboards_, so = copySolar_, de = copyDefects_;
    runAsync(
        this, [=] {
            return findDuplicates(DatabaseService::instance(), sourceId, targetId, sw, so, de);
        },
        [this](const std::vector<DuplicateEntry>& entries) {
            entries_ = entries;
            // The check sees the target as it is now, copies of an earlier try included.
            copied_.clear();
            // Nothing to ask, so the copy starts from step one. settled() is not emitted here,
            // because executeCopy() does so once the copy has ended.
            if (entries_.empty()) {
                busy_ = false;
                executeCopy();
                return;
            }
            // Set directly, since showStepTwo() ends with updateControls() and refreshes the
            // controls only once.
            busy_ = false;
            showStepTwo();
            Q_EMIT settled();
        },
        [this](const QString& error) {
            setBusy(false);
            SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Controle op duplicaten mislukt: ") + error));
            Q_EMIT settled();
        });
}

void CopySectionsDialog::showStepTwo()
{
    // Removes the rows of an earlier check. The pointers are cleared right away, so that
    // updateControls() does not use combo boxes waiting for deletion.
    for (QComboBox* c : entryChoices_)
        c->deleteLater();
    entryChoices_.clear();
    // takeAt() hands over the layout item but not its widget, so both are disposed of separately.
    // The closing stretch is an item without a widget, hence the test.
    while (QLayoutItem* item = entryLayout_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    duplicatesText_->setText(QString::number(entries_.size())
                             + QStringLiteral(" record(en) komen mogelijk al voor in de doelinspectie. Kies een actie "
                                              "voor alle duplicaten, of stel per record hieronder iets anders in:"));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DuplicateEntry& e = entries_[i];
        if (i > 0) {
            auto* line = new QFrame(entryList_);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #E0E2EC;"));
            entryLayout_->addWidget(line);
        }
        auto* row = new QWidget(entryList_);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        auto* title = new QLabel(sectionKind(e.section) + QStringLiteral(": ") + e.sourceLabel, row);
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        title->setWordWrap(true);
        auto* existing = new QLabel(QStringLiteral("Komt al voor als: ") + e.targetLabel, row);
        existing->setStyleSheet(QStringLiteral("font-size: 12px; color: #44474E;"));
        existing->setWordWrap(true);
        auto* choice = new QComboBox(row);
        fillActions(choice, e.action);
        // Captures the position and not a reference, because entries_ is replaced by each check.
        // Position i in entries_ and in entryChoices_ must keep meaning the same record.
        connect(choice, &QComboBox::activated, this,
                [this, i, choice](int index) { entries_[i].action = DuplicateCopyAction(choice->itemData(index).toInt()); });
        rowLayout->addWidget(title);
        rowLayout->addWidget(existing);
        rowLayout->addWidget(choice);
        entryLayout_->addWidget(row);
        entryChoices_.push_back(choice);
    }
    entryLayout_->addStretch(1);
    step_ = 2;
    // Makes room for the list, up to 85% of the parent window's height and at most 680 px: a
    // window of 700 gives 595, one of 1000 gives 680. Without a parent the size stays as it is.
    if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr)
        resize(width(), std::min(int(w->height() * 0.85), 680));
    updateControls();
}

void CopySectionsDialog::applyToAll()
{
    if (busy_)
        return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The action is set here as well as the index, since a change of index from code does not
        // fire the activated handler that normally stores it.
        entries_[i].action = actionForAll_;
        entryChoices_[i]->setCurrentIndex(int(actionForAll_));
    }
}

// Keeps the source, the ticks and the entries. Confirming again in step one runs a new check,
// which replaces the entries and clears copied_.
void CopySectionsDialog::goBack()
{
    if (busy_)
        return;
    step_ = 1;
    updateControls();
}

// Reached from the button in step two, or directly from the check when it found no duplicates.
// After a failure in step two, pressing the button again resumes with the records not yet in
// copied_.
void CopySectionsDialog::executeCopy()
{
    setBusy(true);
    const std::int64_t sourceId = sourceId_.value_or(0);
    const std::int64_t targetId = target_.inspection.id.value_or(0);
    const bool chosen[3] = {copySwitchboards_, copySolar_, copyDefects_};
    // The job works on copies of the entries and of the progress, so it shares no data with the
    // dialog while it runs.
    const std::vector<DuplicateEntry> entries = entries_;
    const auto alreadyCopied = copied_;
    runAsync(
        this, [=] {
            DatabaseService& db = DatabaseService::instance();
            CopyOutcome outcome;
            // Starts from the earlier progress, so the set that comes back can replace copied_ as
            // a whole.
            outcome.copied = alreadyCopied;
            // Exceptions are caught inside the job, because one that left it would take the
            // progress in outcome with it. That is also why no error callback is passed below.
            try {
                for (Section section : {Section::Switchboards, Section::Solar, Section::Defects}) {
                    if (!chosen[int(section)])
                        continue;
                    std::vector<std::int64_t> ids;
                    if (section == Section::Switchboards)
                        for (const Switchboard& r : db.getSwitchboards(sourceId))
                            ids.push_back(r.id.value_or(0));
                    else if (section == Section::Solar)
                        for (const SolarInstallation& r : db.getSolarInstallations(sourceId))
                            ids.push_back(r.id.value_or(0));
                    else
                        for (const Defect& r : db.getDefects(sourceId))
                            ids.push_back(r.id.value_or(0));
                    // One record per call, so that a failure leaves a clear line
                    // between what was copied and what was not.
                    for (std::int64_t id : ids) {
                        if (outcome.copied.count({section, id}))
                            continue;
                        // A record without an entry has no counterpart found in the target, so it
                        // is copied without a mark. A matching entry overrides this with the
                        // user's choice.
                        DuplicateCopyAction action = DuplicateCopyAction::copyUnmarked;
                        DatabaseService::ReplaceTargets replace;
                        for (const DuplicateEntry& e : entries) {
                            if (e.section == section && e.sourceId == id) {
                                action = e.action;
                                // Maps the source record to the target record it takes the place
                                // of; the map stays empty for the other actions.
                                if (action == DuplicateCopyAction::replace)
                                    replace[id] = e.targetId;
                            }
                        }
                        if (action != DuplicateCopyAction::skip) {
                            // The copy calls take a whole source inspection, so all its records
                            // are set to skip and then only this one gets its action. With ids 4,
                            // 5 and 6, the pass for 5 sends skip for 4 and 6.
                            DatabaseService::CopyActions actions;
                            for (std::int64_t other : ids)
                                actions[other] = DuplicateCopyAction::skip;
                            actions[id] = action;
                            if (section == Section::Switchboards)
                                db.copySwitchboardsToInspection(sourceId, targetId, actions, replace);
                            else if (section == Section::Solar)
                                db.copySolarInstallationsToInspection(sourceId, targetId, actions, replace);
                            else
                                db.copyDefectsToInspection(sourceId, targetId, actions, replace);
                        }
                        // Entered only after the call has returned, so a record whose copy threw
                        // is not in the set and is tried again on the next run.
                        outcome.copied.insert({section, id});
                    }
                }
            } catch (...) {
                outcome.error = errorText(std::current_exception());
            }
            return outcome;
        },
        [this](const CopyOutcome& outcome) {
            // Stored before the error is looked at, because after a failure this partial progress
            // is what the next attempt needs.
            copied_ = outcome.copied;
            setBusy(false);
            if (!outcome.error.isEmpty()) {
                // The dialog stays open on the step it was in, with its controls enabled again, so
                // the user can retry or leave.
                SnackMessenger::post(this, SnackMessage::failure(QStringLiteral("Overnemen mislukt: ") + outcome.error));
                Q_EMIT settled();
                return;
            }
            // Has to be set before accept(), since run() reads it as soon as exec() returns.
            result_ = summaryMessage(entries_);
            Q_EMIT settled();
            accept();
        });
}

} // namespace dovalek
