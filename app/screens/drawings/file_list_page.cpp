/*
 * Common part of the pages that list an inspection's files: a list or an empty panel, a row menu,
 * and adding, renaming and deleting. Subclasses supply the texts, the file kind and the insert
 * step, and pass their rows to showRows(), which also picks the visible face. pickAndAdd() asks
 * for a file, then checks, copies and inserts it in one queue job whose callbacks report the
 * result. Row actions travel by record id to openRow(), renameRow() and deleteRow(). The
 * constructor leaves the visible texts blank; retranslate() fills them.
 */
#include "app/screens/drawings/file_list_page.h"

#include "app/platform/photo_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/empty_state_panel.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/utils/error_text.h"
#include "app/widgets/file_check_text.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovalek {

QPushButton* FileListPage::emptyAddButton() const
{
    return emptyPanel_->addButton();
}

FileListPage::FileListPage(std::int64_t inspectionId, IconKind emptyIcon, Texts texts, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
    , texts_(texts)
{
    addAction_ = appBar()->addAction(IconKind::Add, QString(), [this] { pickAndAdd(); });
    addAction_->setObjectName(QStringLiteral("AddFileAction"));

    list_ = new RegisterView;
    list_->setObjectName(QStringLiteral("FileList"));
    list_->setRowMenuEnabled(true);
    list_->setBottomClearance(floatingButtonClearance);
    connect(list_, &RegisterView::opened, this, [this](std::int64_t id) { openRow(id); });
    // popup() returns at once, so the chosen action finds its record later through menuId_.
    connect(list_, &RegisterView::menuRequested, this,
            [this](std::int64_t id, QPoint globalPos) { rowMenu(id)->popup(globalPos); });
    connect(list_, &RegisterView::deleteRequested, this, [this](std::int64_t id) { deleteRow(id); });

    emptyPanel_ = new EmptyStatePanel(emptyIcon, EmptyStatePanel::Button::Flat);
    emptyPanel_->setObjectName(QStringLiteral("EmptyState"));
    connect(emptyPanel_->addButton(), &QPushButton::clicked, this, &FileListPage::pickAndAdd);

    faces_ = new QStackedWidget;
    faces_->addWidget(list_);
    faces_->addWidget(emptyPanel_);
    // Until the first showRows() the empty panel is the current face and the floating button stays
    // hidden.
    faces_->setCurrentWidget(emptyPanel_);
    setContent(faces_);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).drawingsFailed() + error; });

    setFloatingButton(IconKind::Add, QString(), [this] { pickAndAdd(); });
    floatingButton()->setObjectName(QStringLiteral("AddFileFab"));
    floatingButton()->hide();
}

void FileListPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    // texts_ holds pointers to AppLocalizations methods, so the subclass picks the wording and
    // each call here reads it in the current language.
    appBar()->setTitle((t.*texts_.title)());
    addAction_->setToolTip((t.*texts_.add)());
    emptyPanel_->setTexts((t.*texts_.empty)(), (t.*texts_.emptyHint)(), (t.*texts_.add)());
    // A plain plus button; its tooltip says what it adds.
    if (floatingButton())
        floatingButton()->setToolTip((t.*texts_.add)());
    // The row menu and its two actions exist only after the first rowMenu() call.
    if (menu_) {
        renameAction_->setText(t.drawingsRename());
        deleteAction_->setText(t.dutchDelete());
    }
}

void FileListPage::showRows(std::vector<RegisterItem> items)
{
    // Read before the move below, after which the contents of items can no longer be relied on.
    const bool any = !items.empty();
    list_->model()->setItems(std::move(items));
    faces_->setCurrentWidget(any ? static_cast<QWidget*>(list_) : emptyPanel_);
    if (floatingButton())
        floatingButton()->setVisible(any);
}

// Builds the menu on first use and hands out the same one afterwards. Only menuId_ changes, so a
// second call points a menu that is still open at the new id.
QMenu* FileListPage::rowMenu(std::int64_t id)
{
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("FileRowMenu"));
        renameAction_ = menu_->addAction(Icons::icon(IconKind::Edit, QColor(), 20), QString());
        renameAction_->setObjectName(QStringLiteral("RenameAction"));
        deleteAction_ = menu_->addAction(Icons::icon(IconKind::Delete, Theme::colors().danger, 20), QString());
        deleteAction_->setObjectName(QStringLiteral("DeleteAction"));
        // The record is the one the menu was opened for, by id.
        connect(renameAction_, &QAction::triggered, this, [this] { renameRow(menuId_); });
        connect(deleteAction_, &QAction::triggered, this, [this] { deleteRow(menuId_); });
        // The actions were created without text; menu_ is set by now, so this reaches them.
        retranslate();
    }
    menuId_ = id;
    return menu_;
}

