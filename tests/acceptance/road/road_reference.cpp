// 1. First start on an empty data folder: the company, its inspectors and
// instrument, the standards and the findings library, before any inspection.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/xlsx_writer.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/reference/standards_page.h"
#include "app/screens/shell/settings_page.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/ui/import_result_dialog.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>

namespace dovalek::road {

namespace {

using L = AppLocalizations;

// What the road types into a form: the field's column, the text and where it is stored.
template <class R>
struct ReferenceText {
    // Doubles as the lookup key of the field: the object name Road::child searches for on the
    // company page, and the argument of field() on the instrument page. A name without a field
    // stops the step at a QVERIFY instead of being passed over.
    const char* column;
    QString value;
    // Pointing at the member lets the check after saving read the same property that the column
    // filled, as `stored.*text.member`. It can only name a plain QString, so the optional logo
    // path and the inspector link are checked separately.
    QString R::*member;
};

// Serves as input and as expectation: the texts are typed from this list and the stored record is
// compared with a fresh copy of it. The company name has to stay first, because `front()` is used
// to wait for the save and to tell what the documents print.
QList<ReferenceText<CompanyDetails>> referenceCompanyTexts()
{
    using C = CompanyDetails;
    return {
        {"company_name", QStringLiteral("Keurwerk Oostrand B.V."), &C::companyName},
        {"address", QStringLiteral("Dijkstraat 41"), &C::address},
        {"postal_city", QStringLiteral("7411 KL Deventer"), &C::postalCity},
        {"phone", QStringLiteral("0570-612345"), &C::phone},
        {"email", QStringLiteral("info@keurwerk-oostrand.nl"), &C::email},
        {"contact_person", QStringLiteral("Jorien de Ruiter"), &C::contactPerson},
        {"final_responsible", QStringLiteral("Maarten Kaptein"), &C::finalResponsible},
    };
}

// Also the text by which the instrument's drop-down is walked and by which the stored record is
// found, so the two inspector names must differ.
const QString kReferenceInspectorSigned = QStringLiteral("Ilse Vermeulen");
const QString kReferenceInspectorSignedRole = QStringLiteral("Hoofdinspecteur");
const QString kReferenceInspectorPlain = QStringLiteral("Bram Hofstede");

// The instrument's texts; the first four are those a report prints.
QList<ReferenceText<MeasurementInstrument>> referenceInstrumentTexts()
{
    using M = MeasurementInstrument;
    // Everything is typed and compared as text, including the dates and the frequency "12". A
    // change of notation between the form and the database therefore fails the comparison.
    return {
        {"registratienummer", QStringLiteral("REG-2026-014"), &M::registratienummer},
        {"fabrikant", QStringLiteral("Metrovolt"), &M::fabrikant},
        {"model", QStringLiteral("MV-4120"), &M::model},
        {"herkalibratie_datum", QStringLiteral("14-01-2027"), &M::herkalibratieDatum},
        {"serienummer", QStringLiteral("SN-77310"), &M::serienummer},
        {"kalibratie_datum", QStringLiteral("14-01-2026"), &M::kalibratieDatum},
        {"certificaatnummer", QStringLiteral("CERT-5521"), &M::certificaatnummer},
        {"kalibratie_frequentie", QStringLiteral("12"), &M::kalibratieFrequentie},
        {"status", QStringLiteral("Actief"), &M::status},
    };
}

// The documents that print the inspection's general data: the inspecting company and its inspectors.
const TileAction kReferenceDocuments[] = {TileAction::Pdf, TileAction::PdfNoodverlichting,
                                          TileAction::PdfNoodverlichtingIntern};

void expectInReferenceDocuments(const QString& value, const QString& step)
{
    // One value gives three expectations, one for each document in the array. Adding a document
    // there extends every value that is passed through here.
    for (TileAction document : kReferenceDocuments)
        road().expect(value, document, step);
}

// Back through the settings to the home screen.
bool backToHomeFromReference()
{
    // The home screen is tested before stepping back, so starting there costs no step. The guard
    // allows four steps back, which keeps a page that refuses to close from looping forever; the
    // test after the loop covers the result of the fourth.
    for (int guard = 0; guard < 4; ++guard) {
        if (qobject_cast<HomePage*>(road().top()))
            return true;
        if (!road().goBack())
            return false;
    }
    return qobject_cast<HomePage*>(road().top()) != nullptr;
}

// From the home screen through the settings to the entry with this text.
// A step that failed before may have left a settings page open: it is left first.
Page* openReferenceSettingsEntry(QString (L::*text)() const, const QString& pageName)
{
    // The order of the conditions matters: without a home page nothing else is tried, and stepping
    // back happens only when another page lies on top.
    HomePage* home = road().home();
    if (!home || (road().top() != home && !backToHomeFromReference())) {
        qWarning("the reference steps start on the home screen");
        return nullptr;
    }
    auto* settings = Road::child<QToolButton>(home, QStringLiteral("SettingsButton"));
    if (!settings)
        return nullptr;
    QTest::mouseClick(settings, Qt::LeftButton);
    auto* page = road().waitForTop<SettingsPage>();
    if (!page)
        return nullptr;
    // The label is asked from the page's own localization through the member pointer, so the entry
    // is found in whatever language the page shows. The entries share one object name, which
    // leaves their text as the only way to tell them apart.
    const QString wanted = (AppLocalizations::of(page).*text)();
    for (QPushButton* entry : page->findChildren<QPushButton*>(QStringLiteral("SettingsEntry"))) {
        if (entry->text() == wanted) {
            Road::click(entry);
            // Comes back as a plain Page. Callers cast it to the class they need, so a null from
            // here and a page of the wrong class both end at their QVERIFY.
            return road().waitForPage(pageName);
        }
    }
    qWarning() << "no settings entry" << wanted;
    return nullptr;
}

// A logo as a designer hands it over: a PNG with a transparent background.
QString writeReferenceLogo()
{
    // ARGB32 carries the alpha channel that the transparent background needs. A new QImage has
    // undefined pixels, so the fill has to come before the drawing.
    QImage logo(QSize(360, 120), QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    // An opaque bar of 320 by 60 pixels inside a transparent margin. Its red runs from 20 + 20/2 =
    // 30 on the left to 20 + 339/2 = 189 on the right, within the 0 to 255 that a colour channel
    // holds.
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 340; ++x)
            logo.setPixel(x, y, qRgba(20 + x / 2, 80, 160, 255));
    const QString path = road().fixtures() + QStringLiteral("/keurwerk-logo.png");
    // A failed write is reported but the path is returned all the same; the photo checks of the
    // caller then have to fail on it.
    if (!logo.save(path, "PNG"))
        qWarning() << "logo not written:" << path;
    return path;
}

// A stored signature is a PNG in Base64 that shows strokes.
bool referenceSignatureShowsStrokes(const QString& stored)
{
    // Empty text, or text that does not decode to a PNG, gives a null image and so the answer
    // false, without a special case.
    const QImage image = QImage::fromData(QByteArray::fromBase64(stored.toLatin1()), "PNG");
    if (image.isNull() || image.width() < 40 || image.height() < 20)
        return false;
    // One dark pixel is enough. qGray gives 0 for black and 255 for white, so an evenly white
    // picture has nothing below 100 and is refused.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// Adds one inspector through its own page; a signature is drawn when `sign`.
void addReferenceInspector(CompanyDetailsPage* company, const QString& name, const QString& role, bool sign)
{
    // Counted first so that the check at the end is relative: the same helper serves the first
    // inspector, from 0 to 1, and the second, from 1 to 2.
    const std::size_t before = company->inspectorCards().size();
    auto* add = Road::child<QPushButton>(company, QStringLiteral("AddInspector"));
    QVERIFY(add);
    Road::click(add);
    auto* page = road().waitForTop<InspectorDetailPage>();
    QVERIFY(page);
    // Tells a blank page for a new inspector from one opened on an existing record, which the
    // typing below would change.
    QVERIFY(page->isNew());
    auto* nameField = Road::child<TextField>(page, QStringLiteral("name"));
    auto* roleField = Road::child<TextField>(page, QStringLiteral("functie"));
    QVERIFY(nameField && roleField);
    Road::typeInto(nameField, name);
    Road::typeInto(roleField, role);
    if (sign) {
        auto* canvas = Road::child(page, QStringLiteral("SignatureCanvas"));
        // The strokes are placed as fractions of the canvas, so it must be on screen with its real
        // size before width and height are read.
        QVERIFY(canvas && canvas->isVisible());
        // On a canvas of 300 by 120 the strokes run from (60, 80) up to (100, 30), down to (150,
        // 80), and then as an underline from (60, 96) to (180, 96).
        const int w = canvas->width();
        const int h = canvas->height();
        // A name and an underline, as a hand writes them.
        Road::drag(canvas, QPoint(w / 5, h * 2 / 3), QPoint(w / 3, h / 4));
        Road::drag(canvas, QPoint(w / 3, h / 4), QPoint(w / 2, h * 2 / 3));
        Road::drag(canvas, QPoint(w / 5, h * 4 / 5), QPoint(w * 3 / 5, h * 4 / 5), 12);
        // Checked before saving, so that strokes which did not reach the pad are told apart from a
        // signature lost on its way to the database.
        QVERIFY(!page->pad()->isEmpty());
        road().shot(QStringLiteral("01b-inspector"));
    }
    // The spy must exist before the click: a signal sent while clickSave is still running would
    // otherwise go uncounted.
    QSignalSpy saved(page, &InspectorDetailPage::saved);
    auto* save = Road::child<QPushButton>(page, QStringLiteral("InspectorSave"));
    QVERIFY(save);
    QVERIFY(road().clickSave(save));
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, kWait);
    // The very same company page has to come back, not a new one, because the caller goes on using
    // this pointer.
    QVERIFY(road().waitForTop<CompanyDetailsPage>() == company);
    // Polled, because the cards may be rebuilt a little after the page is on top again.
    QTRY_COMPARE_WITH_TIMEOUT(company->inspectorCards().size(), before + 1, kWait);
}

} // namespace

// Holds only while the register is empty, so it has to run before any step that makes an
// inspection. The label must be visible as well as present, since a hidden one would be found too.
void firstStartShowsTheEmptyHome()
{
    HomePage* page = road().waitForTop<HomePage>();
    QVERIFY(page);
    auto* empty = page->findChild<QLabel*>(QStringLiteral("RegisterEmptyText"));
    QVERIFY(empty && empty->isVisible());
    road().shot(QStringLiteral("01-empty-home"));
}

// Works through the pages first and reads the database afterwards. The inspectors come before the
// instrument because the instrument is linked to one of them, and the printed values are expected
// only after the stored ones have been compared.
void companyDetailsInspectorsInstrumentAndLogo()
{
    const QString step = QStringLiteral("company details");
    auto* company = qobject_cast<CompanyDetailsPage*>(
        openReferenceSettingsEntry(&L::companyDetails, QStringLiteral("CompanyDetailsPage")));
    QVERIFY(company);

    for (const auto& text : referenceCompanyTexts()) {
        auto* field = Road::child<TextField>(company, QLatin1String(text.column));
        QVERIFY(field);
        Road::typeInto(field, text.value);
    }

    // The logo comes through the photo picker and is copied into the program's folder.
    const QString logoSource = writeReferenceLogo();
    auto* logo = Road::child<PhotoSlot>(company, QStringLiteral("logo_path"));
    QVERIFY(logo);
    auto* logoBox = Road::child(logo, QStringLiteral("PhotoBox"));
    QVERIFY(logoBox);
    QSignalSpy logoChosen(logo, &PhotoSlot::photoChosen);
    // The answer is laid ready before the click that opens the picker. Finding it empty afterwards
    // shows that the picker took it, so it cannot be left over for a later photo.
    road().answers().nextPhoto = logoSource;
    Road::click(logoBox);
    QTRY_COMPARE_WITH_TIMEOUT(logoChosen.count(), 1, kWait);
    QVERIFY(road().answers().nextPhoto.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(logo->hasPhoto(), kWait);
    road().shot(QStringLiteral("01a-company"));

    addReferenceInspector(company, kReferenceInspectorSigned, kReferenceInspectorSignedRole, true);
    // A QVERIFY that fails inside the helper returns from the helper alone. Without this test the
    // step would carry on with an inspector missing and fail further on with a misleading message.
    if (QTest::currentTestFailed())
        return;
    // Empty role and no signature: the counterpart that shows optional data being stored as empty,
    // and not taken over from the inspector added before.
    addReferenceInspector(company, kReferenceInspectorPlain, QString(), false);
    if (QTest::currentTestFailed())
        return;

    auto* addInstrument = Road::child<QPushButton>(company, QStringLiteral("AddInstrument"));
    QVERIFY(addInstrument);
    Road::click(addInstrument);
    auto* instrument = road().waitForTop<MeasurementInstrumentPage>();
    QVERIFY(instrument);
    for (const auto& text : referenceInstrumentTexts()) {
        TextField* field = instrument->field(QLatin1String(text.column));
        // Prints the column, since the line number is the same for all the fields in the loop.
        QVERIFY2(field, text.column);
        Road::typeInto(field, text.value);
    }
    // The instrument is the signing inspector's; the arrow keys walk the list as a keyboard user does.
    auto* linked = Road::child<ChoiceField>(instrument, QStringLiteral("inspector_id"));
    QVERIFY(linked);
    QComboBox* combo = linked->comboBox();
    combo->setFocus();
    // Bounded by the number of items, so a name that is not in the list ends the loop instead of
    // pressing the key forever; the comparison below then fails.
    for (int guard = 0; guard < combo->count() && combo->currentText() != kReferenceInspectorSigned; ++guard)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), kReferenceInspectorSigned);
    // The shown name alone does not prove a link. The page must also hold an id, which is compared
    // with the signing inspector's stored id further down.
    QVERIFY(instrument->linkedInspectorId().has_value());
    road().shot(QStringLiteral("01c-instrument"));
    QSignalSpy instrumentSaved(instrument, &MeasurementInstrumentPage::saved);
    auto* saveInstrument = Road::child<QPushButton>(instrument, QStringLiteral("InstrumentSaveButton"));
    QVERIFY(saveInstrument);
    QVERIFY(road().clickSave(saveInstrument));
    QTRY_COMPARE_WITH_TIMEOUT(instrumentSaved.count(), 1, kWait);
    QVERIFY(road().waitForTop<CompanyDetailsPage>() == company);
    // Compared with exactly one rather than with an earlier count, so this step relies on starting
    // without instruments.
    QTRY_COMPARE_WITH_TIMEOUT(company->instrumentCards().size(), std::size_t(1), kWait);

