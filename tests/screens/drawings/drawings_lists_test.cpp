// The drawings and attachments lists: adding files (names, types, copies),
// deleting with pins and shared files, renaming, page counts and the preview.

#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/drawings/bijlage_preview_page.h"
#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/page.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/menu_card.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/fake_pdf_renderer.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include "tests/support/thread_gate.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace drawings_lists_test_unit {

using namespace dovalek;
using namespace dovalek::test;

namespace {

// An open dialog in which the user picks the given files one after the other,
// then cancels.
class PickedFiles : public FileDialogs {
public:
    // The filters go to a list owned by the test, which must stay alive for as long as a dialog
    // can still be opened.
    PickedFiles(QStringList answers, QStringList* filters)
        : answers_(std::move(answers))
        , filters_(filters)
    {
    }
    // Records the filters of the latest call, also when the answer is a cancel. Answers are used
    // up from the front: with two files the third call returns nothing.
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        *filters_ = filters;
        if (answers_.isEmpty())
            return std::nullopt;
        return answers_.takeFirst();
    }
    // Saving is always cancelled.
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }

private:
    QStringList answers_;
    QStringList* filters_;
};

// Makes the folder when needed and writes a real PDF that QtPdfRenderer can count. Each page
// carries its own number, starting at 1.
QString writePdf(const QString& path, int pages)
{
    QDir().mkpath(QFileInfo(path).path());
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QString::number(i + 1));
    }
    // Completes the file before its path is handed to the code under test.
    painter.end();
    return path;
}

// Writes raw content, for a file whose name promises more than it holds. A short write counts as a
// failure too, and stops the whole run, because a test on a half-written file would prove nothing.
QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The format follows from the suffix of the path, so it has to end in .png here. A test that needs
// a PNG under another name renames the file afterwards.
QString writePng(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The subtitles in the order of the rows, so that one comparison checks the number of rows, their
// order and their text.
QStringList subtitles(RegisterView* list)
{
    QStringList out;
    for (const RegisterItem& item : list->model()->items())
        out << item.subtitle;
    return out;
}

// Runs the action and tells whether the page loaded exactly once because of it. The spy is made
// first, and the load has to arrive through the event loop. No load within ten seconds gives
// false, and so do two loads within the same wait.
template <class P>
bool reloaded(P* page, const std::function<void()>& action)
{
    QSignalSpy loaded(page, &DataPage::loaded);
    action();
    return loaded.wait(10000) && loaded.count() == 1;
}

} // namespace

