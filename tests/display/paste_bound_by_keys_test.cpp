/*
 * Sends real paste keys to an open dialog and checks that three things agree: the text left in the
 * field, the one message shown, and the result the dialog hands back. Each data row gives one key
 * combination and gets its own shell window from init(), which the dialog needs as its parent. The
 * clipboard has to be filled and the message spy attached before the keys go out.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/ui/input_bound.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>

namespace paste_bound_by_keys_test_unit {

using namespace dovalek;

// A paste by the keys a user presses, through the X server and the window's
// shortcuts, into a measurement group's description in the program's window:
// it is cut at the field's bound and the window says so.
class PasteBoundByKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void aPasteByKeysIsCutAtTheBound_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("Ctrl+V") << "ctrl+v";
        QTest::newRow("Shift+Insert") << "shift+Insert";
    }
    void aPasteByKeysIsCutAtTheBound()
    {
        QFETCH(QString, keys);
        auto dialog = std::make_unique<GroupEditDialog>(f_->root.get(), std::nullopt);
        dialog->open();
        QVERIFY(test::waitForKeys(dialog.get()));
        QLineEdit* line = dialog->findChild<TextField*>(QStringLiteral("OmschrijvingField"))->lineEdit();
        QTRY_VERIFY(line->hasFocus());
        SnackMessenger* messenger = SnackMessenger::of(line);
        QVERIFY(messenger);
        QSignalSpy shown(messenger, &SnackMessenger::messageShown);
        // The text is built so that the bound falls inside a character. The four UTF-8 bytes are
        // one character that QString stores as two UTF-16 units, so kText - 1 letters, that
        // character and the "b" make kText + 2 units. A plain cut at kText would keep half a
        // character; the expected text drops it whole and ends at kText - 1.
        const QString start(InputBound::kText - 1, QLatin1Char('a'));
        QGuiApplication::clipboard()->setText(start + QString::fromUtf8("\xF0\x9F\x98\x80") + QLatin1Char('b'));

        test::xinput::key(keys);
        QTRY_COMPARE(line->text().size(), start.size());
        QCOMPARE(line->text(), start);
        QTRY_COMPARE(shown.count(), 1);
        const AppLocalizations texts = AppLocalizations::of(line);
        // The message names the bound itself, not the length kept, which is one less here.
        QCOMPARE(shown.at(0).at(0).toString(), texts.inputCut().arg(texts.locale().toString(InputBound::kText)));
        QCOMPARE(dialog->currentResult().omschrijving, start);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(PasteBoundByKeysTest)

} // namespace paste_bound_by_keys_test_unit

#include "paste_bound_by_keys_test.moc"
