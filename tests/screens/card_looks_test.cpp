// Each kind of card and chip measured on the window as it shows them, under
// the program's style sheet: a card's fill and edge, a chip's and a card
// subtitle's text size. A look that no longer reaches its widget (a widget
// renamed, a rule keyed by the old name) fails here on the page it left.
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "app/widgets/chip.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace card_looks_test_unit {

using namespace dovalek;

namespace {

// Row ids of the records each page is opened on; 0 until fill() has run.
struct Fixture {
    std::int64_t inspection = 0;
    std::int64_t defect = 0;
    std::int64_t redDefect = 0;
    std::int64_t installation = 0;
};

// Stores one record of each kind that the measured cards need. Parents go in first, because the
// defects, the installation, the inverter and the instrument each carry the id of the record they
// belong to.
Fixture fill()
{
    DatabaseService& db = DatabaseService::instance();
    Fixture f;
    f.inspection = db.createInspection();
    Defect defect;
    defect.inspectionId = f.inspection;
    defect.classification = QStringLiteral("Ge");
    defect.description = QStringLiteral("Afdekplaat ontbreekt");
    f.defect = db.insertDefect(defect);
    // The same defect again with only its classification changed. This second record is the one
    // defectCard() opens when `red` is true.
    defect.classification = QStringLiteral("Rd");
    f.redDefect = db.insertDefect(defect);
    SolarInstallation installation;
    installation.inspectionId = f.inspection;
    f.installation = db.insertSolarInstallation(installation);
    SolarInverter inverter;
    inverter.solarInstallationId = f.installation;
    inverter.inverterName = QStringLiteral("Omvormer dak");
    inverter.location = QStringLiteral("Zolder");
    db.insertSolarInverter(inverter);
    CompanyInspector inspector;
    inspector.name = QStringLiteral("J. de Vries");
    const std::int64_t inspectorId = db.insertCompanyInspector(inspector);
    MeasurementInstrument instrument;
    instrument.inspectorId = inspectorId;
    instrument.fabrikant = QStringLiteral("Fluke");
    instrument.model = QStringLiteral("1664 FC");
    db.insertMeasurementInstrument(instrument);
    return f;
}

// Opens a page and gives back the widget to measure on it, found once the page shows it.
using Open = std::function<QWidget*(test::ShellFixture&, const Fixture&)>;

// Opens a record page, waits up to ten seconds until its editor is of type E and has loaded, lets
// it settle and only then runs `find`. On a timeout it returns null, which the test's QVERIFY
// reports instead of measuring a half-built page.
template <typename E>
QWidget* inEditor(test::ShellFixture& shell, RecordPage* page, const std::function<QWidget*(QWidget*)>& find)
{
    shell.open(page);
    if (!QTest::qWaitFor([page] { return page->editorAs<E>() && page->editorAs<E>()->isLoaded(); }, 10000))
        return nullptr;
    test::settle();
    return find(page);
}

// Searches again and again until the widget exists, since a page may add its cards after it opens.
// Gives null after ten seconds without a match. Where several widgets share the name, one of them
// is returned.
QWidget* byName(QWidget* page, const QString& name)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = page->findChild<QWidget*>(name)) != nullptr; }, 10000);
    return found;
}

// Tells the cards on the defect page apart by a dynamic property, not by object name. A widget
// without the property yields an empty string and so matches neither kind used here. It looks only
// once, which is enough after inEditor() has waited for the load.
QWidget* byDefectCard(QWidget* page, const QString& kind)
{
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->property("defectCard").toString() == kind)
            return w;
    }
    return nullptr;
}

// Returns a function and opens nothing yet. Qt Test collects the rows before init() runs, so the
// record ids do not exist at that point; they come in through `f` when the test calls the result.
Open defectCard(const QString& kind, bool red)
{
    return [kind, red](test::ShellFixture& shell, const Fixture& f) {
        return inEditor<DefectDetailView>(shell, DefectDetailView::makePage(red ? f.redDefect : f.defect, f.inspection),
                                          [kind](QWidget* page) { return byDefectCard(page, kind); });
    };
}

