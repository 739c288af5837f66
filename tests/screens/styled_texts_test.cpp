// Texts whose look comes from the program's style sheet, checked under it:
// the caption over an annotated photo and the report type's closed field.
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/screens/defects/annotatable_photo.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/shell/report_type_card.h"
#include "app/ui/theme.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

namespace styled_texts_test_unit {

using namespace dovalek;

namespace {

// The darkest grey of the field's text, left of its arrow and inside its border.
int darkestText(QComboBox* combo)
{
    const QImage image = combo->grab().toImage();
    const QRect text(14, 8, combo->width() / 2, combo->height() - 16);
    int darkest = 255;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class StyledTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }

private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }
    void init() { f_ = std::make_unique<test::ShellFixture>(); }
    void cleanup() { f_.reset(); }

    // Above an annotated photo its caption looks as the empty slot's own.
    void anAnnotatedPhotosCaptionIsGreyAndSmall()
    {
        const std::int64_t insp = db().createInspection();
        Defect d;
        d.inspectionId = insp;
        d.classification = QStringLiteral("Ge");
        const QString path = f_->dirs->documents() + QStringLiteral("/photos/1.png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(QSize(160, 120), QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(path, "PNG"));
        d.photo1Path = path;
        const std::int64_t id = db().insertDefect(d);
        DefectAnnotation a;
        a.defectId = id;
        a.photoNumber = 1;
        a.width = 0.2;
        a.height = 0.2;
        a.orderNumber = db().getNextAnnotationNumber(id);
        db().insertAnnotation(a);
        f_->open(new Page);
        auto* page = f_->open(DefectDetailView::makePage(id, insp));
        DefectDetailView* view = page->editorAs<DefectDetailView>();
        QTRY_VERIFY(view->photo(1)->isAnnotatedLook());
        auto* caption = view->photo(1)->findChild<QLabel*>(QStringLiteral("PhotoCaption"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Foto 1"));
        // Photo 2 is empty: its slot shows the caption the first must match.
        auto* slotCaption = view->photo(2)->findChild<QLabel*>(QStringLiteral("PhotoLabel"));
        QVERIFY(slotCaption && slotCaption->isVisible());
        QCOMPARE(caption->font().pixelSize(), 12);
        QCOMPARE(caption->font().pixelSize(), slotCaption->font().pixelSize());
        QCOMPARE(caption->palette().color(QPalette::WindowText).rgb(), Theme::colors().onSurfaceVariant.rgb());
        QCOMPARE(caption->palette().color(QPalette::WindowText).rgb(),
                 slotCaption->palette().color(QPalette::WindowText).rgb());
    }

    // "Geen rapport type geselecteerd" is grey in the closed field as in the
    // open list; a chosen type is in the text colour, also in the list.
    void noReportTypeIsGreyInTheClosedField()
    {
        ReportTemplate nen;
        nen.typeRapport = QStringLiteral("NEN3140");
        nen.rapporttitel = QStringLiteral("Inspectierapport NEN 3140");
        ReportTypeCard card;
        card.setTemplates({nen});
        card.resize(480, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QComboBox* combo = card.comboBox();
        QCOMPARE(combo->currentText(), QStringLiteral("Geen rapport type geselecteerd"));
        const int grey = qGray(Theme::colors().mutedText.rgb());
        QVERIFY2(darkestText(combo) >= grey - 8, qPrintable(QString::number(darkestText(combo))));
        // The open list keeps its own colours: only the first entry is grey.
        QCOMPARE(combo->itemData(0, Qt::ForegroundRole).value<QColor>(), Theme::colors().mutedText);
        QVERIFY(combo->view()->palette().color(QPalette::Text) != Theme::colors().mutedText);
        card.setSelected(QStringLiteral("NEN3140"));
        QCOMPARE(combo->currentText(), QStringLiteral("Inspectierapport NEN 3140"));
        QVERIFY2(darkestText(combo) < grey - 40, qPrintable(QString::number(darkestText(combo))));
        card.setSelected(std::nullopt);
        QVERIFY2(darkestText(combo) >= grey - 8, qPrintable(QString::number(darkestText(combo))));
    }
};

DOVALEK_TEST_MAIN(StyledTextsTest)

} // namespace styled_texts_test_unit
#include "styled_texts_test.moc"
