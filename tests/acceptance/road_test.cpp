// An inspector's day, walked through the real windows of the program: the
// root application as the program starts it, driven only by key presses,
// clicks and the dialogs' answer hooks. The database is read to check what the
// windows stored, never written. The steps run in order and share one data
// folder; a step whose pages are not walked yet is skipped by name.
//
// With DOVALEK_SCREENSHOTS=<folder> every step leaves a PNG of the window.

#include "app/db/database_service.h"
#include "app/l10n/app_language.h"
#include "app/main.h"
#include "app/platform/photo_picker.h"
#include "app/platform/settings_store.h"
#include "app/platform/sqlite_library.h"
#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/register_view.h"
#include "app/veltrano.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/text_field.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_app_dirs.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

using namespace dovalek;

namespace {

constexpr int kWait = 30000;

// The user's answers to the desktop's own dialogs, set by the step that expects one.
struct DesktopAnswers {
    QString nextOpenFile;
    QString nextPhoto;
    QStringList shared;
    QList<QUrl> opened;
};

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
    std::optional<QString> saveFile(QWidget*, const QString&, const QString& suggestedPath,
                                    const QStringList&) override
    {
        return suggestedPath;
    }

private:
    DesktopAnswers* answers_;
};

class RecordingShareSheet final : public ShareSheet {
public:
    explicit RecordingShareSheet(DesktopAnswers* answers)
        : answers_(answers)
    {
    }
    void share(QWidget*, const QString& filePath, const QStringList&) override { answers_->shared << filePath; }

private:
    DesktopAnswers* answers_;
};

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

// A photo as a phone takes it (a gradient, so that it compresses like one).
QString writePhoto(const QString& folder, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), 128);
    }
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path, "JPEG", 85);
    return path;
}

QString typedEverywhere()
{
    return QStringLiteral("é ü ø <>&\"' 👍");
}

} // namespace

class RoadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    QTemporaryDir fixtures_;
    DesktopAnswers answers_;
    std::unique_ptr<QWidget> root_;
    std::int64_t inspectionId_ = 0;
    // What the road typed, to be found again in the report.
    QStringList typedValues_;

    Veltrano* app() const { return static_cast<Veltrano*>(root_.get()); }
    Navigator* nav() const { return app()->navigator(); }
    Page* top() const { return nav()->top(); }

    template <class P>
    P* waitForTop()
    {
        if (!QTest::qWaitFor([this] { return qobject_cast<P*>(top()) != nullptr; }, kWait))
            return nullptr;
        auto* page = qobject_cast<P*>(top());
        waitUntilLoaded(page);
        return page;
    }

    // The page of this class name once it is on top and has loaded.
    Page* waitForPage(const QString& name)
    {
        if (!QTest::qWaitFor([&] { return top() && top()->objectName() == name; }, kWait)) {
            qWarning() << "on top instead:" << (top() ? top()->metaObject()->className() : "nothing")
                       << (top() ? top()->objectName() : QString());
            return nullptr;
        }
        waitUntilLoaded(top());
        return top();
    }

    // Also waits as long as a person takes before the next click: a page that
    // has just come is deaf to the second click of a double click.
    static void waitUntilLoaded(QWidget* page)
    {
        auto* data = qobject_cast<DataPage*>(page);
        if (data && !QTest::qWaitFor([data] { return data->states()->state() != LoadStateView::State::Loading; }, kWait))
            qWarning("%s is still loading", qPrintable(page->objectName()));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }

    void shot(const QString& step) const
    {
        const QString folder = qEnvironmentVariable("DOVALEK_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        root_->window()->grab().save(folder + QStringLiteral("/road-%1-%2.png").arg(step, AppLanguage::instance().code()));
    }

    // The menu card with this title on the inspection's menu, clicked.
    bool openMenuCard(const QString& title)
    {
        auto* menu = qobject_cast<InspectionMenuPage*>(top());
        if (!menu)
            return false;
        for (MenuCard* card : menu->findChildren<MenuCard*>()) {
            if (card->title().compare(title, Qt::CaseInsensitive) == 0) {
                // Scrolled into view first, as the user would.
                for (QWidget* up = card->parentWidget(); up; up = up->parentWidget()) {
                    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                        scroll->ensureWidgetVisible(card);
                        break;
                    }
                }
                QTest::mouseClick(card, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // Back as the app bar's arrow does it; waits until the page has gone.
    void goBack()
    {
        Page* leaving = top();
        auto* back = leaving->findChild<QToolButton*>(QStringLiteral("AppBarLeading"));
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top() != leaving, kWait);
        waitUntilLoaded(top());
    }

    static void typeInto(TextField* field, const QString& text)
    {
        QWidget* editor = field->isMultiLine() ? static_cast<QWidget*>(field->textEdit())
                                               : static_cast<QWidget*>(field->lineEdit());
        editor->setFocus();
        // keyClicks knows only ASCII; other characters arrive as the text of a key event, as an input method sends them.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
                QTest::keyClick(editor, char(c.unicode()));
                continue;
            }
            const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    }

    // The page's text fields in the order the form shows them.
    static QList<TextField*> textFields(QWidget* page) { return page->findChildren<TextField*>(); }

    HomePage* home() const { return qobject_cast<HomePage*>(nav()->pageAt(0)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixtures_.isValid());
        dirs_ = std::make_unique<test::TempAppDirs>();
        // Only what would ask a person is replaced: the desktop's dialogs, the share sheet, the browser.
        SqliteLibrary::install(std::make_unique<SystemSqliteLibrary>());
        FileDialogs::install(std::make_unique<AnsweringFileDialogs>(&answers_));
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&answers_));
        PhotoPicker::install(std::make_unique<AnsweringPhotoPicker>(&answers_));
        UrlLauncher::install(std::make_unique<RecordingUrlLauncher>(&answers_));
        SettingsStore::install(std::make_unique<IniSettingsStore>());
        DatabaseService::resetInstance();

        root_ = runApp({});
        QVERIFY(root_);
        root_->resize(1280, 800);
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
    }

    void cleanupTestCase()
    {
        root_.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    // 1. First start on an empty data folder.
    void firstStartShowsTheEmptyHome()
    {
        HomePage* page = waitForTop<HomePage>();
        QVERIFY(page);
        auto* empty = page->findChild<QLabel*>(QStringLiteral("RegisterEmptyText"));
        QVERIFY(empty && empty->isVisible());
        shot(QStringLiteral("01-empty-home"));
    }
    void companyDetailsInspectorsInstrumentAndLogo()
    {
        if (!EntryPoints::instance().hasPage(PageEntry::CompanyDetails))
            QSKIP("the company details page is not built yet");
        QSKIP("the company details are not walked yet");
    }

    // 2. A new inspection.
    void newInspectionOpensItsMenu()
    {
        QVERIFY(home());
        QTest::mouseClick(home()->floatingButton(), Qt::LeftButton);
        auto* menu = waitForTop<InspectionMenuPage>();
        QVERIFY(menu);
        inspectionId_ = menu->inspectionId();
        QVERIFY(inspectionId_ > 0);
        shot(QStringLiteral("02-menu"));
    }

    void generalDataTypedIsStoredOnLeaving()
    {
        QVERIFY(openMenuCard(QStringLiteral("Algemene gegevens")));
        Page* page = waitForPage(QStringLiteral("GeneralDataPage"));
        QVERIFY(page);
        const QList<TextField*> fields = textFields(page);
        QVERIFY(fields.size() >= 21);
        // Client company, inspection address name and street; the last gets every awkward character.
        typeInto(fields[0], QStringLiteral("Veldhoven Metaal B.V."));
        typeInto(fields[8], QStringLiteral("Hal Noord"));
        typeInto(fields[9], QStringLiteral("Kanaalweg 12 ") + typedEverywhere());
        typedValues_ << QStringLiteral("Veldhoven Metaal B.V.") << QStringLiteral("Hal Noord");
        shot(QStringLiteral("03-general-data"));
        goBack();

        const auto stored = DatabaseService::instance().getGeneralData(inspectionId_);
        QVERIFY(stored);
        QCOMPARE(stored->clientCompany, QStringLiteral("Veldhoven Metaal B.V."));
        QCOMPARE(stored->inspectionAddressName, QStringLiteral("Hal Noord"));
        QCOMPARE(stored->inspectionAddressStreet, QStringLiteral("Kanaalweg 12 ") + typedEverywhere());
    }

    void titlePageBlockMovedOnThePreview() { QSKIP("the title page is not walked yet"); }
    void inspectionDetailsWithBuildingLookup() { QSKIP("the inspection details are not walked yet"); }
    void introductionFromATemplate() { QSKIP("the introduction is not walked yet"); }
    void samplingRows() { QSKIP("the sampling rows are not walked yet"); }

    // 3. Installations.
    void switchboardsWithMainSwitchesAndMeasurements()
    {
        if (!EntryPoints::instance().hasPage(PageEntry::SwitchboardsList))
            QSKIP("the switchboard register is not built yet");
        QSKIP("the switchboards are not walked yet");
    }
    void instrumentFilesImported() { QSKIP("the instrument-file import is not walked yet"); }
    void solarInstallation()
    {
        if (!EntryPoints::instance().hasPage(PageEntry::SolarInstallationsList))
            QSKIP("the solar register is not built yet");
        QSKIP("the solar installation is not walked yet");
    }
    void emergencyLightingFittings()
    {
        if (!EntryPoints::instance().hasPage(PageEntry::NoodverlichtingList))
            QSKIP("the emergency-lighting register is not built yet");
        QSKIP("the emergency lighting is not walked yet");
    }
    void checklistAnswered() { QSKIP("the checklists are not walked yet"); }

    // 4. Defects.
    void defectWithDescriptionAndPhoto()
    {
        QVERIFY(qobject_cast<InspectionMenuPage*>(top()));
        QVERIFY(openMenuCard(QStringLiteral("Constateringen")));
        auto* list = waitForTop<DefectsListPage>();
        QVERIFY(list);
        QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
        // Wide window: the new defect opens in the pane beside the list.
        DefectDetailView* editor = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                editor = list->findChild<DefectDetailView*>();
                return editor && editor->isVisible();
            },
            kWait));
        waitUntilLoaded(editor);
        QTest::qWait(50);

        auto* classification = editor->findChild<ChoiceField*>(QStringLiteral("classification"));
        QVERIFY(classification);
        auto* combo = classification->findChild<QComboBox*>();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);

        const QList<TextField*> fields = textFields(editor);
        TextField* description = nullptr;
        for (TextField* field : fields) {
            if (field->isMultiLine()) {
                description = field;
                break;
            }
        }
        QVERIFY(description);
        typeInto(description, QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af"));
        typedValues_ << QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af");

        answers_.nextPhoto = writePhoto(fixtures_.path(), QStringLiteral("IMG_0001.jpg"), QSize(1600, 1200));
        auto* slot = editor->findChild<QWidget*>(QStringLiteral("photo1_path"));
        QVERIFY(slot);
        auto* box = slot->findChild<QWidget*>(QStringLiteral("PhotoBox"));
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto defects = DatabaseService::instance().getDefects(inspectionId_);
                return defects.size() == 1 && defects[0].photo1Path && !defects[0].photo1Path->isEmpty();
            }(),
            kWait);
        shot(QStringLiteral("04-defect"));

        auto* save = editor->findChild<QPushButton*>(QStringLiteral("DefectSaveButton"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto defects = DatabaseService::instance().getDefects(inspectionId_);
                return defects.size() == 1
                    && defects[0].description == QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af")
                    && !defects[0].classification.isEmpty();
            }(),
            kWait);
        const auto defect = DatabaseService::instance().getDefects(inspectionId_).front();
        QVERIFY(defect.photo1Path && QFile::exists(*defect.photo1Path));
        goBack();
    }
    void annotationsDrawnOnTheCanvas() { QSKIP("the annotation editor is not walked yet"); }
    void dangerousSituationSigned() { QSKIP("the dangerous-situation report is not walked yet"); }
    void drawingWithPinsAndAttachment() { QSKIP("the drawings and attachments are not walked yet"); }

    // 5. Assessment, completion and repair.
    void finalAssessmentSigned() { QSKIP("the final assessment is not walked yet"); }
    void repairRecordsPushedAndFetched() { QSKIP("the repair pages are not walked yet"); }

    // 6. The report holds what was typed.
    void reportHoldsWhatWasTyped()
    {
        goBack(); // to the home screen
        QVERIFY(home());
        answers_.shared.clear();
        home()->menuAction(inspectionId_, TileAction::Pdf)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(answers_.shared.size(), 1, 120000);
        const QString pdf = answers_.shared.front();
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        if (!test::hasPdfTools())
            QSKIP("pdftotext and pdfinfo are not installed");
        const int pages = test::pdfPageCount(pdf);
        QVERIFY2(pages >= 3 && pages <= 20, qPrintable(QString::number(pages)));
        const QString text = test::pdfText(pdf);
        for (const QString& value : typedValues_)
            QVERIFY2(text.contains(value), qPrintable(value));
        shot(QStringLiteral("06-home-after-report"));
    }
    void otherDocuments() { QSKIP("the other documents are not walked yet"); }

    // 7. The ZIP package brings the inspection back after it was deleted: what
    // its XML carries (the package holds the report and the XML, no photos).
    void zipPackageRoundTrip()
    {
        QVERIFY(home());
        DatabaseService& db = DatabaseService::instance();
        const auto generalBefore = db.getGeneralData(inspectionId_);
        const auto defectsBefore = db.getDefects(inspectionId_);
        QVERIFY(generalBefore);
        QCOMPARE(defectsBefore.size(), std::size_t(1));

        answers_.shared.clear();
        home()->menuAction(inspectionId_, TileAction::Zip)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(answers_.shared.size(), 1, 120000);
        // Kept outside the data folder, as the user would keep a sent package.
        const QString package = fixtures_.path() + QStringLiteral("/package.zip");
        QVERIFY(QFile::copy(answers_.shared.front(), package));

        ConfirmDialog::setNextAnswer(true);
        home()->menuAction(inspectionId_, TileAction::Delete)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!db.getInspection(inspectionId_).has_value(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(home()->inspections().empty(), kWait);

        answers_.nextOpenFile = package;
        auto* importButton = home()->findChild<QToolButton*>(QStringLiteral("ImportZipButton"));
        QVERIFY(importButton);
        QTest::mouseClick(importButton, Qt::LeftButton);
        auto* menu = waitForTop<InspectionMenuPage>();
        QVERIFY(menu);
        const std::int64_t imported = menu->inspectionId();
        QVERIFY(imported != inspectionId_);

        const auto generalAfter = db.getGeneralData(imported);
        QVERIFY(generalAfter);
        QCOMPARE(generalAfter->clientCompany, generalBefore->clientCompany);
        QCOMPARE(generalAfter->inspectionAddressName, generalBefore->inspectionAddressName);
        QCOMPARE(generalAfter->inspectionAddressStreet, generalBefore->inspectionAddressStreet);
        const auto defectsAfter = db.getDefects(imported);
        QCOMPARE(defectsAfter.size(), std::size_t(1));
        QCOMPARE(defectsAfter[0].description, defectsBefore[0].description);
        QCOMPARE(defectsAfter[0].classification, defectsBefore[0].classification);
        inspectionId_ = imported;
        shot(QStringLiteral("07-imported-menu"));
    }

    // 8. A language switch in the middle of editing loses nothing.
    void languageSwitchWhileEditingKeepsTheText()
    {
        QVERIFY(openMenuCard(QStringLiteral("Algemene gegevens")));
        Page* page = waitForPage(QStringLiteral("GeneralDataPage"));
        QVERIFY(page);
        const QList<TextField*> fields = textFields(page);
        typeInto(fields[3], QStringLiteral("J. de Wit"));
        // Only the home screen has the language button; the switch itself works on any page.
        Veltrano::setLocale(page, QStringLiteral("en"));
        QCOMPARE(fields[3]->text(), QStringLiteral("J. de Wit"));
        typeInto(fields[3], QStringLiteral(" jr."));
        shot(QStringLiteral("08-general-data-english"));
        goBack();
        Veltrano::setLocale(top(), QStringLiteral("nl"));
        const auto stored = DatabaseService::instance().getGeneralData(inspectionId_);
        QVERIFY(stored);
        QCOMPARE(stored->clientContact, QStringLiteral("J. de Wit jr."));
        QCOMPARE(stored->clientCompany, QStringLiteral("Veldhoven Metaal B.V."));
    }
    void duplicateAndCopySections() { QSKIP("duplicating and copying sections are not walked yet"); }

    // 9. Bad input on the way.
    void badInputGetsAMessageAndLosesNothing() { QSKIP("the bad input is not walked yet"); }
};

QTEST_MAIN(RoadTest)
#include "road_test.moc"
