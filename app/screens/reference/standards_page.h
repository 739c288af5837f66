#pragma once

#include "app/models/standard.h"
#include "app/ui/data_page.h"
#include "app/ui/register_item.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class AppLocalizations;
class DatabaseService;
class FileDropOverlay;
class RegisterModel;
class WorkbookActions;

// The 26 option lists the forms choose from: the categories at the left, the
// chosen one's entries at the right, each entry edited or deleted from its
// card, whole lists emptied, and all lists exchanged with one workbook. Every
// list is read once when the page opens; a change re-reads only its list.
class StandardsPage : public DataPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StandardsPage)
public:
    static constexpr int categoryColumnWidth = 240;
    // The padding of a category row (the picker lists' style): sideways, up and down.
    static constexpr QSize categoryPadding{8, 10};

    // The entries of every category, in key order.
    using Lists = std::vector<std::vector<Standard>>;
    static Lists read(DatabaseService& db);
    // The categories' keys and their labels in the current language, in order.
    static QStringList keys();
    static QStringList labels(const AppLocalizations& t);
    static RegisterItem itemOf(const Standard& entry, const AppLocalizations& t);
    // What a dialog's texts store: both trimmed, the display name falling back
    // to the value; nothing when the value is blank.
    static std::optional<Standard> entryFrom(Standard entry, const QString& value, const QString& displayName);

    explicit StandardsPage(QWidget* parent = nullptr);

    int currentCategory() const { return current_; }
    void selectCategory(int index);
    const std::vector<Standard>& entries(int category) const { return lists_.at(std::size_t(category)); }
    QListWidget* categoryList() const { return categories_; }
    QStackedWidget* listStack() const { return stack_; }
    QListView* listView(int category) const { return views_.at(std::size_t(category)); }
    RegisterModel* model(int category) const { return models_.at(std::size_t(category)); }
    QLabel* emptyLabel() const { return empty_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteAllButton() const { return deleteAll_; }
    FileDropOverlay* dropOverlay() const { return overlay_; }
    WorkbookActions* workbook() const { return workbook_; }

    void addEntry();
    void editEntry(std::int64_t id);
    void deleteEntry(std::int64_t id);
    void deleteAllInCategory();
    void deleteAllEverywhere();
    void exportToExcel();
    void pickAndImport();
    void runImport(const QString& path);

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A change of one list was written and the list read again (or failed).
    void listWritten();

private:
    void show(Lists lists);
    void showCategory(int category, std::vector<Standard> entries);
    void refreshFace();
    // Reads how many rows the standards table holds, whatever their category.
    void refreshTableCount();
    void rowButton(std::int64_t id, const QString& key);
    // Runs `write` on the queue, then reads the category again.
    void writeThenReload(int category, std::function<void()> write);
    // The same; the entry whose id `write` returns is scrolled into view.
    void writeThenShow(int category, std::function<std::optional<std::int64_t>()> write);
    const Standard* find(int category, std::int64_t id) const;

    Lists lists_;
    std::int64_t tableCount_ = 0;
    int current_ = 0;
    QToolButton* clearAction_ = nullptr;
    QToolButton* importAction_ = nullptr;
    QToolButton* exportAction_ = nullptr;
    QListWidget* categories_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<QListView*> views_;
    std::vector<RegisterModel*> models_;
    QLabel* empty_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* deleteAll_ = nullptr;
    FileDropOverlay* overlay_ = nullptr;
    WorkbookActions* workbook_ = nullptr;
};

} // namespace dovalek
