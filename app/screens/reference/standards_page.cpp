/*
 * Edits the option lists behind a column of categories, with one card list for each. The category
 * number ties everything together: the same index selects the row in categories_, the page in
 * stack_, the entries in lists_, the model, the view, the label and the database key. lists_ holds
 * what was last read and is not edited in place: a change is written in a queued job, and the list
 * read back afterwards replaces entries and cards together. Deleting everything and importing can
 * touch many categories, so those read all lists again.
 */
#include "app/screens/reference/standards_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/reference/card_clicks.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/workbooks/standards_export_service.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace dovalek {

namespace {

using L = AppLocalizations;
using Text = QString (L::*)() const;

// The labels in the order of StandardsExportService::categories().
const Text kLabels[] = {
    &L::catSystem,
    &L::catProtection,
    &L::catKarakteristiek,
    &L::catProtectionClass,
    &L::catCable,
    &L::catCableLength,
    &L::catCableType,
    &L::catMainSwitch,
    &L::catMainSwitchPoles,
    &L::catLocation,
    &L::catLocationA,
    &L::catLocationB,
    &L::catAarding,
    &L::catInspectionReason,
    &L::catInverter,
    &L::catPanel,
    &L::catInspectionScope,
    &L::catInspectionTermBasis,
    &L::catNoodverlichtingMerk,
    &L::catNoodverlichtingLichtbron,
    &L::catNoodverlichtingAccu,
    &L::catNoodverlichtingType,
    &L::catNoodverlichtingSteker,
    &L::catNoodverlichtingHoogte,
    &L::catNoodverlichtingFunctie,
    &L::catNoodverlichtingMontage,
};
// Taken from the labels, 26 at present, and used as the length of the per-category lists on the
// page. A new category needs a label above, at the position it has in the service.
constexpr int kCategoryCount = int(std::size(kLabels));

const QString kStandardEdit = QStringLiteral("edit");
const QString kStandardDelete = QStringLiteral("delete");

QListView* makeList(QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(QStringLiteral("StandardsList"));
    // One title and one subtitle line: every card is as high as the next,
    // so a thousand entries are laid out without measuring each.
    list->setUniformItemSizes(true);
    list->setResizeMode(QListView::Adjust);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalScrollBar()->setSingleStep(24);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setMouseTracking(true);
    return list;
}

} // namespace

// The position of a key is the category number; code here that needs the database key of a
// category takes it from this list.
QStringList StandardsPage::keys()
{
    QStringList keys;
    for (const StandardsExportService::Category& c : StandardsExportService::categories())
        keys << c.key;
    return keys;
}

QStringList StandardsPage::labels(const AppLocalizations& t)
{
    QStringList labels;
    for (const Text label : kLabels)
        labels << (t.*label)();
    return labels;
}

// Makes one query per category and keeps the results in key order, so an empty category still has
// its place as an empty list. Takes the database and no page, so it can run inside a queued job.
StandardsPage::Lists StandardsPage::read(DatabaseService& db)
{
    Lists lists;
    lists.reserve(kCategoryCount);
    for (const QString& key : keys())
        lists.push_back(db.getStandards(key));
    return lists;
}

// The value is put behind a translated prefix, which is one reason why the cards have to be built
// again after a change of language.
RegisterItem StandardsPage::itemOf(const Standard& entry, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = entry.id.value_or(0);
    item.title = entry.displayName;
    item.subtitle = t.refValuePrefix() + entry.value;
    item.buttons = {{kStandardEdit, IconKind::Edit, c.onSurfaceVariant, t.refEdit(), {}},
                    {kStandardDelete, IconKind::Delete, c.error, t.deleteLabel(), {}}};
    return item;
}

// Changes only the two texts, so id and category stay those of the entry passed in. A value of B16
// with spaces around it and a blank name gives B16 for both, while a blank value gives nothing,
// even when a name was typed.
std::optional<Standard> StandardsPage::entryFrom(Standard entry, const QString& value, const QString& displayName)
{
    // Trimmed on entry: the workbook trims its cells, so an entry sent out and
    // read back matches itself instead of coming back as a second one.
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    const QString name = displayName.trimmed();
    entry.value = v;
    entry.displayName = name.isEmpty() ? v : name;
    return entry;
}

