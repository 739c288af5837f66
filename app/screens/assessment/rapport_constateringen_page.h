#pragma once

#include "app/models/rapport_constatering.h"
#include "app/ui/data_page.h"
#include "app/ui/register_item.h"

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class AppLocalizations;
class FileDropOverlay;
class LibraryRowDelegate;
class RegisterModel;

// The company's findings library: its entries grouped by group, searched from
// the app bar, added, edited and deleted one by one or all at once, and
// exchanged with workbooks (export, import by the open-file dialog or a drop
// onto the list). Hundreds of entries are rows of one list model, rebuilt
// from the filtered entries on every keystroke.
class RapportConstateringenPage : public DataPage {
    Q_OBJECT
public:
    // The entries whose group, description or text contains `search`, ignoring case.
    static std::vector<RapportConstatering> filtered(const std::vector<RapportConstatering>& all,
                                                     const QString& search);
    // Header and entry rows: per group key ("—" for no group), in code-unit
    // order, a header (negative id, the number of entries shown) and its entries.
    static std::vector<RegisterItem> libraryItems(const std::vector<RapportConstatering>& entries,
                                                  const AppLocalizations& t);

    explicit RapportConstateringenPage(QWidget* parent = nullptr);

    const std::vector<RapportConstatering>& entries() const { return entries_; }
    QString searchText() const { return search_; }
    RegisterModel* model() const { return model_; }
    QListView* listView() const { return list_; }
    LibraryRowDelegate* rowDelegate() const { return delegate_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    FileDropOverlay* dropOverlay() const { return overlay_; }
    QToolButton* importButton() const { return importAction_; }
    QToolButton* exportButton() const { return exportAction_; }
    QAction* deleteAllAction() const { return deleteAll_; }
    bool isImporting() const { return importing_; }
    bool isExporting() const { return exporting_; }

    void setSearch(const QString& text);
    // An entry of the library by id, or a new one (with `initialGroep`).
    void openEditDialog(std::optional<std::int64_t> id, const QString& initialGroep = {});
    void newGroup();
    void deleteEntry(std::int64_t id);
    void deleteAll();
    void exportToExcel();
    void pickAndImport();
    // Dropped files: the first is imported.
    void importDropped(const QStringList& paths);
    void runImport(const QString& path);

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    void exportFinished();
    void importFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(std::vector<RapportConstatering> entries);
    void rebuild();
    void updateActions();
    void clickedAt(QPoint pos);
    void runWrite(std::function<void()> write);

    std::vector<RapportConstatering> entries_;
    QString search_;
    QStackedWidget* body_ = nullptr;
    QListView* list_ = nullptr;
    RegisterModel* model_ = nullptr;
    LibraryRowDelegate* delegate_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    FileDropOverlay* overlay_ = nullptr;
    QToolButton* searchAction_ = nullptr;
    QToolButton* groupAction_ = nullptr;
    QToolButton* importAction_ = nullptr;
    QToolButton* exportAction_ = nullptr;
    QAction* deleteAll_ = nullptr;
    bool importing_ = false;
    bool exporting_ = false;
    QPoint pressPos_;
    std::optional<std::int64_t> pressId_;
};

} // namespace dovalek
