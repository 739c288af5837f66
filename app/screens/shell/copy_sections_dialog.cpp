/*
 * Drives a two-step dialog that copies records between inspections. Database work runs in queued
 * lambdas that receive copies of the ids and choices; their callbacks store the outcome in the
 * dialog's fields, and updateControls() then derives the widgets from those fields. The path is
 * load(), goToDuplicateCheckOrCopy(), step two when duplicates are found, and executeCopy(), which
 * accepts the dialog on success. A prepared answer travels the same path: followAnswer() picks it
 * up after each callback and abandonAnswer() cancels when it cannot go on.
 */
#include "app/screens/shell/copy_sections_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/db_queue.h"
#include "app/ui/load_state_view.h"
#include "app/ui/next_answer.h"
#include "app/ui/spinner.h"
#include "app/ui/state_loader.h"
#include "app/ui/theme.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"
#include "app/utils/log.h"
#include "app/widgets/choice_list.h"
#include "app/widgets/wheel_pass_through.h"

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

using Service = SectionCopyService;

// fillActions() selects an entry by the number of its action, so this list must follow the enum's
// numeric order, starting at 0.
const DuplicateCopyAction kActions[] = {DuplicateCopyAction::skip, DuplicateCopyAction::copyMarked,
                                        DuplicateCopyAction::copyUnmarked, DuplicateCopyAction::replace};

void fillActions(QComboBox* combo, DuplicateCopyAction current)
{
    for (DuplicateCopyAction a : kActions)
        combo->addItem(Service::actionLabel(a), int(a));
    combo->setCurrentIndex(int(current));
}

QString sectionTitle(const AppLocalizations& t, Service::Section section)
{
    switch (section) {
    case Service::Section::Switchboards: return t.copySectionsSwitchboards();
    case Service::Section::Solar: return t.copySectionsSolar();
    case Service::Section::Defects: return t.copySectionsDefects();
    }
    return {};
}

// The outer optional of a taken answer tells whether one was set, the inner one whether the dialog
// is to be used or cancelled. The target id is what gets recorded as asked.
NextAnswer<std::optional<CopySectionsDialog::Answer>, std::int64_t>& copySectionsDialogAnswer()
{
    static NextAnswer<std::optional<CopySectionsDialog::Answer>, std::int64_t> hook;
    return hook;
}

// The cause of a failure as the user reads it (a database in use by another
// program, a full disk), in the window's language; nothing when only the
// system's own words name it, which go to the log.
std::optional<QString> userCause(const std::exception& failure)
{
    const auto* known = dynamic_cast<const AppException*>(&failure);
    if (known && known->cause() != FailureCause::Unknown && known->inEnglish().isEmpty())
        return errorText(failure);
    logShownFailure(lcUi(), errorText(failure));
    return std::nullopt;
}

// A duplicate check's result: the entries, or why it failed.
struct Checked {
    // The failure travels as a plain value, so that the work itself can judge the exception while
    // its type is still known.
    std::vector<SectionCopyService::DuplicateEntry> entries;
    bool failed = false;
    std::optional<QString> cause;
};

// What the dialog shows first: the target's counts and those of the first source.
struct Loaded {
    Service::Counts target;
    // Stays empty when there is no source to choose from.
    std::optional<Service::Counts> source;
};

} // namespace