namespace {

// Measures a row as tall as its text wrapped in the list's width: the list
// view's own measure keeps every row on one line and cuts a long label.
class WrappedRowDelegate : public QStyledItemDelegate {
public:
    WrappedRowDelegate(QSize padding, QObject* parent)
        : QStyledItemDelegate(parent)
        , padding_(padding)
    {
    }

    // Works from the width to the height. With a viewport 220 wide and a padding of 12 by 10, the
    // text gets 220 - 24 - 12 = 184 pixels; if it wraps to 32 pixels high, the row becomes 32 + 20
    // = 52 high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(opt.widget);
        // The viewport can be narrower than the view, by a scroll bar for instance, so it decides
        // where the text wraps.
        const int width = view ? view->viewport()->width() : StandardsPage::categoryColumnWidth;
        // The row's text margins and the selection's rounding take a little more than the padding.
        const int textWidth = std::max(40, width - 2 * padding_.width() - 12);
        // The height of 10000 is only an upper bound; the rectangle returned is as high as the
        // wrapped lines need.
        const QRect text = QFontMetrics(opt.font).boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap,
                                                               opt.text);
        return {width, text.height() + 2 * padding_.height()};
    }

private:
    QSize padding_;
};

} // namespace

// lists_ gets its full length at once, because refreshFace() and retranslate() index it before the
// first read has come back.
StandardsPage::StandardsPage(QWidget* parent)
    : DataPage(parent)
    , lists_(std::size_t(kCategoryCount))
{
    setObjectName(QStringLiteral("StandardsPage"));
    // Compares the numbers only, and only in builds with assertions; the order of kLabels has to
    // be kept by hand.
    Q_ASSERT(StandardsExportService::categories().size() == std::size_t(kCategoryCount));
    clearAction_ = appBar()->addAction(IconKind::Sweep, QString(), [this] { deleteAllEverywhere(); });
    clearAction_->setObjectName(QStringLiteral("StandardsClearAllAction"));
    importAction_ = appBar()->addAction(IconKind::Upload, QString(), [this] { pickAndImport(); });
    importAction_->setObjectName(QStringLiteral("StandardsImportAction"));
    exportAction_ = appBar()->addAction(IconKind::Table, QString(), [this] { exportToExcel(); });
    exportAction_->setObjectName(QStringLiteral("StandardsExportAction"));
    workbook_ = new WorkbookActions(this, importAction_, exportAction_,
                                    {&L::selectXlsxFile, &L::refImportFailed, &L::refExportFailed});

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("StandardsBody"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    categories_ = new QListWidget(body);
    // The picker lists' look: padded rows, the chosen one tinted.
    categories_->setObjectName(QStringLiteral("PickerList"));
    categories_->setProperty("pickerList", true);
    categories_->setFixedWidth(categoryColumnWidth);
    categories_->setFrameShape(QFrame::NoFrame);
    categories_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long label takes a second line rather than an ellipsis.
    categories_->setWordWrap(true);
    categories_->setTextElideMode(Qt::ElideNone);
    categories_->setResizeMode(QListView::Adjust);
    categories_->setItemDelegate(new WrappedRowDelegate(categoryPadding, categories_));
    // Empty rows for now; retranslate() writes the labels into them by index.
    for (int i = 0; i < kCategoryCount; ++i)
        categories_->addItem(QString());
    // Chosen before the signal is connected: selectCategory() uses stack_, which is not created
    // yet.
    categories_->setCurrentRow(0);
    connect(categories_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            selectCategory(r);
    });
    row->addWidget(categories_);

    auto* divider = new QFrame(body);
    divider->setObjectName(QStringLiteral("StandardsDivider"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    row->addWidget(divider);

    auto* right = new QWidget(body);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    stack_ = new QStackedWidget(right);
    stack_->setObjectName(QStringLiteral("StandardsLists"));
    // A view and a model for each category, so switching keeps the scroll position and builds no
    // cards.
    for (int i = 0; i < kCategoryCount; ++i) {
        QListView* list = makeList(stack_);
        auto* model = new RegisterModel(list);
        list->setModel(model);
        auto* delegate = new CardRowDelegate(list);
        list->setItemDelegate(delegate);
        connect(new CardClicks(list, delegate, kStandardEdit), &CardClicks::clicked, this, &StandardsPage::rowButton);
        stack_->addWidget(list);
        views_.push_back(list);
        models_.push_back(model);
    }
    // The stack and the empty text both take the stretch; refreshFace() shows one of them at a
    // time, so the buttons below stay in place.
    column->addWidget(stack_, 1);
    empty_ = new QLabel(right);
    empty_->setObjectName(QStringLiteral("RegisterEmptyText"));
    empty_->setProperty("registerEmptyText", true);
    empty_->setAlignment(Qt::AlignCenter);
    column->addWidget(empty_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    add_ = new QPushButton(right);
    add_->setObjectName(QStringLiteral("StandardsAdd"));
    add_->setProperty("filled", true);
    add_->setIcon(Icons::icon(IconKind::Add, Theme::colors().onPrimary, 18));
    connect(add_, &QPushButton::clicked, this, &StandardsPage::addEntry);
    buttons->addWidget(add_);
    deleteAll_ = new QPushButton(right);
    deleteAll_->setObjectName(QStringLiteral("StandardsDeleteAll"));
    deleteAll_->setProperty("destructiveOutlined", true);
    deleteAll_->setIcon(Icons::icon(IconKind::Sweep, Theme::colors().error, 18));
    connect(deleteAll_, &QPushButton::clicked, this, &StandardsPage::deleteAllInCategory);
    buttons->addWidget(deleteAll_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addWidget(right, 1);

    overlay_ = new FileDropOverlay(body);

    overlay_->setText(&AppLocalizations::dropXlsxHere);
    connect(overlay_, &FileDropOverlay::dropped, this, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            runImport(paths.first());
    });
    setContent(body);
    retranslate();
    refreshFace();
    reload();
}

void StandardsPage::reload()
{
    load([] { return read(DatabaseService::instance()); }, [this](Lists lists) { show(std::move(lists)); });
}

// Fewer lists than categories leave the remaining ones as they were. refreshFace() has to come
// after the loop, because it looks at the new entries of the current category.
void StandardsPage::show(Lists lists)
{
    for (int i = 0; i < kCategoryCount && std::size_t(i) < lists.size(); ++i)
        showCategory(i, std::move(lists[std::size_t(i)]));
    refreshFace();
    refreshTableCount();
}

// tableCount_ is the number deleteAllEverywhere() puts in its question. It is fetched ahead of
// time, and a failed count leaves the previous one in place.
void StandardsPage::refreshTableCount()
{
    // Behind the read or write just queued, so it counts what they left.
    DbQueue::of(this).run(
        this, [] { return DatabaseService::instance().getStandardsCount(); },
        [this](std::int64_t count) { tableCount_ = count; },
        [this](const QString& error) { showError(AppLocalizations::of(this).refDbFailed() + error); });
}

// The cards are built before entries is moved into lists_, as they are made from it. Being passed
// by value, entries may be a copy of the very list it replaces, as in retranslate(). Whether the
// list or the empty text shows is not updated here; after a read or write the callers do that with
// refreshFace().
void StandardsPage::showCategory(int category, std::vector<Standard> entries)
{
    const auto t = AppLocalizations::of(this);
    std::vector<RegisterItem> items;
    items.reserve(entries.size());
    for (const Standard& s : entries)
        items.push_back(itemOf(s, t));
    models_[std::size_t(category)]->setItems(std::move(items));
    lists_[std::size_t(category)] = std::move(entries);
}

void StandardsPage::selectCategory(int index)
{
    if (index < 0 || index >= kCategoryCount)
        return;
    current_ = index;
    // Setting the row emits currentRowChanged, which enters this method again; by then the row
    // equals the index, so the second pass does not set it once more.
    if (categories_->currentRow() != index)
        categories_->setCurrentRow(index);
    stack_->setCurrentIndex(index);
    refreshFace();
}

// Looks only at the current category. Adding stays possible in an empty one, while deleting all is
// disabled there.
void StandardsPage::refreshFace()
{
    const bool empty = lists_[std::size_t(current_)].empty();
    stack_->setVisible(!empty);
    empty_->setVisible(empty);
    deleteAll_->setEnabled(!empty);
}

void StandardsPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.standards());
    clearAction_->setToolTip(t.deleteAllStandardsEverywhere());
    importAction_->setToolTip(t.importFromExcel());
    exportAction_->setToolTip(t.exportToExcel());
    const QStringList names = labels(t);
    for (int i = 0; i < kCategoryCount; ++i)
        categories_->item(i)->setText(names[i]);
    empty_->setText(t.noItems());
    add_->setText(t.add());
    deleteAll_->setText(t.deleteAllReportTemplates());
    // Cards hold translated texts and are built again from the kept entries, without a read. Empty
    // categories have no cards to change.
    for (int i = 0; i < kCategoryCount; ++i)
        if (!lists_[std::size_t(i)].empty())
            showCategory(i, lists_[std::size_t(i)]);
}

// The pointer leads into lists_ and is valid only until showCategory() replaces that list, so
// callers copy what they need before they open a dialog. An entry without an id never matches.
const Standard* StandardsPage::find(int category, std::int64_t id) const
{
    for (const Standard& s : lists_[std::size_t(category)])
        if (s.id == id)
            return &s;
    return nullptr;
}

void StandardsPage::rowButton(std::int64_t id, const QString& key)
{
    // Queued: the dialog opens after the click's press and release are done.
    QTimer::singleShot(0, this, [this, id, key] {
        if (key == kStandardDelete)
            deleteEntry(id);
        else
            editEntry(id);
    });
}

// Wraps the write so that it names no entry; writeThenShow() then reads the list again without
// scrolling.
void StandardsPage::writeThenReload(int category, std::function<void()> write)
{
    writeThenShow(category, [write = std::move(write)]() -> std::optional<std::int64_t> {
        write();
        return std::nullopt;
    });
}

// Write and read go into one job, in that order, so the list shown already contains the change.
// The category is fixed by the caller, so the answer reaches the right list even if the user has
// switched meanwhile. On an error the list stays as it was.
void StandardsPage::writeThenShow(int category, std::function<std::optional<std::int64_t>()> write)
{
    const QString key = keys()[category];
    DbQueue::of(this).run(
        this,
        [write = std::move(write), key] {
            const std::optional<std::int64_t> shown = write();
            return std::make_pair(shown, DatabaseService::instance().getStandards(key));
        },
        [this, category](std::pair<std::optional<std::int64_t>, std::vector<Standard>> result) {
            // The model must have the new entries before rowOf() can find the new id; a row of -1
            // means there is nothing to scroll to.
            showCategory(category, std::move(result.second));
            refreshFace();
            refreshTableCount();
            // A new entry lands at the end of a long list: the user sees it arrive.
            if (const int row = result.first ? models_[std::size_t(category)]->rowOf(*result.first) : -1; row >= 0)
                views_[std::size_t(category)]->scrollTo(models_[std::size_t(category)]->index(row));
            Q_EMIT listWritten();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).refDbFailed() + error);
            // Also sent after a failure, so whoever waits for the write to end is not left
            // waiting.
            Q_EMIT listWritten();
        });
}