// The same delay for pages without a record editor: `make` runs only when the test calls the
// result, with the ids of that run. The captures are copies, so they outlive the _data slot.
Open onPage(const std::function<Page*(const Fixture&)>& make, const QString& name)
{
    return [make, name](test::ShellFixture& shell, const Fixture& f) {
        Page* page = shell.open(make(f));
        test::settle();
        return byName(page, name);
    };
}

// Brings `widget` into sight in every scroll area around it, and lets it paint.
void showWhole(QWidget* widget)
{
    // Walks all the way up and does not stop at the first scroll area, as one may sit inside
    // another; the inner one scrolls first.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        // Only content scrolls. A widget that belongs to the scroll area but not to its inner
        // widget would gain nothing from this.
        if (auto* scroll = qobject_cast<QScrollArea*>(w); scroll && scroll->widget()->isAncestorOf(widget))
            scroll->ensureWidgetVisible(widget, 0, 0);
    }
    test::settle();
}

// Allows a difference of 6 in each channel: for an expected 200, a seen 206 passes and 207 fails.
// Alpha is not compared.
bool near(QColor seen, QColor expected)
{
    return qAbs(seen.red() - expected.red()) <= 6 && qAbs(seen.green() - expected.green()) <= 6
           && qAbs(seen.blue() - expected.blue()) <= 6;
}

// Gives a failure both colours, such as "#ffffff where #e0e0e0 was meant", since QVERIFY2 prints
// only the text it is handed.
QString describe(QColor seen, QColor expected)
{
    return seen.name() + QStringLiteral(" where ") + expected.name() + QStringLiteral(" was meant");
}

} // namespace

class CardLooksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;
    // Filled again by init() for each row, so no ids carry over from an earlier page.
    Fixture f_;