    QVERIFY(backToHomeFromReference());

    DatabaseService& db = DatabaseService::instance();
    // Leaving the page saves through the queue; the read waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(
        db.getCompanyDetails() && db.getCompanyDetails()->companyName == referenceCompanyTexts().front().value, kWait);
    // Copied once the wait has shown that a record exists, so that all the checks below look at
    // one and the same state.
    const CompanyDetails stored = *db.getCompanyDetails();
    for (const auto& text : referenceCompanyTexts())
        QCOMPARE(stored.*text.member, text.value);
    QVERIFY(stored.logoPath.has_value());
    // The path must exist and lie in the documents folder, which shows that the program points to
    // a file of its own. The equal size, 360 by 120, ties that file to the picture that was
    // picked.
    const QFileInfo logoCopy(*stored.logoPath);
    QVERIFY2(logoCopy.exists(), qPrintable(*stored.logoPath));
    QVERIFY2(logoCopy.absoluteFilePath().startsWith(road().documentsFolder()), qPrintable(*stored.logoPath));
    QCOMPARE(QImage(*stored.logoPath).size(), QImage(logoSource).size());

    const std::vector<CompanyInspector> inspectors = db.getCompanyInspectors();
    QCOMPARE(inspectors.size(), std::size_t(2));
    // Searched by name, so the order in which the database returns the inspectors does not matter.
    // The iterators point into `inspectors`, which must stay unchanged while they are in use.
    auto byName = [&](const QString& name) {
        return std::find_if(inspectors.begin(), inspectors.end(),
                            [&](const CompanyInspector& i) { return i.name == name; });
    };
    const auto signer = byName(kReferenceInspectorSigned);
    const auto plain = byName(kReferenceInspectorPlain);
    // Both must be found before either is dereferenced; reading through end() is undefined.
    QVERIFY(signer != inspectors.end() && plain != inspectors.end());
    QCOMPARE(signer->functie, kReferenceInspectorSignedRole);
    QVERIFY(referenceSignatureShowsStrokes(signer->handtekening));
    QVERIFY(plain->handtekening.isEmpty());
    QVERIFY(plain->functie.isEmpty());

    const std::vector<MeasurementInstrument> instruments = db.getAllMeasurementInstruments();
    QCOMPARE(instruments.size(), std::size_t(1));
    const MeasurementInstrument& meter = instruments.front();
    const auto typed = referenceInstrumentTexts();
    for (const auto& text : typed)
        QCOMPARE(meter.*text.member, text.value);
    // Compares the link by id, the form in which it is stored, where the form showed a name.
    QCOMPARE(meter.inspectorId, signer->id);

    // A new inspection takes over the company and all its inspectors. An
    // instrument is printed only once the inspection's general data choose it,
    // so its values are expected by the step that chooses it.
    expectInReferenceDocuments(referenceCompanyTexts().front().value, step);
    expectInReferenceDocuments(kReferenceInspectorSigned, step);
    expectInReferenceDocuments(kReferenceInspectorPlain, step);
}