void StandardsPage::addEntry()
{
    const auto t = AppLocalizations::of(this);
    // Fixed before the dialog, so label, key and write all belong to the category that was asked
    // about.
    const int category = current_;
    const QString label = labels(t)[category];
    const auto answer = StandardDialog::ask(this, {t.refAddCategory().arg(label), {}, {}}, t.add());
    if (!answer)
        return;
    Standard fresh;
    fresh.category = keys()[category];
    const std::optional<Standard> entry = entryFrom(fresh, answer->value, answer->displayName);
    if (!entry)
        return;
    writeThenShow(category, [entry = *entry]() -> std::optional<std::int64_t> {
        return DatabaseService::instance().insertStandard(entry);
    });
}

void StandardsPage::editEntry(std::int64_t id)
{
    const int category = current_;
    const Standard* found = find(category, id);
    if (!found)
        return;
    // A copy, since found may dangle once the dialog has run its event loop; it also goes to
    // saveChanges() as the old state.
    const Standard before = *found;
    const auto t = AppLocalizations::of(this);
    const QString label = labels(t)[category];
    const auto answer = StandardDialog::ask(this, {t.refEditCategory().arg(label), before.value, before.displayName},
                                            t.save());
    if (!answer)
        return;
    const std::optional<Standard> after = entryFrom(before, answer->value, answer->displayName);
    // Nothing is written when the texts come out the same after trimming: for an entry with value
    // and name both B16, typing a space behind the value and clearing the name still gives the
    // entry as it was.
    if (!after || *after == before)
        return;
    writeThenReload(category, [before, after = *after] { DatabaseService::instance().saveChanges(before, after); });
}

