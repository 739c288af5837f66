/*
 * Writes settings through IniSettingsStore and reads them back, in temporary application folders.
 * Values must survive the store object that wrote them, and an unset key must stay distinct from
 * an empty text or a false flag, which is why both getters give an optional.
 */
#include "app/platform/settings_store.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QTest>

namespace settings_store_test_unit {

using namespace dovalek;

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void valuesOutliveTheStoreObject()
    {
        test::TempAppDirs dirs;
        {
            // The inner block destroys the first store before the second opens, so the values can
            // only come from the file.
            IniSettingsStore store;
            QVERIFY(!store.text(QStringLiteral("fm_database")));
            QVERIFY(!store.flag(QStringLiteral("switchboard_show_checklist")));
            store.setText(QStringLiteral("fm_database"), QStringLiteral("Inspecties 2"));
            store.setText(QStringLiteral("fm_id_rapport"), QString());
            store.setFlag(QStringLiteral("switchboard_show_checklist"), false);
        }
        QVERIFY(QFile::exists(IniSettingsStore::filePath()));
        IniSettingsStore reopened;
        QCOMPARE(reopened.text(QStringLiteral("fm_database")), std::optional<QString>(QStringLiteral("Inspecties 2")));
        // An empty text is a stored value, not an absent one.
        QCOMPARE(reopened.text(QStringLiteral("fm_id_rapport")), std::optional<QString>(QString()));
        QCOMPARE(reopened.flag(QStringLiteral("switchboard_show_checklist")), std::optional<bool>(false));
    }

    void aFlagThatIsNoBooleanCountsAsUnset()
    {
        test::TempAppDirs dirs;
        IniSettingsStore store;
        // Text and flag share one key here. A text that is no boolean reads as unset, not as
        // false, while "TRUE" counts as true whatever its case.
        store.setText(QStringLiteral("switchboard_show_checklist"), QStringLiteral("misschien"));
        QVERIFY(!store.flag(QStringLiteral("switchboard_show_checklist")));
        store.setText(QStringLiteral("switchboard_show_checklist"), QStringLiteral("TRUE"));
        QCOMPARE(store.flag(QStringLiteral("switchboard_show_checklist")), std::optional<bool>(true));
    }
};

DOVALEK_TEST_GUILESS_MAIN(SettingsStoreTest)

} // namespace settings_store_test_unit
#include "settings_store_test.moc"
