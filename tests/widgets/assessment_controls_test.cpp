/*
 * Drives the controls of the assessment pages as a user would, with clicks, keys and drops, and
 * checks the signals, pixels and layout that follow. Checklist items report answers without
 * storing them, the signature pad turns strokes into a Base64 PNG, and the saved card shows that
 * image or a notice. The inspector picker is answered ahead of time through ChoiceListDialog, so
 * no dialog waits for input. The theme is applied once before all tests, because the colour check
 * compares against it.
 */
#include "app/models/company_inspector.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/checklist_item.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/inspector_picker_dialog.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/signature_pad.h"

#include "tests/runner/test_main.h"
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace assessment_controls_test_unit {

using namespace dovalek;

namespace {

// Reverses the pad's export: Base64 to bytes to image. Bytes that are no PNG give a null image, so
// callers check isNull before looking at pixels.
QImage decode(const QString& signature)
{
    return QImage::fromData(QByteArray::fromBase64(signature.toLatin1()), "PNG");
}

} // namespace

class AssessmentControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }

    void checklistItemReportsEveryTapAlsoOfTheChosenAnswer()
    {
        ChecklistItem item(QStringLiteral("Aardlekschakelaar getest"), QStringLiteral("Ja"));
        // The height depends on the width, as the label may wrap, so it is asked for at the width
        // in use.
        item.resize(600, item.heightForWidth(600));
        item.show();
        QSignalSpy answered(&item, &ChecklistItem::answered);
        // The first two taps both hit "Ja", which is already chosen; each must be reported all the
        // same.
        for (int i : {0, 0, 1, 2})
            QTest::mouseClick(&item, Qt::LeftButton, {}, item.answerRect(i).center());
        QCOMPARE(answered.count(), 4);
        QCOMPARE(answered.at(0).at(0).toString(), QStringLiteral("Ja"));
        QCOMPARE(answered.at(1).at(0).toString(), QStringLiteral("Ja"));
        QCOMPARE(answered.at(2).at(0).toString(), QStringLiteral("Nee"));
        QCOMPARE(answered.at(3).at(0).toString(), QStringLiteral("N.v.t."));
        // The control stores nothing itself: its owner sets the value.
        QCOMPARE(item.value(), std::optional<QString>(QStringLiteral("Ja")));
        // A tap on the label is no answer.
        QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(10, item.height() / 2));
        QCOMPARE(answered.count(), 4);
    }

    void checklistItemMarksOnlyAKnownValue_data()
    {
        QTest::addColumn<QString>("value");
        // The index of the filled mark. -1 equals no index, so every mark must then be empty.
        QTest::addColumn<int>("marked");
        QTest::newRow("Ja") << "Ja" << 0;
        QTest::newRow("Nee") << "Nee" << 1;
        QTest::newRow("N.v.t.") << "N.v.t." << 2;
        QTest::newRow("lower case") << "ja" << -1;
        QTest::newRow("unknown") << "Misschien" << -1;
    }
    void checklistItemMarksOnlyAKnownValue()
    {
        QFETCH(QString, value);
        QFETCH(int, marked);
        ChecklistItem item(QStringLiteral("Label"), value);
        item.resize(600, item.heightForWidth(600));
        // grab renders the widget without it being shown.
        const QImage image = item.grab().toImage();
        const QColor primary = Theme::colors().primary;
        for (int i = 0; i < 3; ++i) {
            // The centre of the mark: filled in the primary colour only when chosen.
            const QRect r = item.answerRect(i);
            // The mark's centre lies 12 units from the left edge of the answer. Widget units are
            // multiplied by the pixel ratio because the grabbed image may have more pixels than
            // the widget has units.
            const QColor centre = image.pixelColor(QPoint(r.left() + 12, r.center().y()) * image.devicePixelRatio());
            // A margin of 20 per channel allows for small differences in the drawn colour; only
            // red and blue are compared.
            const bool filled = qAbs(centre.red() - primary.red()) < 20 && qAbs(centre.blue() - primary.blue()) < 20;
            QCOMPARE(filled, i == marked);
        }
    }

    // Tab reaches the line; the arrows answer the one before or after the
    // chosen answer, no further than the ends; Space the one the ring is on.
    void checklistItemIsAnsweredFromTheKeyboard_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An empty optional means that no signal may come.
        QTest::addColumn<std::optional<QString>>("answer");
        const auto ja = std::optional<QString>(QStringLiteral("Ja"));
        const auto nee = std::optional<QString>(QStringLiteral("Nee"));
        const auto nvt = std::optional<QString>(QStringLiteral("N.v.t."));
        const std::optional<QString> none;
        const int plain = Qt::NoModifier;
        // The answers stand in the order Ja, Nee, N.v.t.; right and down move on, left and up move
        // back.
        QTest::newRow("right from Ja") << ja << int(Qt::Key_Right) << plain << nee;
        QTest::newRow("down from Nee") << nee << int(Qt::Key_Down) << plain << nvt;
        // At either end the key still sends a signal, repeating the same answer.
        QTest::newRow("right at the end stays") << nvt << int(Qt::Key_Right) << plain << nvt;
        QTest::newRow("left from N.v.t.") << nvt << int(Qt::Key_Left) << plain << nee;
        QTest::newRow("up from Nee") << nee << int(Qt::Key_Up) << plain << ja;
        QTest::newRow("left at the start stays") << ja << int(Qt::Key_Left) << plain << ja;
        // With no known answer there is no place to move from, so the arrows of either direction
        // give the first answer.
        QTest::newRow("right with no answer") << none << int(Qt::Key_Right) << plain << ja;
        QTest::newRow("left with an unknown value")
            << std::optional<QString>(QStringLiteral("?")) << int(Qt::Key_Left) << plain << ja;
        QTest::newRow("space repeats the answer") << nee << int(Qt::Key_Space) << plain << nee;
        QTest::newRow("space with no answer") << none << int(Qt::Key_Space) << plain << ja;
        QTest::newRow("return answers nothing") << ja << int(Qt::Key_Return) << plain << none;
        // With Ctrl held the arrow is not taken as an answer.
        QTest::newRow("ctrl+right answers nothing") << ja << int(Qt::Key_Right) << int(Qt::ControlModifier) << none;
    }
    void checklistItemIsAnsweredFromTheKeyboard()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(std::optional<QString>, answer);
        QWidget window;
        // Tab follows the order in which the children are created, so this button has to come
        // before the item for one Tab to reach it. The window owns both.
        auto* before = new QPushButton(QStringLiteral("Vorige"), &window);
        auto* item = new ChecklistItem(QStringLiteral("Aardlekschakelaar getest"), value, &window);
        item->setGeometry(0, 40, 600, item->heightForWidth(600));
        window.resize(600, 120);
        window.show();
        window.activateWindow();
        // Keyboard focus only works in an active window, and activation may take a moment, so the
        // test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), item);
        // The ring must show after arriving by Tab, since it tells the user which answer Space
        // will give.
        QVERIFY(item->property("focusRing").toBool());
        QSignalSpy answered(item, &ChecklistItem::answered);
        QTest::keyClick(item, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (!answer) {
            QCOMPARE(answered.count(), 0);
            return;
        }
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0).at(0).toString(), *answer);
    }

    // In a narrow line (an editor beside a list) every answer keeps its whole
    // text beside its circle; the label gives way and wraps.
    void checklistAnswersKeepTheirTextInANarrowLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 600;
        QTest::newRow("pane at 800 × 600") << 320;
    }
    void checklistAnswersKeepTheirTextInANarrowLine()
    {
        QFETCH(int, width);
        ChecklistItem item(QStringLiteral("Overeenstemming met de omgeving"), std::nullopt);
        item.resize(width, item.heightForWidth(width));
        QFont answerFont = item.font();
        // The answers are measured at 12/13 of the item's own font size.
        answerFont.setPointSizeF(answerFont.pointSizeF() * 12.0 / 13.0);
        const QFontMetrics fm(answerFont);
        const ChecklistItem::Geometry g = ChecklistItem::geometry(item.rect());
        // The label may shrink but must not vanish.
        QVERIFY(g.label.width() > 0);
        for (int i = 0; i < 3; ++i) {
            const QRect r = item.answerRect(i);
            // The circle and its gap take 24 units; the text needs its full width beside them.
            QVERIFY2(r.width() >= 24 + fm.horizontalAdvance(ChecklistItem::answers().at(i)),
                     qPrintable(ChecklistItem::answers().at(i)));
            // QRect::right is the last column inside the rectangle, so width - 1 is the furthest
            // it may reach.
            QVERIFY(r.right() <= width - 1);
            QVERIFY(!r.intersects(g.label));
        }
    }

    void signatureIsAPngOnWhiteCroppedToTheStrokes()
    {
        SignaturePad pad;
        QSignalSpy saved(&pad, &SignaturePad::saved);
        pad.addStroke(QPolygonF({QPointF(10, 20), QPointF(60, 20), QPointF(60, 50)}));
        // A stroke of one point, a dot, also counts for the crop: it moves the lower edge from 50
        // to 70.
        pad.addStroke(QPolygonF({QPointF(30, 70)}));
        pad.save();
        QCOMPARE(saved.count(), 1);
        const QString signature = saved.at(0).at(0).toString();
        // Standard Base64 with its padding, no line breaks.
        QVERIFY(!signature.contains(QLatin1Char('\n')));
        // Padded Base64 comes in groups of four characters.
        QCOMPARE(signature.size() % 4, 0);
        const QImage image = decode(signature);
        QVERIFY(!image.isNull());
        // Strokes span 50 x 50; 2 units of white on every side.
        QCOMPARE(image.size(), QSize(54, 54));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(53, 53), QColor(Qt::white));
        // The crop starts at (8, 18), so pixel (27, 2) is pad point (35, 20), halfway along the
        // top line from 10 to 60.
        QVERIFY(image.pixelColor(2 + 25, 2).lightness() < 80); // on the first stroke
        // Saving empties the pad; an empty pad saves nothing.
        QVERIFY(pad.isEmpty());
        pad.save();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(SignaturePad::exportSignature({}), QString());
    }

    void savedCardShowsANoticeForAnUnreadableSignature_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("shown");
        // Made with the pad's own export, so this row also shows that the card can read what the
        // pad writes.
        QTest::newRow("a signature") << SignaturePad::exportSignature({QPolygonF({QPointF(0, 0), QPointF(40, 10)})})
                                     << true;
        QTest::newRow("not Base64") << "niet*base64!" << false;
        // Decoding the Base64 succeeds here; it is reading the bytes as an image that fails.
        QTest::newRow("Base64 of no image") << QString::fromLatin1(QByteArray("geen png").toBase64()) << false;
    }
    void savedCardShowsANoticeForAnUnreadableSignature()
    {
        QFETCH(QString, signature);
        QFETCH(bool, shown);
        SavedSignatureCard card;
        card.setSignature(signature);
        // A child only counts as visible once its parent is shown, so this has to precede the
        // visibility checks.
        card.show();
        QCOMPARE(card.canShow(), shown);
        QCOMPARE(card.notice()->isVisible(), !shown);
        // The notice holds its text in both cases; only its visibility changes.
        QCOMPARE(card.notice()->text(), QStringLiteral("Handtekening kan niet worden getoond"));
        // The button stays available for an unreadable signature too, so that it can still be
        // cleared.
        QVERIFY(card.clearButton()->isVisible());
        QSignalSpy cleared(&card, &SavedSignatureCard::clearRequested);
        QTest::mouseClick(card.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
    }

    void inspectorPickerOffersTheInspectorsInOrder()
    {
        CompanyInspector a;
        a.name = QStringLiteral("A. de Vries");
        CompanyInspector b;
        b.name = QStringLiteral("B. Jansen");
        b.handtekening = QStringLiteral("aGFuZHRla2VuaW5n");
        QWidget parent;
        // Sets the answer for the next question in advance, so pick returns at once and does not
        // wait for a user.
        ChoiceListDialog::setNextAnswer(1);
        // The result is an index into the list passed in, here 1 for the second inspector.
        QCOMPARE(InspectorPickerDialog::pick(&parent, {a, b}), std::optional<int>(1));
        QCOMPARE(ChoiceListDialog::lastAskedTitle(), QStringLiteral("Kies inspecteur"));
        // The entries are the names alone, in the given order, whether or not an inspector has a
        // signature.
        QCOMPARE(ChoiceListDialog::lastAskedEntries(), QStringList({a.name, b.name}));
        // No answer to the question comes back as no inspector, not as an index.
        ChoiceListDialog::setNextAnswer(std::nullopt);
        QCOMPARE(InspectorPickerDialog::pick(&parent, {a, b}), std::nullopt);
    }

    void dropOverlayCoversWhileHoveringAndReportsTheDrop()
    {
        QWidget target;
        target.resize(400, 300);
        target.show();
        // Declared after its parent, so it is destroyed first and the parent does not delete it a
        // second time.
        FileDropOverlay overlay(&target);
        QSignalSpy dropped(&overlay, &FileDropOverlay::dropped);
        QVERIFY(!overlay.isHovering());
        overlay.setHovering(true);
        QVERIFY(overlay.isHovering());
        // The overlay takes on the full area of its parent while hovering.
        QCOMPARE(overlay.geometry(), target.rect());
        overlay.drop({QStringLiteral("/tmp/a.xlsx"), QStringLiteral("/tmp/b.xlsx")});
        // A drop ends the hovering by itself, without a call to setHovering(false).
        QVERIFY(!overlay.isHovering());
        QCOMPARE(dropped.count(), 1);
        // Both paths arrive together in one signal, not in one signal per file.
        QCOMPARE(dropped.at(0).at(0).toStringList().size(), 2);
    }
};

DOVALEK_TEST_MAIN(AssessmentControlsTest)

} // namespace assessment_controls_test_unit
#include "assessment_controls_test.moc"
