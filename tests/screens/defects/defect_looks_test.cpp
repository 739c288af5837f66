// The defect editor and its findings picker as the style sheet draws them:
// colours read off grabbed pixels, sizes off the fonts the widgets end up with.
#include "app/db/database_service.h"
#include "app/models/classification.h"
#include "app/models/defect_annotation.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/entry_points.h"
#include "app/ui/readable_ink.h"
#include "app/ui/theme.h"
#include "app/widgets/menu_card.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

#include <cmath>

namespace defect_looks_test_unit {

using namespace dovalek;

namespace {

// Equal up to what antialiasing and rounding leave (a step or two per channel).
bool near(const QColor& a, const QColor& b, int slack = 3)
{
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack
           && std::abs(a.blue() - b.blue()) <= slack;
}

QString describe(const QColor& shown, const QColor& wanted)
{
    return QStringLiteral("%1 where %2 was wanted").arg(shown.name(), wanted.name());
}

RapportConstatering entry(const QString& groep, const QString& beschrijving)
{
    RapportConstatering e;
    e.groep = groep;
    e.beschrijving = beschrijving;
    e.tekst = QStringLiteral("Tekst");
    return e;
}

} // namespace

class DefectLooksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DefectDetailView* openDefect(const QString& classification, const QString& photo = {})
    {
        Defect d;
        d.inspectionId = insp_;
        d.location = QStringLiteral("Hoofdgebouw");
        d.classification = classification;
        if (!photo.isEmpty())
            d.photo1Path = photo;
        const std::int64_t id = DatabaseService::instance().insertDefect(d);
        return test::openLoadedEditor<DefectDetailView>(*f_, DefectDetailView::makePage(id, insp_));
    }

private Q_SLOTS:
    void initTestCase()
    {
        EntryPoints::instance();
        Theme::apply(*qApp);
    }
    void init() { insp_ = test::openOnANewInspection(f_); }
    void cleanup() { f_.reset(); }

    // The card of a red defect: red 50 inside a red 200 border with round
    // corners, a semibold title; the grey caption over the scope chips.
    void theDangerCardAndTheScopeCaption()
    {
        DefectDetailView* view = openDefect(QStringLiteral("Rd"));
        QVERIFY(view);
        auto* card = view->findChild<MenuCard*>(QStringLiteral("MeldingCard"));
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        const QImage shown = card->grab().toImage();
        const QColor fill = shown.pixelColor(shown.width() - 60, 4);
        QVERIFY2(near(fill, QColor(0xFF, 0xEB, 0xEE)), qPrintable(describe(fill, QColor(0xFF, 0xEB, 0xEE))));
        const QColor border = shown.pixelColor(shown.width() / 2, 0);
        QVERIFY2(near(border, QColor(0xEF, 0x9A, 0x9A), 12), qPrintable(describe(border, QColor(0xEF, 0x9A, 0x9A))));
        // Rounded: the very corner lies outside the card.
        const QColor corner = shown.pixelColor(0, 0);
        QVERIFY2(corner.alpha() < 255 || !near(corner, border, 12), qPrintable(corner.name()));
        auto* title = card->findChild<QLabel*>(QStringLiteral("CardTitle"));
        QVERIFY(title);
        QCOMPARE(title->font().weight(), QFont::DemiBold);

        auto* scope = view->findChild<QLabel*>(QStringLiteral("ScopeCaption"));
        QVERIFY(scope);
        QCOMPARE(scope->font().pixelSize(), 11);
        QCOMPARE(scope->palette().color(QPalette::WindowText), Theme::colors().mutedText);
    }

    // "Annoteer foto" in the classification's colour, darkened where that
    // colour would not read on the white: the button's darkest pixels have
    // the colour's hue and a contrast that small text needs.
    void theAnnotateButtonReadsInEveryClassification_data()
    {
        QTest::addColumn<QString>("classification");
        for (const char* code : {"Rd", "Or", "Ge", "Bl", "Pa", "Gr"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void theAnnotateButtonReadsInEveryClassification()
    {
        QFETCH(QString, classification);
        const QString photo = f_->dirs->documents() + QStringLiteral("/photos/slot.png");
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(photo, "PNG"));
        DefectDetailView* view = openDefect(classification, photo);
        QVERIFY(view);
        auto* button = view->findChild<QPushButton*>(QStringLiteral("AnnotateButton1"));
        QVERIFY(button);
        // It waits, greyed, while the photo decodes.
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        const QImage shown = button->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.alpha() == 255 && c.lightnessF() < darkest.lightnessF())
                    darkest = c;
            }
        }
        const QColor colour = DefectAnnotation::getColorForClassification(classification);
        const double contrast = ReadableInk::contrast(darkest, Theme::colors().card);
        QVERIFY2(contrast >= ReadableInk::textContrast,
                 qPrintable(QStringLiteral("%1 on white: %2 : 1").arg(darkest.name()).arg(contrast)));
        const int turn = std::abs(darkest.hslHue() - colour.hslHue()) % 360;
        QVERIFY2(std::min(turn, 360 - turn) <= 12, qPrintable(describe(darkest, colour)));
    }

    // The findings picker: group header rows at 12 px, the choices at 13 px
    // (the chosen one semibold), each column's box outlined in the divider
    // colour with corners of radius 4.
    void theFindingsPickerSizesItsRowsAndBoxes()
    {
        QWidget parent;
        ConstateringenPicker picker(&parent, {entry(QStringLiteral("Aarding"), QStringLiteral("Ontbreekt")),
                                              entry(QStringLiteral("Kabels"), QStringLiteral("Los"))});
        picker.resize(700, 700);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* rows = picker.findChild<QListView*>(QStringLiteral("ConstateringenList"));
        auto* groups = picker.findChild<QListView*>(QStringLiteral("GroupList"));
        QVERIFY(rows && groups);
        const QFont header = rows->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
        QCOMPARE(header.pixelSize(), 12);
        QCOMPARE(header.weight(), QFont::Bold);
        picker.selectGroup(QStringLiteral("Kabels"));
        const QFont other = groups->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
        const QFont chosen = groups->model()->index(1, 0).data(Qt::FontRole).value<QFont>();
        QCOMPARE(other.pixelSize(), 13);
        QCOMPARE(chosen.pixelSize(), 13);
        QCOMPARE(chosen.weight(), QFont::DemiBold);
        QVERIFY(other.weight() < QFont::DemiBold);

        const QImage box = groups->grab().toImage();
        const QColor edge = box.pixelColor(box.width() / 2, 0);
        QVERIFY2(near(edge, Theme::colors().divider, 12), qPrintable(describe(edge, Theme::colors().divider)));
        QVERIFY2(near(box.pixelColor(0, box.height() / 2), Theme::colors().divider, 12),
                 qPrintable(box.pixelColor(0, box.height() / 2).name()));
        // A square box would have its border in the very corner.
        QVERIFY2(!near(box.pixelColor(0, 0), Theme::colors().divider, 12), qPrintable(box.pixelColor(0, 0).name()));
    }
};

DOVALEK_TEST_MAIN(DefectLooksTest)

} // namespace defect_looks_test_unit
#include "defect_looks_test.moc"