void StandardsPage::deleteEntry(std::int64_t id)
{
    const int category = current_;
    const Standard* found = find(category, id);
    if (!found)
        return;
    const QString name = found->displayName;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, name] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteLabel(), t.refDeleteConfirm().arg(name), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        writeThenReload(category, [id] { DatabaseService::instance().deleteStandard(id); });
}

// The question gives the number of entries shown, but the job is given only the category key, not
// the ids of those entries.
void StandardsPage::deleteAllInCategory()
{
    const int category = current_;
    const int count = int(lists_[std::size_t(category)].size());
    if (count == 0)
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, category, count] {
            const auto t = AppLocalizations::of(this);
            const QString label = labels(t)[category];
            return ConfirmDialog::Texts{t.refDeleteAllInCategoryTitle().arg(label),
                                        t.refDeleteAllInCategoryConfirm().arg(QString::number(count), label),
                                        t.deleteLabel(),
                                        {}};
        },
        true);
    if (yes) {
        const QString key = keys()[category];
        writeThenReload(category, [key] { DatabaseService::instance().deleteAllStandards(key); });
    }
}

void StandardsPage::deleteAllEverywhere()
{
    // The table's own count, read behind every read and write of the page
    // (so no dialog is asked from a job's callback): rows of a category the
    // page does not list are counted, and deleted, too.
    const std::int64_t count = tableCount_;
    if (count <= 0)
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, count] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteAllStandardsEverywhereTitle(),
                                        t.refDeleteAllEverywhereConfirm().arg(count),
                                        t.deleteLabel(),
                                        {}};
        },
        true);
    if (!yes)
        return;
    // Not through writeThenShow(), which reads one category only: here every list changes, so all
    // are read again in the same job, and show() fetches the new count as well.
    DbQueue::of(this).run(
        this,
        [] {
            DatabaseService::instance().deleteAllStandardsEverywhere();
            return read(DatabaseService::instance());
        },
        [this](Lists lists) {
            show(std::move(lists));
            Q_EMIT listWritten();
        },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).refDbFailed() + error);
            Q_EMIT listWritten();
        });
}