// Adds one entry to a category and checks it from both sides: the title of the dialog shows that
// the right category was asked for, and the database shows where the entry ended up.
void standardsEntryAdded()
{
    auto* page = qobject_cast<StandardsPage*>(
        openReferenceSettingsEntry(&L::standards, QStringLiteral("StandardsPage")));
    QVERIFY(page);
    // The cable types: the category list on the left, by its label.
    auto* categories = Road::child<QListWidget>(page, QStringLiteral("PickerList"));
    QVERIFY(categories);
    const QString label = AppLocalizations::of(page).catCableType();
    const QList<QListWidgetItem*> found = categories->findItems(label, Qt::MatchExactly);
    // Exactly one match, so that a label used twice cannot lead the click to another category.
    QCOMPARE(found.size(), 1);
    // Scrolling comes first because visualItemRect depends on the scroll position. The rectangle
    // is in viewport coordinates, hence the click on the viewport and not on the list itself.
    categories->scrollToItem(found.front());
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                      categories->visualItemRect(found.front()).center());
    QTRY_COMPARE_WITH_TIMEOUT(categories->currentItem(), found.front(), kWait);

    DatabaseService& db = DatabaseService::instance();
    // The database key of the category, separate from the translated label that is clicked. The
    // stored entry must carry this key.
    const QString key = QStringLiteral("cable_type");
    // The list may already hold entries, so the check below asks for one more than this and not
    // for a fixed number.
    const std::size_t before = db.getStandards(key).size();
    const StandardDialog::Answer answer{QStringLiteral("XMvK 3x2,5 road"), QStringLiteral("XMvK-as 3×2,5 mm²")};
    // Laid ready before the button is clicked, because that click opens the dialog that takes the
    // answer.
    StandardDialog::setNextAnswer(answer);
    QSignalSpy written(page, &StandardsPage::listWritten);
    auto* add = Road::child<QPushButton>(page, QStringLiteral("StandardsAdd"));
    QVERIFY(add);
    Road::click(add);
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, kWait);
    QVERIFY(StandardDialog::lastAsked().title.contains(label));
    road().shot(QStringLiteral("01d-standards"));
    QVERIFY(backToHomeFromReference());

    const std::vector<Standard> stored = db.getStandards(key);
    QCOMPARE(stored.size(), before + 1);
    const auto entry = std::find_if(stored.begin(), stored.end(),
                                    [&](const Standard& s) { return s.value == answer.value; });
    QVERIFY(entry != stored.end());
    QCOMPARE(entry->displayName, answer.displayName);
    QCOMPARE(entry->category, key);
}

