/*
 * Drives the running application through its widgets as a person would, on temporary folders.
 * Dialogs, sharing, photos and links go to test versions that take prepared answers from, or
 * record into, the shared answers_. With DOVALEK_ROAD_REFUSING=1, typing also makes the database
 * refuse writes; the move that ends this checks that nothing was stored, lost or reported as a
 * success, then lets writes through again. Deviations gather in faults_ until refusalSettled logs
 * them and gives the move's verdict. start has to succeed before pages are used.
 */
#include "tests/acceptance/road/road.h"

#include "app/db/database_service.h"
#include "app/forms/record_editor.h"
#include "app/l10n/app_language.h"
#include "app/main.h"
#include "app/platform/pdf_renderer.h"
#include "app/platform/photo_picker.h"
#include "app/platform/settings_store.h"
#include "app/platform/sqlite_library.h"
#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/file_drop.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/data_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/load_state_view.h"
#include "app/ui/navigator.h"
#include "app/ui/snack_messenger.h"
#include "app/veltrano.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/text_field.h"
#include "tests/support/queue_settled.h"
#include "tests/support/refused_writes.h"
#include "tests/support/temp_app_dirs.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace dovalek::road {

namespace {

// Answers at once, without showing a dialog. A prepared path serves one request, because
// std::exchange empties it: after that, opening a file counts as cancelled, while saving accepts
// the suggested path.
class AnsweringFileDialogs final : public FileDialogs {
public:
    explicit AnsweringFileDialogs(DesktopAnswers* answers)
        : answers_(answers)
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override
    {
        const QString path = std::exchange(answers_->nextOpenFile, QString());
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString& suggestedPath, const QStringList&) override
    {
        const QString chosen = std::exchange(answers_->nextSaveFile, QString());
        return chosen.isEmpty() ? suggestedPath : chosen;
    }

private:
    DesktopAnswers* answers_;
};

// Records what would have been shared. The call without a subject goes through the one with it and
// adds an empty subject, so the paths and the subjects stay in step.
class RecordingShareSheet final : public ShareSheet {
public:
    explicit RecordingShareSheet(DesktopAnswers* answers)
        : answers_(answers)
    {
    }
    void share(QWidget* parent, const QString& filePath, const QStringList& leftOut) override
    {
        share(parent, filePath, leftOut, QString());
    }
    void share(QWidget*, const QString& filePath, const QStringList& leftOut, const QString& subject) override
    {
        answers_->shared << filePath;
        answers_->sharedLeftOut << leftOut;
        answers_->sharedSubjects << subject;
    }

private:
    DesktopAnswers* answers_;
};

// Hands out the prepared photo once; a request without one counts as cancelled. It reports no
// camera whatever the machine has.
class AnsweringPhotoPicker final : public PhotoPicker {
public:
    explicit AnsweringPhotoPicker(DesktopAnswers* answers)
        : answers_(answers)
    {
    }
    std::optional<QString> pickImage(PhotoSource, const PhotoPickerSettings&) override
    {
        const QString path = std::exchange(answers_->nextPhoto, QString());
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    bool hasCamera() const override { return false; }

private:
    DesktopAnswers* answers_;
};

// Notes the address and reports success, so the app goes on as if a browser had opened.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    explicit RecordingUrlLauncher(DesktopAnswers* answers)
        : answers_(answers)
    {
    }
    bool open(const QUrl& url) override
    {
        answers_->opened << url;
        return true;
    }

private:
    DesktopAnswers* answers_;
};

} // namespace

// Made at the first call and destroyed only at process exit, after main has returned. The
// application's widgets may not live that long, so stop or closeWindow has to release root_
// earlier.
Road& Road::instance()
{
    static Road road;
    return road;
}