// Builds both steps, the buttons and the failure label before the first updateControls(), which
// touches nearly all of them without a null check. load() comes last, as its callback does the
// same.
CopySectionsDialog::CopySectionsDialog(QWidget* parent, std::int64_t targetId, std::vector<CopySource> sources)
    : DialogFrame(parent)
    , targetId_(targetId)
    , sources_(std::move(sources))
{
    setObjectName(QStringLiteral("CopySectionsDialog"));
    setRelativeWidth(0.9, 360, 640);
    const AppLocalizations t = AppLocalizations::of(this);
    view_ = new LoadStateView(this);
    steps_ = new QStackedWidget;
    view_->setContent(steps_);
    bodyLayout()->addWidget(view_);
    loader_ = new StateLoader(this, view_);
    loader_->setErrorText(
        [this](const QString& error) { return AppLocalizations::of(this).copySectionsLoadFailed() + error; });
    connect(loader_, &StateLoader::loaded, this, &CopySectionsDialog::settled);
    // Connected after settled, so listeners hear of the failed load first. A prepared answer has
    // no way forward after that, and cancelling keeps exec() from waiting for a user.
    connect(loader_, &StateLoader::loaded, this, [this] {
        if (view_->state() == LoadStateView::State::Error)
            abandonAnswer();
    });
    // load() fetches the target's counts and those of the current source, so a retry also makes up
    // for a failed count after a change of source.
    connect(view_, &LoadStateView::retryRequested, this, &CopySectionsDialog::load);

    // Step one.
    auto* one = new QWidget(steps_);
    auto* oneLayout = new QVBoxLayout(one);
    oneLayout->setContentsMargins(0, 0, 0, 0);
    oneLayout->addWidget(new QLabel(t.copySectionsSourceLabel(), one));
    sourceChoice_ = new QComboBox(one);
    sourceChoice_->setObjectName(QStringLiteral("CopySource"));
    sourceChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sourceChoice_->setMinimumContentsLength(20);
    passWheelToPage(sourceChoice_);
    useChoiceList(sourceChoice_);
    for (const CopySource& source : sources_)
        sourceChoice_->addItem(Service::sourceLabel(source), QVariant::fromValue<qint64>(source.id));
    // activated comes only from a user's choice, not from setCurrentIndex(), so chooseSource() can
    // move the selection without calling itself again.
    connect(sourceChoice_, &QComboBox::activated, this,
            [this](int index) { chooseSource(sourceChoice_->itemData(index).toLongLong()); });
    oneLayout->addWidget(sourceChoice_);
    oneLayout->addSpacing(12);
    oneLayout->addWidget(new QLabel(t.copySectionsSectionsLabel(), one));
    for (Section section : Service::kSections) {
        // The section's number is also its place in boxes_ and boxNotes_, which hold three, so it
        // has to stay within 0 to 2.
        const int i = int(section);
        boxes_[i] = new QCheckBox(one);
        // Ticked before toggled is connected: sections_ already starts with every section, and
        // updateControls() would reach for boxes and buttons that do not exist yet.
        boxes_[i]->setChecked(true);
        boxes_[i]->setObjectName(QStringLiteral("CopySection%1").arg(i));
        boxNotes_[i] = new QLabel(one);
        boxNotes_[i]->setObjectName(QStringLiteral("CopySectionNote"));
        boxNotes_[i]->setProperty("copySectionNote", true);
        connect(boxes_[i], &QCheckBox::toggled, this, [this, section](bool on) {
            if (on)
                sections_.insert(section);
            else
                sections_.erase(section);
            updateControls();
        });
        oneLayout->addWidget(boxes_[i]);
        oneLayout->addWidget(boxNotes_[i]);
    }
    oneLayout->addStretch(1);
    steps_->addWidget(one);

    // Step two.
    auto* two = new QWidget(steps_);
    auto* twoLayout = new QVBoxLayout(two);
    twoLayout->setContentsMargins(0, 0, 0, 0);
    duplicatesText_ = new QLabel(two);
    duplicatesText_->setObjectName(QStringLiteral("CopyDuplicatesText"));
    duplicatesText_->setWordWrap(true);
    twoLayout->addWidget(duplicatesText_);
    auto* allRow = new QHBoxLayout;
    allAction_ = new QComboBox(two);
    allAction_->setObjectName(QStringLiteral("CopyAllAction"));
    passWheelToPage(allAction_);
    useChoiceList(allAction_);
    fillActions(allAction_, actionForAll_);
    connect(allAction_, &QComboBox::activated, this,
            [this](int index) { actionForAll_ = DuplicateCopyAction(allAction_->itemData(index).toInt()); });
    applyAll_ = new QPushButton(t.copySectionsApplyAll(), two);
    applyAll_->setObjectName(QStringLiteral("CopyApplyAll"));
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
    steps_->addWidget(two);

    // Buttons.
    back_ = new QPushButton(t.copySectionsBack(), this);
    back_->setObjectName(QStringLiteral("CopyBack"));
    connect(back_, &QPushButton::clicked, this, &CopySectionsDialog::goBack);
    cancel_ = new QPushButton(t.copySectionsCancel(), this);
    cancel_->setObjectName(QStringLiteral("CopyCancel"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    confirm_ = new QPushButton(t.copySectionsConfirm(), this);
    confirm_->setObjectName(QStringLiteral("CopyConfirm"));
    confirm_->setProperty("filled", true);
    // Return anywhere runs the step's own action while it can run: the
    // check on step one, the copy on step two (updateControls).
    connect(confirm_, &QPushButton::clicked, this, &CopySectionsDialog::goToDuplicateCheckOrCopy);
    execute_ = new QPushButton(t.copySectionsExecute(), this);
    execute_->setObjectName(QStringLiteral("CopyExecute"));
    execute_->setProperty("filled", true);
    connect(execute_, &QPushButton::clicked, this, &CopySectionsDialog::executeCopy);
    buttonRow()->addWidget(back_);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(confirm_);
    buttonRow()->addWidget(execute_);

    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("CopyFailure"));
    failure_->setWordWrap(true);
    failure_->setTextFormat(Qt::PlainText);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette failurePalette = failure_->palette();
    failurePalette.setColor(QPalette::WindowText, Theme::colors().error);
    failure_->setPalette(failurePalette);
    failure_->hide();
    // Just above the buttons, under both steps.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // Counts on the button row being the last item of the frame's layout. With three items the
    // label goes in at index 2 and the buttons move to index 3.
    outer->insertWidget(outer->count() - 1, failure_);

    // Set directly, because chooseSource() refuses while loading_ is true, as it is here; load()
    // fetches this source's counts along with the target's. With no sources the id stays empty and
    // canConfirm() stays false.
    if (!sources_.empty())
        sourceId_ = sources_.front().id;
    retranslate();
    updateControls();
    load();
}

std::optional<QString> CopySectionsDialog::run(QWidget* parent, std::int64_t targetId,
                                               const std::vector<CopySource>& sources)
{
    std::optional<Answer> answer;
    if (auto given = copySectionsDialogAnswer().take(targetId)) {
        // An answer that was set but holds nothing means cancelled, so no dialog is built.
        if (!*given)
            return std::nullopt;
        answer = *given;
    }
    CopySectionsDialog dialog(parent, targetId, sources);
    // Must be in place before the first load's callback runs, since followAnswer() does nothing
    // without it.
    dialog.answer_ = answer;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

void CopySectionsDialog::setNextAnswer(std::optional<Answer> answer)
{
    copySectionsDialogAnswer().set(std::move(answer));
}

// Takes the prepared answer one stage further and returns; the callback of the load or check it
// starts calls it again. So it may pass here several times: once to change the source, once to
// tick the sections and confirm, and once on step two to set the actions and copy.
void CopySectionsDialog::followAnswer()
{
    if (!answer_ || busy_ || loading_)
        return;
    if (step_ == 2) {
        allAction_->setCurrentIndex(int(answer_->forDuplicates));
        // setCurrentIndex() does not emit activated, so the field that applyToAll() reads has to
        // be set as well.
        actionForAll_ = answer_->forDuplicates;
        applyToAll();
        executeCopy();
        return;
    }
    if (sourceId_ != answer_->sourceId) {
        chooseSource(answer_->sourceId); // its counts come back here
        return;
    }
    if (!sourceCountsLoaded_)
        return;
    // setChecked() emits toggled when the state changes, and that handler keeps sections_ in step
    // with the boxes.
    for (Section section : Service::kSections)
        boxes_[int(section)]->setChecked(answer_->sections.count(section) > 0);
    // For example, the answer ticks only sections that are empty in this source. No work would
    // start, so no callback would ever carry the answer on.
    if (!canConfirm()) {
        abandonAnswer();
        return;
    }
    goToDuplicateCheckOrCopy();
}

void CopySectionsDialog::abandonAnswer()
{
    if (!answer_)
        return;
    // Dropped before the dialog closes, so that a later callback finds no answer to follow.
    answer_.reset();
    reject();
}

QCheckBox* CopySectionsDialog::sectionBox(Section section) const
{
    return boxes_[int(section)];
}

QComboBox* CopySectionsDialog::entryChoice(int index) const
{
    return index >= 0 && index < int(entryChoices_.size()) ? entryChoices_[std::size_t(index)] : nullptr;
}

void CopySectionsDialog::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(step_ == 1 ? t.copySectionsTitle() : t.copySectionsDuplicatesTitle());
    if (failure_)
        showFailureText();
}

SectionCopyService::Sections CopySectionsDialog::chosenSections() const
{
    // A ticked box of a section the source does not have chooses nothing.
    Service::Sections chosen;
    if (!sourceCountsLoaded_)
        return chosen;
    // With switchboards and solar ticked, and counts of 4 and 0, only switchboards is chosen.
    for (Section section : sections_)
        if (sourceCounts_.of(section) > 0)
            chosen.insert(section);
    return chosen;
}

// The one test for starting a check, used for the button's state and again in
// goToDuplicateCheckOrCopy(), which can also be called from code. A source whose counts are not in
// yet gives no chosen sections and so fails here too.
bool CopySectionsDialog::canConfirm() const
{
    return !busy_ && !loading_ && sourceId_ && !chosenSections().empty();
}

// Starting work wipes the message of the previous attempt; ending it leaves the message alone, so
// a failure handler can call setBusy(false) and showFailure() together.
void CopySectionsDialog::setBusy(bool busy)
{
    busy_ = busy;
    if (busy)
        showFailure(Failed::Nothing, std::nullopt);
    updateControls();
}

// Keeps the kind of failure and its cause rather than the finished sentence, so that retranslate()
// can build the text again in another language. The cause itself stays as it was worded when it
// arrived.
void CopySectionsDialog::showFailure(Failed what, const std::optional<QString>& cause)
{
    failed_ = what;
    failureCause_ = cause;
    showFailureText();
    if (what != Failed::Nothing)
        logShownFailure(lcUi(), failure_->text());
    // The message changes the height the dialog needs; before it is shown there is nothing to fit
    // again.
    if (isVisible())
        refit();
}

void CopySectionsDialog::showFailureText()
{
    const AppLocalizations t = AppLocalizations::of(this);
    if (failed_ == Failed::Nothing) {
        failure_->clear();
        failure_->hide();
        return;
    }
    const bool check = failed_ == Failed::Check;
    QString text = check ? t.copySectionsCheckFailed() : t.copySectionsCopyFailed();
    // A cause of "disk full" gives the failure text, then ": disk full.", and the advice on a new
    // line. Without a cause the full stop follows the failure text directly.
    if (failureCause_)
        text += QStringLiteral(": ") + *failureCause_;
    text += QStringLiteral(".\n") + (check ? t.copySectionsCheckRetry() : t.copySectionsCopyRetry());
    failure_->setText(text);
    failure_->show();
}

// Sets pages, texts and enabled states from step_, busy_, the counts and the choices, and changes
// none of those. Call it after changing one of them, or the widgets keep showing the former state.
void CopySectionsDialog::updateControls()
{
    const AppLocalizations t = AppLocalizations::of(this);
    // Steps count from 1, the stacked pages from 0.
    steps_->setCurrentIndex(step_ - 1);
    retranslate();
    for (Section section : Service::kSections) {
        const int i = int(section);
        const QString count = sourceCountsLoaded_
                                  ? QStringLiteral(" (") + QString::number(sourceCounts_.of(section)) + QLatin1Char(')')
                                  : t.copySectionsCounting();
        boxes_[i]->setText(sectionTitle(t, section) + count);
        boxNotes_[i]->setText(t.copySectionsTargetHas() + QString::number(targetCounts_.of(section)));
        // A box for an empty section is greyed but keeps its tick, so the section counts again
        // when a source that does have it is chosen.
        boxes_[i]->setEnabled(!busy_ && sourceCountsLoaded_ && sourceCounts_.of(section) > 0);
    }
    sourceChoice_->setEnabled(!busy_);
    const bool one = step_ == 1;
    cancel_->setVisible(one);
    confirm_->setVisible(one);
    // Only one of the two action buttons is the default at a time, so Return cannot start the
    // hidden step's action.
    confirm_->setDefault(one);
    execute_->setDefault(!one);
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
    // The button whose work runs shows it turning in place of its text.
    Spinner::setButtonBusy(confirm_, busy_ && one);
    Spinner::setButtonBusy(execute_, busy_ && !one);
}

void CopySectionsDialog::load()
{
    // The work gets copies of the ids, so it does not read the dialog's fields while it runs on
    // the queue.
    const std::int64_t targetId = targetId_;
    const std::optional<std::int64_t> sourceId = sourceId_;
    loader_->load(
        [targetId, sourceId] {
            Service service(DatabaseService::instance());
            Loaded loaded{service.counts(targetId), std::nullopt};
            if (sourceId)
                loaded.source = service.counts(*sourceId);
            return loaded;
        },
        [this](const Loaded& loaded) {
            targetCounts_ = loaded.target;
            if (loaded.source) {
                sourceCounts_ = *loaded.source;
                sourceCountsLoaded_ = true;
            }
            // Cleared only when a load succeeds: after a failed first load, confirming and
            // changing the source stay blocked until a retry works.
            loading_ = false;
            updateControls();
            followAnswer();
        });
}

void CopySectionsDialog::loadSourceCounts()
{
    // Lowered before the new load starts, so that the former source's counts cannot be shown or
    // confirmed for the new one.
    sourceCountsLoaded_ = false;
    updateControls();
    const std::int64_t sourceId = *sourceId_;
    loader_->load([sourceId] { return Service(DatabaseService::instance()).counts(sourceId); },
                  [this](const Service::Counts& counts) {
                      sourceCounts_ = counts;
                      sourceCountsLoaded_ = true;
                      updateControls();
                      followAnswer();
                  });
}

void CopySectionsDialog::chooseSource(std::int64_t inspectionId)
{
    // Choosing the current source again stops here, which also keeps copied_ for a second try.
    if (busy_ || loading_ || sourceId_ == inspectionId)
        return;
    sourceId_ = inspectionId;
    // These are records of the former source and say nothing about the new one.
    copied_.clear();
    // Needed when the call comes from code; after a user's choice the box already stands there.
    for (int i = 0; i < sourceChoice_->count(); ++i)
        if (sourceChoice_->itemData(i).toLongLong() == inspectionId)
            sourceChoice_->setCurrentIndex(i);
    loadSourceCounts();
}

void CopySectionsDialog::goToDuplicateCheckOrCopy()
{
    if (!canConfirm())
        return;
    // Taken before the work is queued: a second click then fails canConfirm(), and the controls
    // that could change the choices are disabled.
    setBusy(true);
    const std::int64_t sourceId = *sourceId_;
    const std::int64_t targetId = targetId_;
    const Service::Sections sections = chosenSections();
    DbQueue::of(this).run(
        this,
        [sourceId, targetId, sections] {
            Checked checked;
            // Caught inside the work because the error callback below receives only a text, while
            // userCause() needs the exception itself to tell a known cause from an unknown one.
            try {
                checked.entries = Service(DatabaseService::instance()).findDuplicates(sourceId, targetId, sections);
            } catch (const std::exception& e) {
                checked.failed = true;
                checked.cause = userCause(e);
            }
            return checked;
        },
        [this](const Checked& checked) {
            if (checked.failed) {
                // The dialog stays on its step with every choice, and says why.
                setBusy(false);
                showFailure(Failed::Check, checked.cause);
                Q_EMIT settled();
                abandonAnswer();
                return;
            }
            entries_ = checked.entries;
            // The check sees the target as it is now, copies of an earlier try included.
            copied_.clear();
            // Set directly rather than through setBusy(): executeCopy() raises it again at once,
            // and showStepTwo() ends with updateControls() itself. It must be false before
            // followAnswer(), which does nothing while busy.
            busy_ = false;
            // Nothing to ask, so step two is skipped; step_ stays 1 and the confirm button keeps
            // its spinner during the copy.
            if (entries_.empty()) {
                executeCopy();
                return;
            }
            showStepTwo();
            Q_EMIT settled();
            followAnswer();
        },
        [this](const QString& error) {
            logShownFailure(lcUi(), error);
            setBusy(false);
            showFailure(Failed::Check, std::nullopt);
            Q_EMIT settled();
            abandonAnswer();
        });
}

// Rebuilds the rows from entries_, as it can run again after goBack() and a new check. Row i,
// entryChoices_[i] and entries_[i] belong together, and applyToAll() and the handlers below depend
// on that.
void CopySectionsDialog::showStepTwo()
{
    const AppLocalizations t = AppLocalizations::of(this);
    for (QComboBox* c : entryChoices_)
        c->deleteLater();
    entryChoices_.clear();
    // takeAt() hands over the layout item, and deleting that does not delete its widget, so the
    // widget is scheduled for deletion separately.
    while (QLayoutItem* item = entryLayout_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    duplicatesText_->setText(QString::number(entries_.size()) + t.copySectionsDuplicatesFound());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DuplicateEntry& e = entries_[i];
        // Lines go between rows only: three entries get two dividers.
        if (i > 0) {
            auto* line = new QFrame(entryList_);
            line->setObjectName(QStringLiteral("CopyEntryDivider"));
            line->setProperty("copyEntryDivider", true);
            line->setFrameShape(QFrame::HLine);
            entryLayout_->addWidget(line);
        }
        auto* row = new QWidget(entryList_);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        auto* title = new QLabel(Service::sectionKind(e.section) + QStringLiteral(": ") + e.sourceLabel, row);
        title->setObjectName(QStringLiteral("CopyEntryTitle"));
        title->setProperty("copyEntryTitle", true);
        title->setWordWrap(true);
        auto* existing = new QLabel(t.copySectionsExistsAs() + e.targetLabel, row);
        existing->setObjectName(QStringLiteral("CopyEntryExisting"));
        existing->setProperty("copyEntryExisting", true);
        existing->setWordWrap(true);
        auto* choice = new QComboBox(row);
        choice->setObjectName(QStringLiteral("CopyEntryAction%1").arg(i));
        passWheelToPage(choice);
        useChoiceList(choice);
        fillActions(choice, e.action);
        // Captures the position, not a reference to the entry, because a new check replaces the
        // contents of entries_.
        connect(choice, &QComboBox::activated, this, [this, i, choice](int index) {
            entries_[i].action = DuplicateCopyAction(choice->itemData(index).toInt());
        });
        rowLayout->addWidget(title);
        rowLayout->addWidget(existing);
        rowLayout->addWidget(choice);
        entryLayout_->addWidget(row);
        entryChoices_.push_back(choice);
    }
    entryLayout_->addStretch(1);
    step_ = 2;
    // Grown from the first step's height: centred on the window again, its buttons in sight.
    refit();
    updateControls();
    // The step's first choice, not whichever button the hidden "Overnemen" left the focus to.
    allAction_->setFocus(Qt::OtherFocusReason);
}

void CopySectionsDialog::applyToAll()
{
    if (busy_)
        return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Entry and box are both written, as setCurrentIndex() does not emit the activated signal
        // that would otherwise update the entry.
        entries_[i].action = actionForAll_;
        entryChoices_[i]->setCurrentIndex(int(actionForAll_));
    }
}

