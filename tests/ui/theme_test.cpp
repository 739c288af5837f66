// Pages style their controls only by dynamic properties and classes, never by
// objectName, so a misspelt selector in the application style sheet would
// silently leave a control unstyled. These cases polish real widgets under the sheet and read
// back the colours and fonts that the rules give them.
#include "app/screens/entry_points.h"
#include "app/ui/style_fragments.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace theme_test_unit {

using namespace dovalek;

using ColorRole = QColor ThemeColors::*;
} // namespace theme_test_unit
Q_DECLARE_METATYPE(theme_test_unit::ColorRole)
namespace theme_test_unit {

namespace {

std::unique_ptr<QWidget> make(const QString& kind)
{
    if (kind == QLatin1String("button"))
        return std::make_unique<QPushButton>();
    if (kind == QLatin1String("label"))
        return std::make_unique<QLabel>();
    auto line = std::make_unique<QFrame>();
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The areas add their own rules when the program's entry points are built.
        EntryPoints::instance();
        Theme::apply(*qApp);
    }

    void styleSheetResolvesEveryRole()
    {
        const QString css = Theme::styleSheet();
        QVERIFY2(!css.contains(QLatin1Char('@')), qPrintable(css.mid(css.indexOf(QLatin1Char('@')), 40)));
        // "@primary" must not have eaten the start of a longer role's name.
        QVERIFY(css.contains(QStringLiteral("background: %1").arg(Theme::colors().primaryContainer.name())));
        QVERIFY(css.contains(QStringLiteral("background: %1").arg(Theme::colors().successHover.name())));
    }

    void controlsWithALookTakeTheirColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("look");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("paletteRole");
        QTest::addColumn<ColorRole>("expected");
        const int text = QPalette::WindowText;
        const int buttonText = QPalette::ButtonText;
        const int fill = QPalette::Button;
        QTest::newRow("completion button") << "button" << QByteArray("completionButton") << QByteArray() << QVariant()
                                           << buttonText << &ThemeColors::onPrimary;
        QTest::newRow("completion button fill") << "button" << QByteArray("completionButton") << QByteArray()
                                                << QVariant() << fill << &ThemeColors::success;
        QTest::newRow("completed: reopen") << "button" << QByteArray("completionButton") << QByteArray("completed")
                                           << QVariant(true) << buttonText << &ThemeColors::warningStrong;
        QTest::newRow("completed: reopen fill") << "button" << QByteArray("completionButton") << QByteArray("completed")
                                                << QVariant(true) << fill << &ThemeColors::card;
        QTest::newRow("not completed") << "button" << QByteArray("completionButton") << QByteArray("completed")
                                       << QVariant(false) << fill << &ThemeColors::success;
        QTest::newRow("empty text") << "label" << QByteArray("emptyText") << QByteArray() << QVariant() << text
                                    << &ThemeColors::mutedText;
        QTest::newRow("divider") << "line" << QByteArray() << QByteArray("divider") << QVariant(true) << text
                                 << &ThemeColors::divider;
        QTest::newRow("section badge: something to see")
            << "label" << QByteArray("menuCardBadge") << QByteArray("badge") << QVariant("warning")
            << int(QPalette::Window) << &ThemeColors::attention;
        QTest::newRow("section badge: empty")
            << "label" << QByteArray("menuCardBadge") << QByteArray("badge") << QVariant("empty")
            << int(QPalette::Window) << &ThemeColors::warningStrong;
        QTest::newRow("report type hint")
            << "label" << QByteArray("reportTypeHint") << QByteArray() << QVariant() << text << &ThemeColors::mutedText;
        QTest::newRow("settings entry") << "button" << QByteArray("settingsEntry") << QByteArray() << QVariant()
                                        << buttonText << &ThemeColors::onSurface;
    }
    void controlsWithALookTakeTheirColours()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, look);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, paletteRole);
        QFETCH(ColorRole, expected);
        const std::unique_ptr<QWidget> widget = make(kind);
        if (!look.isEmpty())
            widget->setProperty(look.constData(), true);
        if (!property.isEmpty())
            widget->setProperty(property.constData(), value);
        widget->ensurePolished();
        QCOMPARE(widget->palette().color(QPalette::ColorRole(paletteRole)).name(), (Theme::colors().*expected).name());
    }

    void propertyChangesRestyleAfterRepolish()
    {
        // The menu flips its completion button in place; the page repolishes it.
        QPushButton button;
        button.setProperty("completionButton", true);
        button.ensurePolished();
        QCOMPARE(button.palette().color(QPalette::ButtonText), Theme::colors().onPrimary);
        button.setProperty("completed", true);
        Theme::repolish(&button);
        QCOMPARE(button.palette().color(QPalette::ButtonText), Theme::colors().warningStrong);
    }

    // Keyboard focus must show: a button reached by Tab is drawn with a ring
    // that an unfocused one does not have; a button focused by a click is not.
    void focusedButtonsShowARing_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QByteArray>("look");
        QTest::addColumn<ColorRole>("ring");
        QTest::newRow("plain") << QByteArray() << QByteArray() << &ThemeColors::primary;
        QTest::newRow("flat (a dialog's cancel)") << QByteArray("flat") << QByteArray() << &ThemeColors::onSurface;
        QTest::newRow("destructive (a dialog's delete)")
            << QByteArray("destructive") << QByteArray() << &ThemeColors::onSurface;
        QTest::newRow("warning (a defect to make)") << QByteArray("warning") << QByteArray() << &ThemeColors::onSurface;
        QTest::newRow("with a look of its own (the menu's completion)")
            << QByteArray() << QByteArray("completionButton") << &ThemeColors::onSurface;
    }
    void focusedButtonsShowARing()
    {
        QFETCH(QByteArray, property);
        QFETCH(QByteArray, look);
        QFETCH(ColorRole, ring);
        QWidget window;
        auto* other = new QPushButton(QStringLiteral("Annuleren"), &window);
        auto* button = new QPushButton(QStringLiteral("Verwijderen"), &window);
        if (!property.isEmpty())
            button->setProperty(property.constData(), true);
        if (!look.isEmpty())
            button->setProperty(look.constData(), true);
        button->move(0, 60);
        window.resize(300, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto edge = [button] {
            const QImage image = button->grab().toImage();
            return image.pixelColor(0, image.height() / 2).name();
        };
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_VERIFY(other->hasFocus());
        const QString unfocused = edge();
        const QSize unfocusedSize = button->sizeHint();
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(edge(), (Theme::colors().*ring).name());
        QVERIFY(unfocused != edge());
        // The ring takes the padding's place: the button does not grow.
        QCOMPARE(button->sizeHint(), unfocusedSize);
        // A click moves focus without a ring, here and on the button it left.
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_VERIFY(other->hasFocus());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(edge(), unfocused);
        // Back to the keyboard: Shift+Tab rings the button it reaches.
        const auto otherEdge = [other] {
            const QImage image = other->grab().toImage();
            return image.pixelColor(0, image.height() / 2).name();
        };
        QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(otherEdge(), Theme::colors().primary.name());
    }

    // After a Tab, a click ends the keyboard's turn: a page that the click
    // brings gets its focus without a ring, as does the button the focus
    // left; the next Tab rings again.
    void aClickEndsTheKeyboardsRing()
    {
        QWidget window;
        auto* pages = new QStackedWidget(&window);
        auto* first = new QWidget;
        auto* firstButton = new QPushButton(QStringLiteral("Eerst"), first);
        auto* opener = new QPushButton(QStringLiteral("Openen"), first);
        opener->move(0, 50);
        auto* second = new QWidget;
        auto* back = new QPushButton(QStringLiteral("Terug"), second);
        auto* next = new QPushButton(QStringLiteral("Verder"), second);
        next->move(0, 50);
        pages->addWidget(first);
        pages->addWidget(second);
        connect(opener, &QPushButton::clicked, pages, [pages, second] { pages->setCurrentWidget(second); });
        window.resize(300, 140);
        pages->resize(300, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto ringed = [](QPushButton* button) {
            const QImage image = button->grab().toImage();
            return image.pixelColor(0, image.height() / 2).name() == Theme::colors().primary.name();
        };
        QTest::mouseClick(firstButton, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(opener->hasFocus());
        QVERIFY(ringed(opener));

        QTest::mouseClick(opener, Qt::LeftButton);
        QTRY_VERIFY(back->hasFocus());
        QVERIFY(!ringed(back));
        QVERIFY(!back->property("focusRing").toBool());
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QVERIFY(ringed(next));
        // A click that takes no focus still ends the ring where the focus is.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(250, 120));
        QVERIFY(next->hasFocus());
        QVERIFY(!ringed(next));
    }

    // A card of the inspection menu reached by Tab shows the ring too.
    void aCardReachedByTabShowsARing()
    {
        QWidget window;
        auto* first = new QPushButton(QStringLiteral("Eerst"), &window);
        auto* card = new QFrame(&window);
        card->setProperty("cardRow", true);
        card->setFocusPolicy(Qt::StrongFocus);
        card->setGeometry(0, 60, 200, 60);
        window.resize(300, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto border = [card] { return card->grab().toImage().pixelColor(0, 30).name(); };
        QTest::mouseClick(first, Qt::LeftButton);
        const QString plain = border();
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(card->hasFocus());
        QCOMPARE(border(), Theme::colors().primary.name());
        QVERIFY(plain != border());
    }

    // What a label shows is somebody's text: markup in it is shown as typed.
    void labelsShowTheirTextAsPlainText()
    {
        QWidget window;
        const QString note = QStringLiteral("Toelichting <script>x</script> & <b>vet</b> \u201cx\u201d");
        auto* label = new QLabel(note, &window);
        auto* later = new QLabel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        later->setText(QStringLiteral("<i>schuin</i>"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(later->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), note);
        // Plain text is wider than what rich text would leave of it.
        QLabel rich(note);
        rich.setTextFormat(Qt::RichText);
        QVERIFY(label->sizeHint().width() > rich.sizeHint().width());
    }

    // A choice field's list opens below it whole: no scroll arrows that move the
    // rows under the pointer, so the row clicked is the row chosen.
    void choiceListsOpenWhole()
    {
        QWidget window;
        auto* field = new ChoiceField(QStringLiteral("Kwalificatie"), &window);
        const QStringList codes = {QStringLiteral("Er — Ernstig"), QStringLiteral("Or — Onvoldoende"),
                                   QStringLiteral("Ge — Gering"), QStringLiteral("Bl — Beperkt"),
                                   QStringLiteral("NO — Nader onderzoek")};
        field->setItems(codes);
        field->setValue(codes.last());
        field->setGeometry(10, 10, 280, 56);
        window.resize(300, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(field, &ChoiceField::chosen);
        QComboBox* combo = field->comboBox();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        for (int row = 0; row < combo->count(); ++row)
            QVERIFY2(view->viewport()->rect().contains(view->visualRect(combo->model()->index(row, 0))),
                     qPrintable(codes[row]));
        // The list starts below the field, never over it.
        QVERIFY(view->window()->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(combo->model()->index(0, 0)).center());
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.front().front().toString(), codes.first());
    }

    void controlsWithALookTakeTheirFonts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("look");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("language button") << "button" << QByteArray("languageButton") << 16 << true;
        QTest::newRow("empty text") << "label" << QByteArray("emptyText") << 16 << false;
        QTest::newRow("completion button") << "button" << QByteArray("completionButton") << 16 << false;
        QTest::newRow("privacy heading") << "label" << QByteArray("privacyHeading") << 26 << true;
        QTest::newRow("guide card title") << "label" << QByteArray("guideCardTitle") << 15 << true;
    }
    void controlsWithALookTakeTheirFonts()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, look);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const std::unique_ptr<QWidget> widget = make(kind);
        widget->setProperty(look.constData(), true);
        widget->ensurePolished();
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->font().bold(), bold);
    }

    // An area's rules live in a resource of their own: one that is not
    // embedded would leave the area's pages unstyled without a word.
    void everyAreaFragmentIsEmbedded()
    {
        const QStringList paths = StyleFragments::paths();
        QVERIFY(paths.contains(QStringLiteral(":/styles/shell.qss")));
        for (const QString& path : paths) {
            QFile fragment(path);
            QVERIFY2(fragment.open(QIODevice::ReadOnly), qPrintable(path));
            QVERIFY2(!fragment.readAll().trimmed().isEmpty(), qPrintable(path));
        }
    }

    // Last: the fragment it adds stays in the sheet. A fragment that joins
    // after the theme was applied still styles its widgets, with its colour
    // roles filled in, and a role that does not exist is reported.
    void aFragmentAddedLaterTakesEffect()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("late.qss")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#LateProbe { color: @error; }\n#LateProbe[broken=\"true\"] { color: @errorish; }\n");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("late\\.qss.*@errorish")));
        StyleFragments::add(file.fileName());
        QLabel probe;
        probe.setObjectName(QStringLiteral("LateProbe"));
        probe.ensurePolished();
        QCOMPARE(probe.palette().color(QPalette::WindowText), Theme::colors().error);
    }
};

DOVALEK_TEST_MAIN(ThemeTest)

} // namespace theme_test_unit
#include "theme_test.moc"