// Each QVERIFY returns from this function alone when it fails, so the caller has to look at the
// test's state before it goes on. The facilities are installed before runApp, so that the app
// finds them from its first step.
void Road::start()
{
    QVERIFY(fixtures_.isValid());
    dirs_ = std::make_unique<test::TempAppDirs>();
    // Only what would ask a person is replaced: the desktop's dialogs, the share sheet, the browser.
    // The rest is what the program installs at its start.
    SqliteLibrary::install(std::make_unique<SystemSqliteLibrary>());
    PdfRenderer::install(std::make_unique<QtPdfRenderer>());
    FileDrop::install(std::make_unique<QtFileDrop>());
    FileDialogs::install(std::make_unique<AnsweringFileDialogs>(&answers_));
    ShareSheet::install(std::make_unique<RecordingShareSheet>(&answers_));
    PhotoPicker::install(std::make_unique<AnsweringPhotoPicker>(&answers_));
    UrlLauncher::install(std::make_unique<RecordingUrlLauncher>(&answers_));
    SettingsStore::install(std::make_unique<IniSettingsStore>());
    // Dropped once the temporary folders are in place, so that an instance from an earlier run is
    // not carried into this one.
    DatabaseService::resetInstance();

    root_ = runApp({});
    QVERIFY(root_);
    root_->resize(1280, 800);
    root_->show();
    QVERIFY(QTest::qWaitForWindowExposed(root_.get()));

    // Unset, or set to anything but 1, gives the plain pass, in which refusal_ stays empty and the
    // refusal steps in the moves do nothing.
    refusing_ = qEnvironmentVariableIntValue("DOVALEK_ROAD_REFUSING") == 1;
    if (!refusing_)
        return;
    refused_ = std::make_unique<test::RefusedWrites>(DatabaseService::instance(), false);
    // Connected once for the whole run, but it records only while a refusal is on. Messages queued
    // before the refusal are counted off first: with earlierMessages at 2, the third message shown
    // is the first to be held against the refused writes.
    QObject::connect(app()->messenger(), &SnackMessenger::messageShown, app(), [this](const QString& text) {
        if (!refusal_)
            return;
        if (refusal_->earlierMessages > 0)
            --refusal_->earlierMessages;
        else
            refusal_->shown << text;
    });
    // The leave question, whichever route asks it, is answered on screen once it shows.
    auto* watch = new QTimer;
    // A modal question can hold the click that raised it inside its own event loop. The timer
    // still fires there, so the answer does not depend on the waiting move.
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, watch, [this] {
        auto* question = qobject_cast<LeaveQuestion*>(QApplication::activeModalWidget());
        if (question && question->isVisible() && question->windowHandle() && question->windowHandle()->isExposed())
            answerQuestion(question);
    });
    watch->start();
    questionWatch_.reset(watch);
}

// The order matters: the timer goes first, so that no tick reaches into an application that is
// gone, and the refusal ends while the app and database still exist. Pool work settles before the
// database instance is dropped, and the folders go last, when nothing uses them any more.
void Road::stop()
{
    questionWatch_.reset();
    refusal_.reset();
    refused_.reset();
    root_.reset();
    test::poolSettled();
    DatabaseService::resetInstance();
    dirs_.reset();
}

// An unchecked cast: it relies on runApp's widget being the Veltrano root. After stop or
// closeWindow it gives null, and the page helpers built on it must not be called.
Veltrano* Road::app() const
{
    return static_cast<Veltrano*>(root_.get());
}

Navigator* Road::nav() const
{
    return app()->navigator();
}

Page* Road::top() const
{
    return nav()->top();
}

// The lowest page of the navigator; null when that is not a HomePage.
HomePage* Road::home() const
{
    return qobject_cast<HomePage*>(nav()->pageAt(0));
}

QWidget* Road::window() const
{
    return root_->window();
}

QString Road::documentsFolder() const
{
    return dirs_->documents();
}

QString Road::appDataFolder() const
{
    return dirs_->appData();
}

// Only notes what a document should contain and at which step it was entered; nothing is compared
// here.
void Road::expect(const QString& value, TileAction document, const QString& step)
{
    expected_.push_back({value, document, step});
}

// Waits first for the page to be on top, then for its content. On a timeout it logs what is on top
// instead and returns null, so callers have to check the result.
Page* Road::waitForPage(const QString& objectName)
{
    if (!QTest::qWaitFor([&] { return top() && top()->objectName() == objectName; }, kWait)) {
        warnTop();
        return nullptr;
    }
    waitUntilLoaded(top());
    return top();
}