// Writes a workbook, imports it through the page and compares each row with the database. The rows
// differ in what they leave blank, so that missing cells are covered along with full ones.
void findingsLibraryImportedFromAWorkbook()
{
    // The workbook as the company keeps it: the header row, then one entry a row.
    struct LibraryRow {
        // In the order of the workbook's columns. The header row and the cells written for each
        // entry keep the same order by hand, so a new column has to be added in all three places.
        QString groep, beschrijving, tekst, kwalificatie, norm, toelichting;
    };
    const LibraryRow rows[] = {
        {QStringLiteral("Verdeelinrichting"), QStringLiteral("Afdekplaat ontbreekt"),
         QStringLiteral("De afdekplaat van de verdeelinrichting ontbreekt; spanningvoerende delen zijn aanraakbaar."),
         QStringLiteral("Er"), QStringLiteral("NEN 1010 412.2"), QStringLiteral("Direct herstellen.")},
        {QStringLiteral("Verdeelinrichting"), QStringLiteral("Groepenverklaring ontbreekt"),
         QStringLiteral("Er is geen actuele groepenverklaring aanwezig."), QStringLiteral("Or"),
         QStringLiteral("NEN 1010 514.9"), QString()},
        // No qualification: the library gives it "Ge".
        {QStringLiteral("Aarding"), QStringLiteral("Vereffening niet zichtbaar"),
         QStringLiteral("De vereffeningsleiding naar de waterleiding is niet zichtbaar aangebracht – nagaan."),
         QString(), QString(), QStringLiteral("Bij herinspectie controleren.")},
    };
    const QString workbookPath = road().fixtures() + QStringLiteral("/bevindingen-bibliotheek.xlsx");
    {
        // The block ends the writer's life before the page opens the file it saved.
        XlsxWriter writer;
        writer.addSheet(QStringLiteral("Constateringen"));
        // A blank field becomes an empty cell instead of a cell holding empty text, like a cell
        // nobody filled in.
        auto text = [](const QString& s) { return s.isEmpty() ? XlsxCell() : XlsxCell::text(s); };
        writer.appendRow({XlsxCell::text(QStringLiteral("Groep")), XlsxCell::text(QStringLiteral("Beschrijving")),
                          XlsxCell::text(QStringLiteral("Tekst")), XlsxCell::text(QStringLiteral("Kwalificatie")),
                          XlsxCell::text(QStringLiteral("Norm")), XlsxCell::text(QStringLiteral("Toelichting"))});
        for (const LibraryRow& r : rows)
            writer.appendRow({text(r.groep), text(r.beschrijving), text(r.tekst), text(r.kwalificatie), text(r.norm),
                              text(r.toelichting)});
        writer.save(workbookPath);
    }

    auto* page = qobject_cast<RapportConstateringenPage*>(
        openReferenceSettingsEntry(&L::settingsRapportConstateringen, QStringLiteral("RapportConstateringenPage")));
    QVERIFY(page);
    DatabaseService& db = DatabaseService::instance();
    const std::size_t before = db.getRapportConstateringen().size();

    // The file choice and the result dialog are both answered in advance, since the click below
    // starts the whole import.
    road().answers().nextOpenFile = workbookPath;
    ImportResultDialog::setNextAnswer();
    QSignalSpy imported(page, &RapportConstateringenPage::importFinished);
    auto* import = Road::child<QToolButton>(page, QStringLiteral("LibraryImportAction"));
    QVERIFY(import);
    QTest::mouseClick(import, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(imported.count(), 1, kWait);
    QVERIFY(road().answers().nextOpenFile.isEmpty());
    // Looks for the digit 3 anywhere in the message, matching the three rows above. Unlike the
    // counts taken with std::size, it does not follow the array: another number of rows needs
    // another digit here.
    QVERIFY2(ImportResultDialog::lastShownText().contains(QLatin1Char('3')),
             qPrintable(ImportResultDialog::lastShownText()));
    QTRY_COMPARE_WITH_TIMEOUT(page->entries().size(), before + std::size(rows), kWait);
    road().shot(QStringLiteral("01e-findings-library"));
    QVERIFY(backToHomeFromReference());

    const std::vector<RapportConstatering> stored = db.getRapportConstateringen();
    QCOMPARE(stored.size(), before + std::size(rows));
    for (const LibraryRow& r : rows) {
        // Group and description together identify an entry. The group alone would not do, as two
        // of the rows share "Verdeelinrichting".
        const auto entry = std::find_if(stored.begin(), stored.end(), [&](const RapportConstatering& e) {
            return e.groep == r.groep && e.beschrijving == r.beschrijving;
        });
        QVERIFY2(entry != stored.end(), qPrintable(r.beschrijving));
        QCOMPARE(entry->tekst, r.tekst);
        QCOMPARE(entry->kwalificatie, r.kwalificatie.isEmpty() ? QStringLiteral("Ge") : r.kwalificatie);
        // A row without a norm must come back empty; QString compares a null and an empty text as
        // equal, so either form passes.
        QCOMPARE(entry->norm, r.norm);
        QCOMPARE(entry->toelichting, r.toelichting);
    }
}

} // namespace dovalek::road
