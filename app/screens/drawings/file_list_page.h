#pragma once

#include "app/l10n/app_localizations.h"
#include "app/platform/file_check.h"
#include "app/ui/data_page.h"
#include "app/ui/icons.h"
#include "app/ui/register_item.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovalek {

class EmptyStatePanel;
class RegisterView;

// What the drawings and attachments lists share: a register of files without a
// detail pane, an empty state with its own add button, the floating add button
// only while rows exist, a row menu with "Naam wijzigen" and a red
// "Verwijderen", and adding a file: pick, then check, copy below Documents and
// insert the row as one job on the window's queue, so that leaving the page
// meanwhile never leaves a copy without its row. Each list names its texts and
// its records.
class FileListPage : public DataPage {
    Q_OBJECT
public:
    using Text = QString (AppLocalizations::*)() const;
    struct Texts {
        Text title;
        Text add;
        // The open-file dialog's title, in the window's language.
        Text pickTitle;
        Text empty;
        Text emptyHint;
        Text filterLabel;
    };
    // Inserts the row of a picked file and its copy; runs on the database queue.
    using Inserter = std::function<std::int64_t(const QString& picked, const QString& copy)>;

    FileListPage(std::int64_t inspectionId, IconKind emptyIcon, Texts texts, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    RegisterView* list() const { return list_; }
    QPushButton* emptyAddButton() const;
    QToolButton* addAction() const { return addAction_; }
    QMenu* rowMenu(std::int64_t id);

    // The whole add: the file dialog, the copy, the row.
    void pickAndAdd();
    virtual void openRow(std::int64_t id) = 0;
    virtual void renameRow(std::int64_t id) = 0;
    virtual void deleteRow(std::int64_t id) = 0;

    void retranslate() override;

Q_SIGNALS:
    // A file was added (its row stored) or adding it failed.
    void addFinished();

protected:
    // Puts the rows on screen; an empty list shows the empty state.
    void showRows(std::vector<RegisterItem> items);
    // The dialog's filters ("Tekeningen (*.jpg *.JPG …)").
    virtual QStringList filters() const = 0;
    // The folder below Documents and the copy's extension for a picked file.
    virtual QString folder() const = 0;
    virtual QString extensionFor(const QString& picked) const = 0;
    // What the check holds a picked file to.
    virtual FileCheck::Kind checkKind() const = 0;
    virtual Inserter inserter() const = 0;
    // After the row was stored and the list reloaded.
    virtual void added(std::int64_t /*id*/) {}
    // Asks for a new name and stores it with `write` (on the queue, given the
    // trimmed name) before the dialog closes; an empty name stores nothing.
    // Gives the stored name.
    std::optional<QString> askName(const QString& current, std::function<void(const QString& name)> write);
    // "Weet u zeker dat u "name" wilt verwijderen?" (and `extra` on a line of its own).
    bool confirmDelete(Text title, const QString& name, Text extra);
    // "Fout: " and the failure.
    void showFailure(const QString& error) const;

private:
    std::int64_t inspectionId_;
    Texts texts_;
    RegisterView* list_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    EmptyStatePanel* emptyPanel_ = nullptr;
    QToolButton* addAction_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* renameAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    std::int64_t menuId_ = 0;
};

} // namespace dovalek