// A timeout only warns and the road goes on. A widget that is neither a DataPage nor a
// RecordEditor gets just the closing pause.
void Road::waitUntilLoaded(QWidget* page)
{
    auto* data = qobject_cast<DataPage*>(page);
    if (data && !QTest::qWaitFor([data] { return data->states()->state() != LoadStateView::State::Loading; }, kWait))
        qWarning("%s is still loading", qPrintable(page->objectName()));
    // An editor in a register's pane is no page: it reads its record itself.
    auto* editor = qobject_cast<RecordEditor*>(page);
    if (editor && !QTest::qWaitFor([editor] { return editor->isLoaded(); }, kWait))
        qWarning("%s is still loading", qPrintable(page->objectName()));
    // Outlasts the double-click interval, so that the next click is not taken as the second half
    // of a double click: 400 ms gives a wait of 450.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

// Does nothing unless the folder variable is set. The language code is part of the name, so runs
// in several languages can share a folder: step "menu" in "en" becomes road-menu-en.png.
void Road::shot(const QString& step) const
{
    const QString folder = qEnvironmentVariable("DOVALEK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    root_->window()->grab().save(folder + QStringLiteral("/road-%1-%2.png").arg(step, AppLanguage::instance().code()));
}

// Returns once the card is clicked, without waiting for the page it opens; waitForPage is the step
// after it. Titles are compared without regard to case.
bool Road::openMenuCard(const QString& title)
{
    auto* menu = qobject_cast<InspectionMenuPage*>(top());
    if (!menu) {
        warnTop();
        return false;
    }
    for (MenuCard* card : menu->findChildren<MenuCard*>()) {
        if (card->title().compare(title, Qt::CaseInsensitive) == 0) {
            click(card);
            return true;
        }
    }
    qWarning() << "no menu card" << title;
    return false;
}

bool Road::goBack()
{
    return leaveTop(false);
}

// Leaves the top page by its back arrow or by Esc and waits until another page is on top. A
// visible arrow is required for Esc too: it is the sign that the page can be left. The result is
// false as well when the page went but the refusal showed a fault.
bool Road::leaveTop(bool byEsc)
{
    Page* leaving = top();
    auto* back = leaving ? leaving->findChild<QToolButton*>(QStringLiteral("AppBarLeading")) : nullptr;
    if (!back || !back->isVisible()) {
        warnTop();
        return false;
    }
    // Both are taken before the move: answerQuestion clears refusal_ and the question count rises
    // while the wait below runs.
    const bool refused = refusal_.has_value();
    const int asked = LeaveQuestion::askedCount();
    if (byEsc) {
        // Keys reach the window that is active; a person would click into it first.
        if (QApplication::activeWindow() != leaving->window()) {
            leaving->window()->activateWindow();
            (void)QTest::qWaitForWindowActive(leaving->window());
        }
        // Goes to the focused widget when it lies in this page, so Esc takes the same way as a
        // typed key; otherwise to the page itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && leaving->isAncestorOf(focused) ? focused : leaving, Qt::Key_Escape);
    } else {
        QTest::mouseClick(back, Qt::LeftButton);
    }
    // Compares addresses only. The page may be deleted by now, so `leaving` must not be
    // dereferenced after this succeeds.
    if (!QTest::qWaitFor([&] { return top() != leaving; }, kWait)) {
        warnTop();
        return false;
    }
    if (refused && LeaveQuestion::askedCount() == asked)
        fault(QStringLiteral("%1 left a page whose writes were refused without asking").arg(byEsc ? "Esc" : "Back"));
    waitUntilLoaded(top());
    return refusalSettled();
}

// Leaves pages until the menu of the current inspection is on top; another inspection's menu does
// not count. It gives up at the home page, at a failed move, or after eight rounds. As each round
// looks before it leaves, the menu may lie at most seven pages down.
bool Road::backToMenu()
{
    for (int guard = 0; guard < 8; ++guard) {
        if (auto* menu = qobject_cast<InspectionMenuPage*>(top()); menu && menu->inspectionId() == inspectionId_)
            return true;
        // The refusing pass leaves by Esc where the first pass takes the arrow.
        if (qobject_cast<HomePage*>(top()) || !leaveTop(refusing_ && guard == 0))
            return false;
    }
    return false;
}

// Clicks a button of the page's visible navigation bar and waits for another page. Unlike leaveTop
// it may end with the refusal still on: if the page typed on is merely covered, its edits are
// still unsaved and a later move ends the refusal. Once there are faults, refusalSettled logs them
// and lifts it.
bool Road::clickBar(const QString& label)
{
    Page* from = top();
    QToolButton* button = nullptr;
    for (PageNavigationBar* bar : from ? from->findChildren<PageNavigationBar*>() : QList<PageNavigationBar*>()) {
        if (bar->isVisible() && bar->button(label))
            button = bar->button(label);
    }
    if (!button) {
        qWarning() << "no" << label << "on the navigation bar of" << from;
        return false;
    }
    const bool refused = refusal_.has_value();
    // Guarded, because the move may delete the page typed on, which need not be the top one. A
    // null pointer afterwards counts as removed.
    const QPointer<Page> typedOn = refused ? refusal_->page : QPointer<Page>();
    const int asked = LeaveQuestion::askedCount();
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return top() != from; }, kWait)) {
        warnTop();
        return false;
    }
    waitUntilLoaded(top());
    if (refused && (!typedOn || typedOn->isRemoved()) && LeaveQuestion::askedCount() == asked)
        fault(QStringLiteral("\"%1\" removed a page whose writes were refused without asking").arg(label));
    // A page pushed over the one typed on leaves its refusal on.
    return faults_.isEmpty() || refusalSettled();
}

