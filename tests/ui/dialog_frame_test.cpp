#include "app/ui/confirm_dialog.h"
#include "app/ui/language_scope.h"
#include "app/ui/leave_question.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/date_picker_dialog.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace dialog_frame_test_unit {

using namespace dovalek;

namespace {

enum class Framed { LeaveFailed, LeaveUnsaved, LongConfirm, LongTextValue, Date };

std::unique_ptr<DialogFrame> makeFramed(Framed which, QWidget* window)
{
    switch (which) {
    case Framed::LeaveFailed: return std::make_unique<LeaveQuestion>(window, LeaveQuestion::Kind::SaveFailed);
    case Framed::LeaveUnsaved: return std::make_unique<LeaveQuestion>(window, LeaveQuestion::Kind::Unsaved);
    case Framed::LongConfirm:
        return std::make_unique<ConfirmDialog>(
            window,
            [] {
                return ConfirmDialog::Texts{QStringLiteral("Inspectie verwijderen"),
                                            QStringLiteral("Alles wat bij deze inspectie hoort gaat verloren."),
                                            QStringLiteral("Inspectie en alle gegevens verwijderen"),
                                            {}};
            },
            true);
    case Framed::LongTextValue:
        return std::make_unique<TextValueDialog>(
            window,
            [] {
                return TextValueDialog::Texts{QStringLiteral("Nieuwe checklist"), QStringLiteral("Naam"),
                                              QStringLiteral("Checklist aanmaken en openen")};
            },
            QString());
    case Framed::Date: {
        const QDate today = QDate::currentDate();
        return std::make_unique<DatePickerDialog>(window, today, today.addYears(-1), today.addYears(1));
    }
    }
    return nullptr;
}

} // namespace

class DialogFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }
    void cleanup() { LanguageScope::apply(QStringLiteral("nl")); }

    // A dialog's buttons side by side while they fit, the primary at the
    // right end; one above the other when they do not, the primary on top
    // and the rest below it in the row's order from the right; never over
    // each other, each inside the dialog.
    void theButtonsStandInTheirOrder_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("stacked"); // 1 stacked, 0 side by side, -1 either
        QTest::newRow("failed save, 600, nl") << int(Framed::LeaveFailed) << 600 << "nl" << 1;
        QTest::newRow("failed save, 600, en") << int(Framed::LeaveFailed) << 600 << "en" << -1;
        QTest::newRow("unsaved, 600, nl") << int(Framed::LeaveUnsaved) << 600 << "nl" << -1;
        QTest::newRow("failed save, 1280, en") << int(Framed::LeaveFailed) << 1280 << "en" << 0;
        QTest::newRow("long confirm, 600") << int(Framed::LongConfirm) << 600 << "nl" << 1;
        QTest::newRow("long confirm, 1280") << int(Framed::LongConfirm) << 1280 << "nl" << 0;
        QTest::newRow("long text value, 600") << int(Framed::LongTextValue) << 600 << "nl" << 1;
        QTest::newRow("date, 1280, en") << int(Framed::Date) << 1280 << "en" << 0;
    }
    void theButtonsStandInTheirOrder()
    {
        QFETCH(int, dialog);
        QFETCH(int, width);
        QFETCH(QString, language);
        QFETCH(int, stacked);
        LanguageScope::apply(language);
        QWidget window;
        window.resize(width, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<DialogFrame> framed = makeFramed(Framed(dialog), &window);
        framed->open();
        QVERIFY(QTest::qWaitForWindowExposed(framed.get()));
        QList<QRect> row;
        QWidget* primary = nullptr;
        for (int i = 0; i < framed->buttonRow()->count(); ++i) {
            QWidget* w = framed->buttonRow()->itemAt(i)->widget();
            if (!w || !w->isVisible())
                continue;
            row << QRect(w->mapTo(framed.get(), QPoint(0, 0)), w->size());
            primary = w;
        }
        QVERIFY(row.size() >= 2);
        // The primary is the row's last: filled, or red for what destroys.
        QVERIFY(primary->property("filled").toBool() || primary->property("destructive").toBool());
        const bool isStacked = row.first().top() != row.last().top();
        if (stacked >= 0)
            QCOMPARE(isStacked, stacked == 1);
        for (int i = 0; i < row.size(); ++i) {
            QVERIFY(framed->rect().contains(row[i]));
            for (int j = i + 1; j < row.size(); ++j) {
                QVERIFY(!row[i].intersects(row[j]));
                if (isStacked)
                    QVERIFY2(row[j].bottom() < row[i].top(), "a later button of the row stands above an earlier one");
                else
                    QVERIFY(row[j].left() > row[i].right());
            }
        }
        framed->reject();
    }
};

DOVALEK_TEST_MAIN(DialogFrameTest)

} // namespace dialog_frame_test_unit
#include "dialog_frame_test.moc"