// Each test builds its own shell and database rows. The file dialogs and the PDF renderer are
// installed for the whole process instead, so init() and cleanup() put them in place and take them
// away around each test.
class DrawingsListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The installed renderer is owned by PdfRenderer; the plain pointer is kept so a test can
        // mark files as broken and read the number of calls.
        renderer_ = new FakePdfRenderer;
        PdfRenderer::install(std::unique_ptr<PdfRenderer>(renderer_));
    }
    // Runs after a failed test as well, so answers left over in one test cannot reach the next.
    // The shell is a local of the test and is gone by now.
    void cleanup()
    {
        FileDialogs::uninstall();
        PdfRenderer::uninstall();
    }

    void theMenuOpensTheRealPages()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        auto* menu = f.open(new InspectionMenuPage(inspection));
        // Cards are found by position, counted from 0: 11 holds the drawings and 13, further down,
        // the attachments. Adding or moving a card in the menu means changing these numbers.
        QTest::mouseClick(menu->cards()[11], Qt::LeftButton);
        auto* drawings = qobject_cast<TekeningenListPage*>(f.nav()->top());
        QVERIFY(drawings);
        QCOMPARE(drawings->inspectionId(), inspection);
        // Back to the menu first, since its cards are clicked again for the second page.
        f.nav()->pop();
        QTest::mouseClick(menu->cards()[13], Qt::LeftButton);
        QVERIFY(qobject_cast<BijlagenListPage*>(f.nav()->top()));
        f.nav()->pop();
    }

    // The first row shows that an upper-case suffix is stored in lower case. The second shows that
    // a PNG keeps its own suffix, while its type is "jpeg" and its subtitle says so.
    void addsADrawing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("upper-case PDF") << "Plan.PDF"
                                        << ".pdf"
                                        << "pdf"
                                        << "PDF";
        QTest::newRow("PNG") << "Kelder.png"
                             << ".png"
                             << "jpeg"
                             << "JPEG";
    }
    void addsADrawing()
    {
        QFETCH(QString, file);
        QFETCH(QString, suffix);
        QFETCH(QString, type);
        QFETCH(QString, subtitle);
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        // The chosen file lies outside the documents folder, so finding one there later proves
        // that a copy was made.
        const QString picked = QDir(f.dirs->appData()).filePath(QStringLiteral("elsewhere/") + file);
        if (type == QLatin1String("pdf"))
            writePdf(picked, 1);
        else
            writePng(picked);
        // The content is read before the file is added and compared at the end: adding must copy
        // the user's file, not move or change it.
        const QByteArray original = [&] {
            QFile in(picked);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }();
        QStringList filters;
        FileDialogs::install(std::make_unique<PickedFiles>(QStringList{picked}, &filters));
        auto* page = f.open(new TekeningenListPage(inspection));
        // An empty list offers its own button in place of the floating one; once there is a row it
        // is the other way round. isVisibleTo() looks at the state within the page, whether or not
        // the window itself is on screen.
        QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("EmptyAddButton"))->isVisibleTo(page), true);
        QCOMPARE(page->floatingButton()->isVisibleTo(page), false);

        QSignalSpy added(page, &FileListPage::addFinished);
        QSignalSpy changed(f.nav(), &Navigator::changed);
        page->findChild<QPushButton*>(QStringLiteral("EmptyAddButton"))->click();
        QVERIFY(added.wait(10000));
        QCOMPARE(added.count(), 1);
        // The new drawing opens at once.
        QVERIFY(QTest::qWaitFor([&] { return changed.count() > 0; }, 10000));
        // One change of the stack means the drawing was opened once, and not once more after the
        // list reloaded.
        QCOMPARE(changed.count(), 1);
        QVERIFY(qobject_cast<TekeningDetailPage*>(f.nav()->top()));
        // Both spellings must be offered, because on some platforms a file pattern distinguishes
        // upper and lower case. The entries are joined so it does not matter which of them holds
        // the pattern.
        QVERIFY(filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.pdf *.PDF")));
        QVERIFY(filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.png *.PNG")));

        const std::vector<Tekening> rows = DatabaseService::instance().getTekeningen(inspection);
        QCOMPARE(rows.size(), std::size_t(1));
        // The name is the file name without its last suffix: "Plan.PDF" becomes "Plan".
        QCOMPARE(rows[0].naam, QFileInfo(file).completeBaseName());
        QCOMPARE(rows[0].bestandType, type);
        const QFileInfo copy(rows[0].bestandPad);
        // The column holds the suffix with its dot and QFileInfo gives it without, so mid(1) turns
        // ".pdf" into "pdf".
        QCOMPARE(copy.suffix(), suffix.mid(1));
        QCOMPARE(copy.absolutePath(), QDir(f.dirs->documents()).filePath(QStringLiteral("tekeningen")));
        // The copy is named by a positive number and not after the user's file. Any name that is
        // not a number converts to 0 and fails here.
        QVERIFY(copy.completeBaseName().toLongLong() > 0);
        QVERIFY(copy.exists());
        QFile in(picked);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), original);
        QCOMPARE(subtitles(page->list()), QStringList{subtitle});
        QCOMPARE(page->floatingButton()->isVisibleTo(page), true);
        // A plain plus button that says what it adds in its tooltip.
        QVERIFY(!page->floatingButton()->isExtended());
        QCOMPARE(page->floatingButton()->toolTip(), QStringLiteral("Tekening toevoegen"));
    }

    // An A2 sheet scanned at 300 dpi is more than Qt decodes at once: it is
    // added, and its page shows it at a reduced size.
    void aLargeScanIsAddedAndShown()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const QString picked = QDir(f.dirs->appData()).filePath(QStringLiteral("elsewhere/A2-scan.jpg"));
        QDir().mkpath(QFileInfo(picked).path());
        {
            // 5000 × 7000 pixels of 4 bytes make 140,000,000 bytes, just over the 128 MB that Qt's
            // image reader allows by default. A smaller scan would pass without the reduced
            // decoding this test is about. The block frees the image before the page starts
            // loading its own.
            QImage scan(5000, 7000, QImage::Format_RGB32);
            scan.fill(Qt::white);
            QPainter painter(&scan);
            painter.setPen(QPen(Qt::black, 20));
            painter.drawRect(100, 100, 4800, 6800);
            painter.end();
            QVERIFY(scan.save(picked, "JPEG", 80));
        }
        QStringList filters;
        FileDialogs::install(std::make_unique<PickedFiles>(QStringList{picked}, &filters));
        auto* page = f.open(new TekeningenListPage(inspection));
        QSignalSpy added(page, &FileListPage::addFinished);
        page->pickAndAdd();
        QVERIFY(added.wait(10000));
        QCOMPARE(DatabaseService::instance().getTekeningen(inspection).size(), std::size_t(1));
        // The drawing page may open only after addFinished, so the top of the stack is polled.
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<TekeningDetailPage*>(f.nav()->top()) != nullptr; }, 10000));
        auto* detail = qobject_cast<TekeningDetailPage*>(f.nav()->top());
        QSignalSpy finished(detail, &TekeningDetailPage::imageFinished);
        // The image can be ready before the spy exists, so that is asked first. The page is asked
        // again afterwards, because the signal alone does not tell whether there is an image to
        // show.
        QVERIFY(detail->isImageReady() || finished.wait(20000));
        QVERIFY(detail->isImageReady());
    }

    void twoAddsInOneMillisecondStayTwo()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const QString picked = writePdf(QDir(f.dirs->appData()).filePath(QStringLiteral("in/Keuring.pdf")), 1);
        QStringList filters;
        // The same file is chosen twice, so the two copies cannot owe their different names to the
        // source.
        FileDialogs::install(std::make_unique<PickedFiles>(QStringList{picked, picked}, &filters));
        auto* page = f.open(new BijlagenListPage(inspection));
        QSignalSpy added(page, &FileListPage::addFinished);
        // The second add starts without waiting for the first. Both copies get a number for a
        // name, and if the two were equal, one would overwrite the other or fail.
        page->pickAndAdd();
        page->pickAndAdd();
        QVERIFY(QTest::qWaitFor([&] { return added.count() == 2; }, 10000));
        QCOMPARE(added.count(), 2);
        QVERIFY(filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.pdf *.PDF")));
        // The rows are read directly from the database, so the work of the page has to be finished
        // first.
        DbQueue::of(page).waitForIdle();
        const std::vector<Bijlage> rows = DatabaseService::instance().getBijlagen(inspection);
        QCOMPARE(rows.size(), std::size_t(2));
        QVERIFY(rows[0].bestandPad != rows[1].bestandPad);
        QVERIFY(QFileInfo::exists(rows[0].bestandPad));
        QVERIFY(QFileInfo::exists(rows[1].bestandPad));
        QCOMPARE(rows[0].naam, QStringLiteral("Keuring"));
        // Counts the files as well as the rows: two adds leave two copies and nothing besides.
        QCOMPARE(QDir(f.dirs->documents() + QStringLiteral("/bijlagen")).entryList(QDir::Files).size(), 2);
    }

    void aFailedCopyAddsNoRow()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        QStringList filters;
        // The path is never written, so it is the copying that fails, after the dialog has given a
        // normal answer.
        FileDialogs::install(std::make_unique<PickedFiles>(
            QStringList{QDir(f.dirs->appData()).filePath(QStringLiteral("missing.pdf"))}, &filters));
        auto* page = f.open(new BijlagenListPage(inspection));
        QSignalSpy added(page, &FileListPage::addFinished);
        QSignalSpy shown(f.messenger(), &SnackMessenger::messageShown);
        page->pickAndAdd();
        // addFinished also comes when adding fails, which is what makes it possible to wait here.
        QVERIFY(added.wait(10000));
        QCOMPARE(added.count(), 1);
        QCOMPARE(shown.count(), 1);
        // The first argument of the first message. It names the file without its folder.
        QCOMPARE(shown.at(0).at(0).toString(),
                 QStringLiteral("\"missing.pdf\" kan niet worden toegevoegd: het bestand bestaat niet."));
        QVERIFY(DatabaseService::instance().getBijlagen(inspection).empty());
    }

    // Checked when it is added, not when a report shows it: a photo named
    // .pdf is refused under the user's own file name and nothing is copied.
    void aFileThatIsNoPdfIsRefusedWhenAdded()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        QStringList filters;
        const QString picked = QDir(f.dirs->appData()).filePath(QStringLiteral("in/Certificaat.pdf"));
        // Written as a PNG first, because the suffix chooses the format, and then renamed. The
        // result has a .pdf name with image data inside, so a check on the name alone would let it
        // through.
        QVERIFY(QFile::rename(writePng(QDir(f.dirs->appData()).filePath(QStringLiteral("in/foto.png"))), picked));
        FileDialogs::install(std::make_unique<PickedFiles>(QStringList{picked}, &filters));
        auto* page = f.open(new BijlagenListPage(inspection));
        QSignalSpy added(page, &FileListPage::addFinished);
        QSignalSpy shown(f.messenger(), &SnackMessenger::messageShown);
        page->pickAndAdd();
        QVERIFY(added.wait(10000));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(),
                 QStringLiteral("\"Certificaat.pdf\" kan niet worden toegevoegd: het is geen PDF-bestand."));
        QVERIFY(DatabaseService::instance().getBijlagen(inspection).empty());
        // An empty result also covers the case that the folder was never made.
        QVERIFY(QDir(f.dirs->documents() + QStringLiteral("/bijlagen")).entryList(QDir::Files).isEmpty());
    }

    // Back while the copy waits its turn: the copy and its row still land
    // together, and no file is left that no row refers to.
    void anAttachmentChosenAndLeftIsStillAdded_data()
    {
        QTest::addColumn<bool>("drawing");
        QTest::newRow("attachment") << false;
        QTest::newRow("drawing") << true;
    }
    void anAttachmentChosenAndLeftIsStillAdded()
    {
        QFETCH(bool, drawing);
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        const QString picked = writePdf(QDir(f.dirs->appData()).filePath(QStringLiteral("in/Groot.pdf")), 3);
        QStringList filters;
        FileDialogs::install(std::make_unique<PickedFiles>(QStringList{picked}, &filters));
        // The cast gives both branches the common base type, without which the conditional would
        // not compile. The rest of the test can then treat the two lists alike.
        FileListPage* page = drawing ? static_cast<FileListPage*>(new TekeningenListPage(inspection))
                                     : new BijlagenListPage(inspection);
        f.root->setHomePage(new Page);
        f.nav()->push(page);
        DbQueue& queue = DbQueue::of(page);
        // The first load of the page must be done, so that the blocking job below is next in line
        // and the copy comes right behind it.
        queue.waitForIdle();
        // A slow copy: the job waits behind this one until the page has gone.
        test::ThreadGate release;
        // The job belongs to the root and not to the page, so leaving the page does not affect it.
        // It holds up the queue until the gate opens.
        queue.run(
            f.root.get(), release.waiter(), [] {}, ignoreFailure());
        // This order is the test: the add is queued behind the blocked job, the page is left, and
        // only then may the queue go on. Opening the gate earlier could let the copy finish while
        // the page is still there.
        page->pickAndAdd();
        f.nav()->pop();
        release.open();
        test::settleQueue(queue);
        const QString folder = f.dirs->documents()
                               + (drawing ? QStringLiteral("/tekeningen") : QStringLiteral("/bijlagen"));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString stored = drawing ? db.getTekeningen(inspection).at(0).bestandPad
                                       : db.getBijlagen(inspection).at(0).bestandPad;
        // One file in the folder and a row that names that same file: neither a copy without a row
        // nor a row without its copy.
        QCOMPARE(QFileInfo(stored).fileName(), files.at(0));
    }

    void deleteRemovesPinsRowAndUnsharedFile()
    {
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        const std::int64_t other = db.createInspection();
        const QString folder = f.dirs->documents() + QStringLiteral("/tekeningen/");
        auto add = [&](std::int64_t owner, const QString& naam, const QString& path) {
            Tekening t;
            t.inspectionId = owner;
            t.naam = naam;
            t.bestandPad = path;
            t.bestandType = QStringLiteral("jpeg");
            return db.insertTekening(t);
        };
        // Three cases in one list: A has a file of its own, B shares its file with a row of the
        // other inspection, and C points to 3.png, which is never written.
        const QString own = writePng(folder + QStringLiteral("1.png"));
        const QString shared = writePng(folder + QStringLiteral("2.png"));
        const std::int64_t a = add(inspection, QStringLiteral("A"), own);
        const std::int64_t b = add(inspection, QStringLiteral("B"), shared);
        add(other, QStringLiteral("B kopie"), shared);
        const std::int64_t gone = add(inspection, QStringLiteral("C"), folder + QStringLiteral("3.png"));
        for (int i = 1; i <= 2; ++i) {
            TekeningPin pin;
            pin.tekeningId = a;
            pin.volgnummer = i;
            db.insertTekeningPin(pin);
        }
        auto* page = f.open(new TekeningenListPage(inspection));
        // Three and not four: the row of the other inspection does not show here.
        QCOMPARE(page->list()->model()->rowCount(), 3);

        QString asked;
        // The answer has to be set before the action, because the question is asked while the
        // action runs. The title of the question ends up in asked.
        answerNextQuestion(page, true, &asked);
        QVERIFY(reloaded(page, [&] {
            // The first delete goes through the row's menu, which shows that the menu entry leads
            // to the same question; the other two call deleteRow() directly.
            page->rowMenu(a);
            page->findChild<QAction*>(QStringLiteral("DeleteAction"))->trigger();
        }));
        QCOMPARE(asked, QStringLiteral("Tekening verwijderen"));
        QVERIFY(ConfirmDialog::lastAskedText().contains(QStringLiteral("\"A\"")));
        QVERIFY(db.getTekeningPins(a).empty());
        QVERIFY(!QFileInfo::exists(own));

        answerNextQuestion(page, true);
        QVERIFY(reloaded(page, [&] { page->deleteRow(b); }));
        QVERIFY(QFileInfo::exists(shared)); // the copy of the inspection still uses it

        QSignalSpy shown(f.messenger(), &SnackMessenger::messageShown);
        answerNextQuestion(page, true);
        // A file that is already gone must not stop the row from being deleted, and the user gets
        // no message about it.
        QVERIFY(reloaded(page, [&] { page->deleteRow(gone); }));
        QCOMPARE(shown.count(), 0);
        QVERIFY(db.getTekeningen(inspection).empty());
        // Deleting B took away only the row of this inspection; the copy elsewhere still has both
        // its row and its file.
        QCOMPARE(db.getTekeningen(other).size(), std::size_t(1));
        QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("EmptyAddButton"))->isVisibleTo(page), true);
    }

    void deleteAnAttachmentKeepsASharedFile()
    {
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        const QString path = writePdf(f.dirs->documents() + QStringLiteral("/bijlagen/5.pdf"), 1);
        Bijlage b;
        b.inspectionId = inspection;
        b.naam = QStringLiteral("Certificaat");
        b.bestandPad = path;
        // The same record goes in twice, without an id, which gives two rows with one file. The
        // first delete must leave the file for the other row, the second must remove it.
        const std::int64_t first = db.insertBijlage(b);
        const std::int64_t second = db.insertBijlage(b);
        auto* page = f.open(new BijlagenListPage(inspection));
        answerNextQuestion(page, true);
        QVERIFY(reloaded(page, [&] { page->deleteRow(first); }));
        QVERIFY(QFileInfo::exists(path));
        answerNextQuestion(page, true);
        QVERIFY(reloaded(page, [&] { page->deleteRow(second); }));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(db.getBijlagen(inspection).empty());
    }

    void renameWritesOnlyTheName()
    {
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        Tekening t;
        t.inspectionId = inspection;
        t.naam = QStringLiteral("Oud");
        // No such file is needed: renaming concerns the row alone.
        t.bestandPad = QStringLiteral("/x/1.png");
        t.bestandType = QStringLiteral("jpeg");
        const std::int64_t id = db.insertTekening(t);
        auto* page = f.open(new TekeningenListPage(inspection));

        // Blank or cancelled: nothing is written and nothing reloads.
        QSignalSpy loaded(page, &DataPage::loaded);
        // An answer of spaces only counts as no name. Each answer is set right before the call
        // that uses it.
        TextValueDialog::setNextAnswer(QStringLiteral("   "));
        page->renameRow(id);
        TextValueDialog::setNextAnswer(std::nullopt);
        page->renameRow(id);
        QCOMPARE(TextValueDialog::lastAskedTitle(), QStringLiteral("Naam wijzigen"));
        QCOMPARE(TextValueDialog::lastAskedText(), QStringLiteral("Oud"));
        // Lets any write or reload that was started by mistake come through before the counts are
        // checked; without it the zero would prove little.
        test::settleQueue(DbQueue::of(page));
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(db.getTekeningen(inspection).at(0).naam, QStringLiteral("Oud"));

        // Another column changed behind the page's back keeps its value.
        Tekening changed = t;
        // The record used for the insert never received the id, so it is filled in here to make
        // the update reach the right row.
        changed.id = id;
        changed.bestandPad = QStringLiteral("/y/2.png");
        db.updateTekening(changed);
        TextValueDialog::setNextAnswer(QStringLiteral("  Begane grond "));
        QVERIFY(reloaded(page, [&] { page->renameRow(id); }));
        const Tekening stored = db.getTekeningen(inspection).at(0);
        QCOMPARE(stored.naam, QStringLiteral("Begane grond"));
        // The page loaded the row while the path was still /x/1.png. Writing that whole row back
        // on a rename would bring the old path back; /y/2.png shows that only the name was
        // written.
        QCOMPARE(stored.bestandPad, QStringLiteral("/y/2.png"));
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("Begane grond"));
    }

    void pageCounts()
    {
        // Takes the place of the fake from init(), because this test counts real pages. renderer_
        // must not be used from here on.
        PdfRenderer::install(std::make_unique<QtPdfRenderer>());
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        const QString folder = f.dirs->documents() + QStringLiteral("/bijlagen/");
        auto add = [&](const QString& path) {
            Bijlage b;
            b.inspectionId = inspection;
            b.naam = QFileInfo(path).completeBaseName();
            b.bestandPad = path;
            return db.insertBijlage(b);
        };
        add(writePdf(folder + QStringLiteral("1.pdf"), 1));
        add(writePdf(folder + QStringLiteral("12.pdf"), 12));
        // The suffix is right but the content is plain text, so the page count of this file fails.
        const std::int64_t broken = add(writeBytes(folder + QStringLiteral("kapot.pdf"), "geen pdf"));
        auto* page = new BijlagenListPage(inspection);
        // Made before the page is opened, because the counting may be over by the time open()
        // returns.
        QSignalSpy counted(page, &BijlagenListPage::countingFinished);
        f.open(page);
        QVERIFY(counted.count() == 1 || counted.wait(10000));
        // One signal for the whole round of three files, not one for each file.
        QCOMPARE(counted.count(), 1);
        // One page takes the singular and 12 take the plural. A file that cannot be counted keeps
        // the bare "PDF", and its failure does not hold back the others.
        QCOMPARE(subtitles(page->list()), (QStringList{QStringLiteral("PDF · 1 pagina"),
                                                       QStringLiteral("PDF · 12 pagina's"), QStringLiteral("PDF")}));

        // The preview of the unreadable one says why.
        auto* preview = new BijlagePreviewPage(db.getBijlagen(inspection).at(2));
        f.nav()->push(preview);
        // No waiting here: the text must be there as soon as the page has been pushed. The next
        // check asks for more than the fixed opening words, so that a reason follows them.
        QVERIFY(preview->errorText().startsWith(QStringLiteral("Kan PDF niet openen: ")));
        QVERIFY(preview->errorText().size() > QStringLiteral("Kan PDF niet openen: ").size());
        QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("BijlagePreviewError"))->isVisibleTo(preview), true);
        f.nav()->pop();
        Q_UNUSED(broken);
    }

    void unreadableIsCountedAgain()
    {
        ShellFixture f;
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t inspection = db.createInspection();
        Bijlage b;
        b.inspectionId = inspection;
        // Neither path exists on disk, as the fake renderer answers for both. It reports 0 pages
        // for a path that is not marked as broken.
        b.bestandPad = QStringLiteral("/fake/leeg.pdf");
        db.insertBijlage(b);
        b.bestandPad = QStringLiteral("/fake/kapot.pdf");
        db.insertBijlage(b);
        // The record was reused, so its path is now that of the second row. It is marked before
        // the page opens, or the first round would count it as readable.
        renderer_->broken.insert(b.bestandPad);
        auto* page = new BijlagenListPage(inspection);
        QSignalSpy counted(page, &BijlagenListPage::countingFinished);
        f.open(page);
        QVERIFY(counted.count() == 1 || counted.wait(10000));
        // A count of 0 is a real answer and is shown; no count at all leaves the bare "PDF".
        // Treating 0 as unknown would mix up the two.
        QCOMPARE(subtitles(page->list()), (QStringList{QStringLiteral("PDF · 0 pagina's"), QStringLiteral("PDF")}));
        QCOMPARE(renderer_->countCalls, 2);
        // Only the one without a count is tried again.
        page->reload();
        QVERIFY(counted.wait(10000));
        QCOMPARE(counted.count(), 2);
        // Two calls in the first round and one in the second make 3: the 0 of the first file was
        // kept, and only the broken one was asked for again. Counting both anew would give 4.
        QCOMPARE(renderer_->countCalls, 3);
        QCOMPARE(subtitles(page->list()), (QStringList{QStringLiteral("PDF · 0 pagina's"), QStringLiteral("PDF")}));
    }

private:
    // Not owned; valid only while the renderer set by init() is installed.
    FakePdfRenderer* renderer_ = nullptr;
};

DOVALEK_TEST_MAIN(DrawingsListsTest)

} // namespace drawings_lists_test_unit
#include "drawings_lists_test.moc"