// Under a refusal the save is pressed twice. The first press has to fail visibly: editor still
// open, page still unsaved, nothing stored. Then writes are let through and the same button is
// pressed again, which has to work as the retry. Without a refusal it is a plain click.
bool Road::clickSave(QWidget* button)
{
    if (!refusal_) {
        click(button);
        return true;
    }
    const QPointer<Page> page = top();
    const QPointer<QWidget> pressed = button;
    // Scrolls and presses by itself instead of calling click, which would end the refusal before
    // the button is pressed.
    for (QWidget* up = button->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(button);
            break;
        }
    }
    QTest::mouseClick(button, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return !page || !page->hasPendingSave(); }, kWait);
    waitForQueue();
    if (!page || page != top() || !pressed || !pressed->isVisible())
        fault(QStringLiteral("a refused save closed its editor"));
    else if (page->unsavedChanges() == Page::Unsaved::None)
        fault(QStringLiteral("a refused save left the page with nothing unsaved"));
    checkRefusal(QStringLiteral("a refused save"));
    qInfo().noquote() << "refused:" << (page ? page->objectName() : QString()) << "until its save"
                      << (pressed ? pressed->objectName() : QString());
    // Lifted before the retry, and refusal_ cleared with it, so that the click below does not run
    // endRefusal again.
    refused_->lift();
    refusal_.reset();
    // The page's retry: the same button once the database takes writes again.
    if (pressed && pressed->isVisible()) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        click(pressed);
    }
    return refusalSettled();
}

// Starts a refusal ahead of the first key, unless this is the plain pass, refusals are paused, a
// modal dialog is up or the editor is in another window. One that is already on is kept, so
// several fields typed in a row share one snapshot and are checked together.
void Road::refuseBeforeTyping(QWidget* editor)
{
    if (!refusing_ || refusalPaused_ || refusal_ || QApplication::activeModalWidget() || !root_
        || editor->window() != root_->window())
        return;
    // The cells of the child tables are left out: a refused cell is the typed tables' part.
    for (QWidget* up = editor->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(up))
            return;
    }
    // What earlier moves queued is not refused.
    waitForQueue();
    // Refused first: the schema guards it runs may still write.
    refused_->refuse();
    Refusal refusal;
    refusal.page = top();
    // Taken after refuse(), so that whatever its guards write belongs to the reference and is not
    // later blamed on the page.
    refusal.stored = test::RefusedWrites::dump(DatabaseService::instance());
    refusal.earlierMessages = app()->messenger()->queued();
    refusal_ = std::move(refusal);
}

// Remembers what each editor has to show when the refusal is checked. The early end applies only
// while the page typed on is still on top.
void Road::afterTyping(QWidget* editor, const QString& text)
{
    if (!refusal_)
        return;
    refusal_->typed.emplace_back(editor, text);
    // Typing that is no edit (a search) leaves nothing to refuse.
    Page* page = top();
    if (page == refusal_->page && !page->hasPendingSave() && page->unsavedChanges() == Page::Unsaved::None) {
        refused_->lift();
        refusal_.reset();
    }
}