void FileListPage::pickAndAdd()
{
    std::optional<QString> picked;
    try {
        picked = FileDialogs::instance().openFile(this, (AppLocalizations::of(this).*texts_.pickTitle)(), filters());
    } catch (...) {
        showFailure(errorText(std::current_exception()));
        // Ends the attempt as the queue callbacks do; a cancelled dialog returns below without the
        // signal.
        Q_EMIT addFinished();
        return;
    }
    if (!picked)
        return;
    // What the job needs from the page is read here and captured by value, since the page may be
    // gone when the job runs.
    const QString source = *picked;
    const QString folderName = folder();
    const QString extension = extensionFor(source);
    const FileCheck::Kind kind = checkKind();
    struct Added {
        FileCheck::Outcome check;
        std::int64_t id = 0;
    };
    // Check, copy and row in one job: the queue finishes it even when the page
    // has gone meanwhile (the window waits for the queue when it closes).
    DbQueue::of(this).run(
        this,
        [insert = inserter(), source, folderName, extension, kind] {
            Added added;
            // A rejected file is an ordinary result, not an exception: it returns before the copy
            // is made, and its message comes from the success callback.
            added.check = FileCheck::check(source, kind);
            if (!added.check.accepted())
                return added;
            // The copy is named by the format found, whatever the picked name says.
            const QString copy = PhotoService::instance().copyIntoDocumentsFolder(
                source, folderName, added.check.extension.isEmpty() ? extension : added.check.extension);
            try {
                added.id = insert(source, copy);
            } catch (...) {
                // A copy no row refers to would never be cleaned up.
                QFile::remove(copy);
                // Passed on so that the queue reports the failure and the page can show it.
                throw;
            }
            return added;
        },
        [this, source, kind](const Added& added) {
            const auto t = AppLocalizations::of(this);
            if (!added.check.accepted()) {
                showError(fileCheckMessage(t, source, added.check, kind));
                Q_EMIT addFinished();
                return;
            }
            // A damaged file that was accepted has been added all the same; this only tells the
            // user.
            if (added.check.damaged)
                showSnack(fileCheckMessage(t, source, added.check, kind));
            reload();
            // this-> reaches the method, because the parameter has the same name and hides it.
            this->added(added.id);
            Q_EMIT addFinished();
        },
        [this](const QString& error) {
            showFailure(error);
            Q_EMIT addFinished();
        });
}

std::optional<QString> FileListPage::askName(const QString& current, std::function<void(const QString& name)> write)
{
    const std::optional<QString> answer = TextValueDialog::ask(
        this,
        [this] {
            const auto t = AppLocalizations::of(this);
            // "Naam" stays above the field once the current name fills it.
            return TextValueDialog::Texts{t.drawingsRename(),    QString(), t.dutchSave(),
                                          t.drawingsNameLabel(), true,      t.dutchCancel()};
        },
        current,
        [write = std::move(write)](const QString& typed) {
            // Blank input writes nothing: " Plan A " is written as "Plan A", while a field of only
            // spaces is passed over.
            if (const QString name = typed.trimmed(); !name.isEmpty())
                write(name);
        });
    if (!answer)
        return std::nullopt;
    // Trimmed as in the write step, so that the caller gets the name as it was written, or nullopt
    // for a blank one, for which nothing was written.
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool FileListPage::confirmDelete(Text title, const QString& name, Text extra)
{
    return ConfirmDialog::ask(
        this,
        [this, title, name, extra] {
            const auto t = AppLocalizations::of(this);
            QString text = t.drawingsDeleteQuestionStart() + QLatin1Char('"') + name + QLatin1Char('"')
                           + t.drawingsDeleteQuestionEnd();
            // A null extra, as the attachments list passes, adds no line below the question.
            if (extra)
                text += QLatin1Char('\n') + (t.*extra)();
            return ConfirmDialog::Texts{(t.*title)(), text, t.dutchDelete(), t.dutchCancel()};
        },
        true);
}

void FileListPage::showFailure(const QString& error) const
{
    showError(AppLocalizations::of(this).drawingsFailed() + error);
}

} // namespace dovalek