private Q_SLOTS:
    // Runs once, before the first window is built, so that the widgets are measured under the
    // program's look.
    void initTestCase() { test::applyProgramLook(); }
    void init()
    {
        shell_ = std::make_unique<test::ShellFixture>();
        // A fixed size gives the same layout in each run; the card has to lie wholly inside this
        // window for its pixels to be read.
        shell_->root->resize(1280, 900);
        f_ = fill();
    }
    // Takes the window down after each row, also after a failed one, so the next row starts with a
    // new shell.
    void cleanup() { shell_.reset(); }

    void eachCardKindHasItsFillAndEdge_data()
    {
        // The expected colours come from the theme itself. The test thus proves that a rule
        // reaches its card, and a changed theme colour needs no change here.
        const ThemeColors& c = Theme::colors();
        QTest::addColumn<Open>("open");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("edge");
        QTest::newRow("inspection menu card")
            << onPage([](const Fixture& f) { return new InspectionMenuPage(f.inspection); }, QStringLiteral("CardRow"))
            << c.card << c.outlineVariant;
        QTest::newRow("repair card") << defectCard(QStringLiteral("herstel"), false) << c.card << c.outlineVariant;
        // Needs the defect with classification Rd, hence `true`; it is the one row that expects
        // the danger colours.
        QTest::newRow("dangerous-situation card")
            << defectCard(QStringLiteral("melding"), true) << c.dangerContainer << c.dangerBorder;
        // The lambda is wrapped in Open by hand because a row's value must have exactly the type
        // its column was declared with. defectCard() and onPage() already return that type.
        QTest::newRow("inverter card") << Open([](test::ShellFixture& shell, const Fixture& f) {
            return inEditor<SolarInstallationDetailView>(
                shell, SolarInstallationDetailView::makePage(f.installation, f.inspection),
                [](QWidget* page) { return byName(page, QStringLiteral("SolarInverterCard")); });
        }) << c.card << c.outlineVariant;
        QTest::newRow("inspector card") << onPage([](const Fixture&) { return new CompanyDetailsPage; },
                                                  QStringLiteral("InspectorCard"))
                                        << c.card << c.outlineVariant;
        QTest::newRow("instrument card") << onPage([](const Fixture&) { return new CompanyDetailsPage; },
                                                   QStringLiteral("InstrumentCard"))
                                         << c.card << c.outlineVariant;
    }

    void eachCardKindHasItsFillAndEdge()
    {
        QFETCH(Open, open);
        QFETCH(QColor, fill);
        QFETCH(QColor, edge);
        QWidget* card = open(*shell_, f_);
        QVERIFY(card);
        showWhole(card);
        QVERIFY(card->isVisible());
        QWidget* window = shell_->root.get();
        const QImage shot = window->grab().toImage();
        // The card's own origin, put in window coordinates, so that the rectangle can index the
        // picture of the window.
        const QRect r(card->mapTo(window, QPoint(0, 0)), card->size());
        // A pixel outside the picture has no valid colour, so a card that is partly out of view
        // has to fail here and not as a wrong colour.
        QVERIFY(QRect(QPoint(0, 0), shot.size()).contains(r));
        // The left and top edges halfway along, and the fill just inside the left one.
        const QColor left = shot.pixelColor(r.left(), r.center().y());
        const QColor top = shot.pixelColor(r.center().x(), r.top());
        // Four pixels in gets past the edge line: for a card starting at x = 20, the edge is read
        // at 20 and the fill at 24. Halfway down keeps the readings clear of the corners.
        const QColor inside = shot.pixelColor(r.left() + 4, r.center().y());
        QVERIFY2(near(left, edge), qPrintable(QStringLiteral("left edge ") + describe(left, edge)));
        QVERIFY2(near(top, edge), qPrintable(QStringLiteral("top edge ") + describe(top, edge)));
        QVERIFY2(near(inside, fill), qPrintable(QStringLiteral("fill ") + describe(inside, fill)));
    }

    void eachTextHasItsSize_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<int>("pixels");
        // The scope chips are compact; the repair card's subtitle is a size below the other cards'.
        QTest::newRow("scope chip") << Open([](test::ShellFixture& shell, const Fixture& f) {
            return inEditor<DefectDetailView>(shell, DefectDetailView::makePage(f.defect, f.inspection),
                                              [](QWidget* page) { return byName(page, QStringLiteral("scope8")); });
        }) << 12;
        QTest::newRow("repair card subtitle") << Open([](test::ShellFixture& shell, const Fixture& f) {
            // Calls the function that defectCard() returns at once, then searches inside that card
            // alone, so a subtitle elsewhere on the page cannot be measured by mistake.
            QWidget* card = defectCard(QStringLiteral("herstel"), false)(shell, f);
            return card ? card->findChild<QLabel*>(QStringLiteral("CardSubtitle")) : nullptr;
        }) << 12;
        QTest::newRow("inspector chip") << Open([](test::ShellFixture& shell, const Fixture& f) -> QWidget* {
            auto* page = shell.open(new GeneralDataPage(f.inspection));
            test::settle();
            const std::vector<Chip*> chips = page->inspectorChips();
            // front() on an empty vector is undefined, so no chips gives null and a normal test
            // failure.
            return chips.empty() ? nullptr : chips.front();
        }) << 13;
        QTest::newRow("menu card subtitle") << Open([](test::ShellFixture& shell, const Fixture& f) -> QWidget* {
            QWidget* card = onPage([](const Fixture& g) { return new InspectionMenuPage(g.inspection); },
                                   QStringLiteral("CardRow"))(shell, f);
            return card ? card->findChild<QLabel*>(QStringLiteral("CardSubtitle")) : nullptr;
        }) << 13;
    }

    void eachTextHasItsSize()
    {
        QFETCH(Open, open);
        // Compared with QFontInfo, which reports the size in use. QFont::pixelSize() would give -1
        // for a font set in points.
        QFETCH(int, pixels);
        QWidget* text = open(*shell_, f_);
        QVERIFY(text);
        showWhole(text);
        QVERIFY(text->isVisible());
        // The size the text is drawn at, as the style sheet gave it.
        QCOMPARE(QFontInfo(text->font()).pixelSize(), pixels);
    }
};

DOVALEK_TEST_MAIN(CardLooksTest)

} // namespace card_looks_test_unit
#include "card_looks_test.moc"