// Ends the refusal before a move that is not a save. The page's pending save and the queue are
// waited for first, so that the writes have really been tried and refused; lifting earlier would
// let them through and leave nothing to check. A page that is gone skips the test for unsaved
// changes.
void Road::endRefusal(const QString& move)
{
    if (!refusal_)
        return;
    const QPointer<Page> page = refusal_->page;
    (void)QTest::qWaitFor([&] { return !page || !page->hasPendingSave(); }, kWait);
    waitForQueue();
    checkRefusal(move);
    if (page && page->unsavedChanges() == Page::Unsaved::None)
        fault(move + QStringLiteral(": the page holds nothing unsaved although its writes were refused"));
    qInfo().noquote() << "refused:" << (page ? page->objectName() : QStringLiteral("a page that went")) << "until"
                      << move;
    refused_->lift();
    refusal_.reset();
}

// Needs refusal_ to be set, and leaves it on for the caller to lift. It checks three things:
// editors still show what was typed, no message sounded like a success, and the database dump is
// unchanged.
void Road::checkRefusal(const QString& move)
{
    // Every message of the refused writes is read (and dismissed, as a person
    // does): they would hold back what the step looks for next.
    SnackMessenger* messenger = app()->messenger();
    (void)QTest::qWaitFor(
        [messenger] {
            if (messenger->isShowing())
                messenger->dismiss();
            return !messenger->isShowing() && messenger->queued() == 0;
        },
        kWait);
    // Editors deleted since then are skipped, as are kinds whose text cannot be read here.
    for (const auto& [editor, text] : refusal_->typed) {
        if (!editor)
            continue;
        QString shown;
        if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
            shown = line->text();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor.data()))
            shown = plain->toPlainText();
        else
            continue;
        // Contained, not equal, because typeInto adds to what is there: "3" typed after "12" shows
        // "123".
        if (!shown.contains(text))
            fault(
                QStringLiteral("%1: %2 shows \"%3\" instead of what was typed, \"%4\"")
                    .arg(move, editor->parentWidget() ? editor->parentWidget()->objectName() : QString(), shown, text));
    }
    for (const QString& message : std::as_const(refusal_->shown)) {
        if (test::RefusedWrites::looksLikeSuccess(message))
            fault(QStringLiteral("%1: \"%2\" was shown while writes were refused").arg(move, message));
    }
    const QString stored = test::RefusedWrites::dump(DatabaseService::instance());
    if (stored != refusal_->stored) {
        const QStringList before = refusal_->stored.split(u'\n');
        const QStringList now = stored.split(u'\n');
        // Finds the first line that differs, so that the fault names the change and not the whole
        // dump. If the new dump is shorter and equal up to its end, value() gives an empty text.
        qsizetype line = 0;
        while (line < before.size() && line < now.size() && before[line] == now[line])
            ++line;
        fault(move + QStringLiteral(": something was stored while writes were refused: ") + now.value(line).left(200));
    }
}

// Checks the refusal while the question is still open, then lifts it before pressing save, so that
// the answer can store the edits. With no save button to see, it notes a fault and stays on the
// page.
void Road::answerQuestion(LeaveQuestion* question)
{
    if (refusal_) {
        checkRefusal(QStringLiteral("the leave question"));
        qInfo().noquote() << "refused:" << (refusal_->page ? refusal_->page->objectName() : QString())
                          << "until the leave question";
        refused_->lift();
        refusal_.reset();
    }
    QPushButton* answer = question->saveButton();
    if (!answer->isVisible()) {
        fault(QStringLiteral("the leave question names a number that does not read: ")
              + LeaveQuestion::lastAskedFields().join(u','));
        answer = question->stayButton();
    }
    QTest::mouseClick(answer, Qt::LeftButton);
}

// Collected and not reported at once, so that one move can show all its faults together.
void Road::fault(const QString& text)
{
    faults_ << text;
}

// The verdict at the end of a move: true when no fault was noted. A refusal still on is itself a
// fault and is lifted, so that it cannot spoil the next move. The list is emptied, so each fault
// is logged once and counts against one move.
bool Road::refusalSettled()
{
    if (refusal_) {
        fault(QStringLiteral("writes were still refused at the end of the move"));
        refused_->lift();
        refusal_.reset();
    }
    for (const QString& text : std::as_const(faults_))
        qWarning().noquote() << "refusing road:" << text;
    const bool none = faults_.isEmpty();
    faults_.clear();
    return none;
}