void StandardsPage::exportToExcel()
{
    // The labels are looked up on the page before the job starts and go along in category order,
    // the order kLabels shares with the service's categories.
    const QStringList names = labels(AppLocalizations::of(this));
    workbook_->runExport([names] { return StandardsExportService(DatabaseService::instance()).generateExcel(names); });
}

void StandardsPage::pickAndImport()
{
    if (const std::optional<QString> path = workbook_->pick())
        runImport(*path);
}

void StandardsPage::runImport(const QString& path)
{
    workbook_->runImport(
        path, [](const QString& file) { return StandardsExportService(DatabaseService::instance()).importExcel(file); },
        [this](const StandardsImportResult& result) {
            // Starts the read but does not wait for it, so the result dialog may open while the
            // old cards are still shown.
            reload();
            // Not awaited: the result opens once this callback has returned.
            const QPointer<StandardsPage> self(this);
            QTimer::singleShot(0, this, [self, result] {
                if (!self)
                    return;
                const auto t = AppLocalizations::of(self);
                QString text = t.refStandardsImportResult().arg(QString::number(result.added),
                                                                QString::number(result.updated));
                // The part about skipped entries is added only when there are some: 3 added, 2
                // updated and 0 skipped give the first text alone.
                if (result.skipped > 0)
                    text += t.refStandardsImportSkipped().arg(result.skipped);
                ImportResultDialog::show(self, t.importComplete(), text);
            });
        });
}

} // namespace dovalek