// Leaves entries_ as it is. Confirming again runs a new check whose result replaces it, so actions
// picked on step two do not carry over.
void CopySectionsDialog::goBack()
{
    if (busy_)
        return;
    step_ = 1;
    updateControls();
    sourceChoice_->setFocus(Qt::OtherFocusReason);
}

// Started from step two, or directly by a check that found no duplicates; in that case entries_ is
// empty. The sections are derived again here, and match those checked because step two offers no
// way to change them.
void CopySectionsDialog::executeCopy()
{
    setBusy(true);
    const std::int64_t sourceId = sourceId_.value_or(0);
    const std::int64_t targetId = targetId_;
    const Service::Sections sections = chosenSections();
    const std::vector<DuplicateEntry> entries = entries_;
    const Service::Copied alreadyCopied = copied_;
    // Shared by both ways to fail: an error reported in the outcome and one raised by the queued
    // work. settled goes out before a prepared answer is abandoned, so listeners see the message
    // while the dialog is still open.
    const auto failed = [this](const QString& error) {
        setBusy(false);
        // The service names a database's cause in the window's language.
        showFailure(Failed::Copy, error);
        Q_EMIT settled();
        abandonAnswer();
    };
    DbQueue::of(this).run(
        this,
        [sourceId, targetId, sections, entries, alreadyCopied] {
            return Service(DatabaseService::instance()).execute(sourceId, targetId, sections, entries, alreadyCopied);
        },
        [this, failed](const Service::Outcome& outcome) {
            // Stored before the error is looked at, since a failed copy may have dealt with part
            // of the records. If two of five are reported as copied, the next try passes those two
            // along as alreadyCopied.
            copied_ = outcome.copied;
            if (outcome.error) {
                failed(*outcome.error);
                return;
            }
            setBusy(false);
            // Has to be set before accept(), because run() reads result() once exec() returns.
            result_ = Service::summaryMessage(entries_);
            Q_EMIT settled();
            accept();
        },
        failed);
}

} // namespace dovalek