void Road::waitForQueue() const
{
    test::settleQueue(*app()->queue());
}

void Road::typeInto(TextField* field, const QString& text)
{
    typeInto(field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : static_cast<QWidget*>(field->lineEdit()),
             text);
}

// Types at the cursor and keeps what the editor holds. The refusal has to start before the first
// key, since any key may set off a save; the guard notes the text once the last key is sent.
void Road::typeInto(QWidget* editor, const QString& text)
{
    road().refuseBeforeTyping(editor);
    const auto typed = qScopeGuard([editor, text] { road().afterTyping(editor, text); });
    editor->setFocus();
    // keyClicks knows only ASCII; other characters arrive as the text of a key event, as an input method sends them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(editor, char(c.unicode()));
            continue;
        }
        // A character beyond 16 bits is two QChars and has to arrive in one event: "👍" gives
        // length 2 and moves i one further, "é" gives 1.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void Road::typeOver(TextField* field, const QString& text)
{
    typeOver(field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : static_cast<QWidget*>(field->lineEdit()),
             text);
}

void Road::typeOver(QWidget* editor, const QString& text)
{
    editor->setFocus();
    // Selects the old text, so that the first key typed replaces it. With an empty `text` no key
    // follows, and the old text stays, selected.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeInto(editor, text);
}

QList<TextField*> Road::textFields(QWidget* page)
{
    return page->findChildren<TextField*>();
}

// Any refusal on the top page is checked and lifted before the press, so the click itself acts on
// a database that takes writes. One that belongs to a covered page stays on.
void Road::click(QWidget* widget)
{
    // A click on the page typed on ends what was typed there under the refusal.
    if (Road& r = road(); r.refusal_ && r.refusal_->page == r.top())
        r.endRefusal(QStringLiteral("a click on ") + widget->objectName());
    // The nearest scroll area is enough to bring the widget into view; a click on a part scrolled
    // out of sight would not be one a person could make.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            break;
        }
    }
    QTest::mouseClick(widget, Qt::LeftButton);
}

void Road::drag(QWidget* widget, QPoint from, QPoint to, int steps)
{
    if (Road& r = road(); r.refusal_ && r.refusal_->page == r.top())
        r.endRefusal(QStringLiteral("a drag on ") + widget->objectName());
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    // Moves in even steps and ends exactly on `to`: from x 0 to 100 in 4 steps gives 25, 50, 75
    // and 100. Multiplying before dividing keeps short distances from being rounded away.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// Writes a JPEG whose red grows to the right and green downwards, so its corners differ and a
// wrong turn can be seen. The pixels are not turned themselves: the transformation goes into the
// file for the reader to apply. A failed write only warns, and the path is returned all the same.
QString Road::writePhoto(const QString& name, QSize size, QImageIOHandler::Transformations transformation) const
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), 128);
    }
    const QString path = fixtures() + QLatin1Char('/') + name;
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.setTransformation(transformation);
    if (!writer.write(image))
        qWarning() << "photo not written:" << path << writer.errorString();
    return path;
}

// Text that is easily damaged on its way: letters outside ASCII, characters with a meaning in
// markup, both kinds of quotes, and an emoji that takes two UTF-16 units.
QString Road::typedEverywhere()
{
    return QStringLiteral("é ü ø <>&\"' 👍");
}

// Closes the window as a person would before the root is destroyed, so the close handling runs on
// a living application. Unlike stop it keeps the database instance and the temporary folders. A
// second call does nothing.
void Road::closeWindow()
{
    if (!root_)
        return;
    root_->window()->close();
    root_.reset();
    test::poolSettled();
}

void Road::warnTop() const
{
    Page* page = top();
    qWarning() << "on top:" << (page ? page->metaObject()->className() : "nothing")
               << (page ? page->objectName() : QString());
}

void Road::warnMissing(QWidget* parent, const QString& objectName)
{
    qWarning() << "no" << objectName << "in" << (parent ? parent->metaObject()->className() : "nothing");
}

} // namespace dovalek::road
