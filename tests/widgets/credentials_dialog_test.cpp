/*
 * Fills in the credentials dialog the way a user would, in its download and its lighting form, and
 * checks the answer it gives, the notice it shows and what it writes to the settings. Fields and
 * buttons are looked up by object name, so those names are part of what the tests depend on. A new
 * in-memory settings store is installed before each run and removed after it; values therefore
 * pass from one dialog to the next only within a single test. The last test covers the static
 * calls that hand out a preset answer.
 */
#include "app/widgets/credentials_dialog.h"

#include "app/widgets/text_field.h"
#include "tests/support/memory_settings_store.h"

#include "tests/runner/test_main.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace credentials_dialog_test_unit {

using namespace dovalek;

namespace {

using Form = CredentialsDialog::Form;

// Looks a field up by object name and ends the whole test run when there is none, which is why
// callers use the result without a null check.
TextField* field(const CredentialsDialog& dialog, const char* name)
{
    auto* found = dialog.findChild<TextField*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no field %s", name);
    return found;
}

void type(const CredentialsDialog& dialog, const char* name, const QString& text)
{
    QLineEdit* line = field(dialog, name)->lineEdit();
    // Fields can come prefilled from the store or with a default, and typed keys would be added to
    // that text. An empty text therefore leaves the field cleared.
    line->clear();
    // Sends single key events instead of setting the text, so the edit reacts as it does to a
    // user.
    QTest::keyClicks(line, text);
}

// Unlike field(), this returns null for an unknown name.
QPushButton* button(const CredentialsDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The two forms differ in one id field; the other field names used in these tests are the same in
// both.
const char* formIdField(Form form)
{
    return form == Form::Download ? "CredReport" : "CredObject";
}

} // namespace

} // namespace credentials_dialog_test_unit
// Qt Test needs the enum as a metatype to carry it in a data column. The macro specialises a Qt
// template and has to stand at global scope, before the first use of the type in a column, so the
// namespace is closed and reopened around it.
Q_DECLARE_METATYPE(credentials_dialog_test_unit::CredentialsDialog::Form)
namespace credentials_dialog_test_unit {

class CredentialsDialogTest : public QObject {
    Q_OBJECT
private:
    // Only observes the store, whose ownership goes to SettingsStore in init(). It must not be
    // used after cleanup().
    test::MemorySettingsStore* store_ = nullptr;

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so write counts
    // and stored values never carry over between rows.
    void init()
    {
        auto store = std::make_unique<test::MemorySettingsStore>();
        // The plain pointer must be taken before the move, which leaves the unique_ptr empty.
        store_ = store.get();
        SettingsStore::install(std::move(store));
    }

    void cleanup() { SettingsStore::uninstall(); }

    void connectNeedsTheIdsAndUserButTakesAnyPassword_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("formId");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        // What the dialog names when it does not connect.
        QTest::addColumn<QString>("missing");
        // Seven rows for each of the two forms, fourteen runs in all.
        for (Form form : {Form::Download, Form::Noodverlichting}) {
            const char* name = form == Form::Download ? "download" : "lighting";
            // Starts a row and streams the form into it, so the values that follow begin at the
            // owner column and must keep the column order. The return type is spelled out because
            // a lambda would otherwise return by value, and the row has to be filled in place.
            auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", name, what) << form; };
            row("all filled, padded") << " 4711 "
                                      << " 88 "
                                      << " jan "
                                      << "geheim" << true << "";
            // Blanks count as a password, whereas a user name or owner of blanks counts as
            // missing: the password is the one field here that is not trimmed.
            row("password of blanks") << "4711"
                                      << "88"
                                      << "jan"
                                      << "   " << true << "";
            row("empty password") << "4711"
                                  << "88"
                                  << "jan"
                                  << "" << false << "Vul Wachtwoord in.";
            row("blank owner") << "  "
                               << "88"
                               << "jan"
                               << "geheim" << false << "Vul ID_Eigenaar in.";
            row("blank user") << "4711"
                              << "88"
                              << " "
                              << "geheim" << false << "Vul Gebruikersnaam in.";
            // The report id may stay empty; the lighting form needs its object id.
            row("blank form id") << "4711"
                                 << "  "
                                 << "jan"
                                 << "geheim" << (form == Form::Download)
                                 << (form == Form::Download ? "" : "Vul UUID_Object in.");
            // Several fields are missing here, yet only the owner is named: the notice reports the
            // first gap and not a list.
            row("all empty") << ""
                             << ""
                             << ""
                             << "" << false << "Vul ID_Eigenaar in.";
        }
    }

    void connectNeedsTheIdsAndUserButTakesAnyPassword()
    {
        QFETCH(Form, form);
        QFETCH(QString, owner);
        QFETCH(QString, formId);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QString, missing);

        CredentialsDialog dialog(nullptr, form);
        dialog.show();
        // The padding here and around the database name must be gone from the answer, and in the
        // database's case from the store as well.
        type(dialog, "CredServer", QStringLiteral(" fm.example.test "));
        type(dialog, "CredDatabase", QStringLiteral(" Db "));
        type(dialog, "CredOwner", owner);
        type(dialog, formIdField(form), formId);
        type(dialog, "CredUser", user);
        type(dialog, "CredPassword", password);
        QTest::mouseClick(button(dialog, "CredConnect"), Qt::LeftButton);

        // A dialog that refuses to connect stays open with result 0, which equals Rejected, so
        // this one comparison covers both outcomes.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        if (!accepted) {
            QVERIFY(!dialog.downloadAnswer() && !dialog.noodverlichtingAnswer());
            // A refused attempt must leave the settings untouched, even though most fields may
            // have been valid.
            QCOMPARE(store_->writes, 0);
            auto* said = dialog.findChild<QLabel*>(QStringLiteral("CredMissing"));
            QVERIFY(said && said->isVisible());
            QCOMPARE(said->text(), missing);
            // Typing in a field takes the notice away until the next try.
            QTest::keyClick(field(dialog, "CredPassword")->lineEdit(), Qt::Key_X);
            QVERIFY(!said->isVisible());
            // The rest checks an accepted answer, which these rows do not have.
            return;
        }
        if (form == Form::Download) {
            const std::optional<FmCredentials> answer = dialog.downloadAnswer();
            // Just the answer that belongs to the form is set; the other getter stays empty.
            QVERIFY(answer && !dialog.noodverlichtingAnswer());
            QCOMPARE(answer->server, QStringLiteral("fm.example.test"));
            QCOMPARE(answer->database, QStringLiteral("Db"));
            QCOMPARE(answer->idEigenaar, owner.trimmed());
            QCOMPARE(answer->idRapport, formId.trimmed());
            QCOMPARE(answer->userName, user.trimmed());
            // Compared with the text as typed, not trimmed: in the row with three blanks the
            // answer holds three blanks.
            QCOMPARE(answer->password, password);
            // Nobody touched the switch in this test, so this is its starting state.
            QVERIFY(answer->useContainer);
        } else {
            const std::optional<NoodverlichtingFmCredentials> answer = dialog.noodverlichtingAnswer();
            QVERIFY(answer && !dialog.downloadAnswer());
            QCOMPARE(answer->server, QStringLiteral("fm.example.test"));
            QCOMPARE(answer->database, QStringLiteral("Db"));
            QCOMPARE(answer->idEigenaar, owner.trimmed());
            QCOMPARE(answer->uuidObject, formId.trimmed());
            QCOMPARE(answer->userName, user.trimmed());
            QCOMPARE(answer->password, password);
        }
        // Exactly the four keys, trimmed: neither the server nor the password.
        QHash<QString, QVariant> expected{
            {QStringLiteral("fm_database"), QStringLiteral("Db")},
            {QStringLiteral("fm_id_eigenaar"), owner.trimmed()},
            {form == Form::Download ? QStringLiteral("fm_id_rapport") : QStringLiteral("fm_uuid_object"),
             formId.trimmed()},
            {QStringLiteral("fm_username"), user.trimmed()},
        };
        // The whole hash is compared, so an extra key fails as much as a missing one. For the
        // download form with a blank report id the key is still expected, holding an empty text.
        QCOMPARE(store_->values, expected);
    }

    void theFormsShareTheirKeysButNeverTheServer_data()
    {
        QTest::addColumn<Form>("first");
        QTest::addColumn<Form>("second");
        QTest::newRow("download, then lighting") << Form::Download << Form::Noodverlichting;
        QTest::newRow("lighting, then download") << Form::Noodverlichting << Form::Download;
    }

    void theFormsShareTheirKeysButNeverTheServer()
    {
        QFETCH(Form, first);
        QFETCH(Form, second);
        // Both form ids are stored up front, as the first dialog types none. The lighting form
        // cannot connect without its object id, so it has to pick it up from here; the id of the
        // other form must survive the first dialog's save.
        store_->values.insert(QStringLiteral("fm_id_rapport"), QStringLiteral("12"));
        store_->values.insert(QStringLiteral("fm_uuid_object"), QStringLiteral("obj-9"));
        {
            // The inner scope destroys the first dialog before the second is made, so the two are
            // never open together and the values have to come from what was kept.
            CredentialsDialog dialog(nullptr, first);
            dialog.show();
            type(dialog, "CredServer", QStringLiteral("elsewhere.example.test"));
            type(dialog, "CredDatabase", QStringLiteral("Andere"));
            type(dialog, "CredOwner", QStringLiteral("31"));
            type(dialog, "CredUser", QStringLiteral("piet"));
            type(dialog, "CredPassword", QStringLiteral("pw"));
            QTest::mouseClick(button(dialog, "CredConnect"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        CredentialsDialog next(nullptr, second);
        // The second dialog is never shown, so its fields must already be filled by the
        // constructor. The server typed above is not remembered, while database, owner and user
        // are.
        QCOMPARE(field(next, "CredServer")->text(), CredentialsDialog::defaultServer());
        QCOMPARE(field(next, "CredDatabase")->text(), QStringLiteral("Andere"));
        QCOMPARE(field(next, "CredOwner")->text(), QStringLiteral("31"));
        QCOMPARE(field(next, "CredUser")->text(), QStringLiteral("piet"));
        QCOMPARE(field(next, "CredPassword")->text(), QString());
        QCOMPARE(field(next, formIdField(second))->text(),
                 second == Form::Download ? QStringLiteral("12") : QStringLiteral("obj-9"));
    }

    void anEmptyStoreStartsAtTheDefaults()
    {
        // The store is empty here: the database starts with a built-in name, while the owner has
        // no default and starts blank.
        CredentialsDialog dialog(nullptr, Form::Download);
        QCOMPARE(field(dialog, "CredServer")->text(), CredentialsDialog::defaultServer());
        QCOMPARE(field(dialog, "CredDatabase")->text(), QStringLiteral("Quarvelo-ZOK"));
        QCOMPARE(field(dialog, "CredOwner")->text(), QString());
    }

    // The dialog opens on its first empty field: the server when the build
    // names none, above the owner and the rest.
    void itOpensOnTheFirstEmptyField_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<bool>("ownerStored");
        QTest::newRow("download, nothing stored") << Form::Download << false;
        QTest::newRow("download, the owner stored") << Form::Download << true;
        QTest::newRow("lighting, nothing stored") << Form::Noodverlichting << false;
    }
    void itOpensOnTheFirstEmptyField()
    {
        QFETCH(Form, form);
        QFETCH(bool, ownerStored);
        // Has to happen before the dialog is made, since the constructor reads the store.
        if (ownerStored)
            store_->values.insert(QStringLiteral("fm_id_eigenaar"), QStringLiteral("4711"));
        CredentialsDialog dialog(nullptr, form);
        dialog.show();
        // The database is never expected, as it has a default. With a default server and nothing
        // stored, the owner is the first gap; with the owner stored, focus moves on to the report
        // id. Without a default server, that field comes first whatever is stored.
        const char* expected = !CredentialsDialog::defaultServer().isEmpty()
                                   ? (ownerStored ? "CredReport" : "CredOwner")
                                   : "CredServer";
        // Asks the dialog for its own focus child, which does not require the window to be the
        // active one.
        QCOMPARE(dialog.focusWidget(), field(dialog, expected)->lineEdit());
    }

    void escapeCancelsAndTheEyeShowsThePassword()
    {
        // With owner and user stored and a password typed below, the form could connect, so it is
        // Escape alone that leaves it without an answer and without a write.
        store_->values.insert(QStringLiteral("fm_id_eigenaar"), QStringLiteral("1"));
        store_->values.insert(QStringLiteral("fm_username"), QStringLiteral("jan"));
        CredentialsDialog dialog(nullptr, Form::Download);
        dialog.show();
        type(dialog, "CredPassword", QStringLiteral("pw"));
        QLineEdit* password = field(dialog, "CredPassword")->lineEdit();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto* eye = dialog.findChild<QAction*>(QStringLiteral("CredShowPassword"));
        QVERIFY(eye);
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.downloadAnswer());
        QCOMPARE(store_->writes, 0);
    }

    void theSwitchChoosesTheContainerFields()
    {
        // These two and the password are enough to connect; the report id may stay blank in this
        // form.
        store_->values.insert(QStringLiteral("fm_id_eigenaar"), QStringLiteral("1"));
        store_->values.insert(QStringLiteral("fm_username"), QStringLiteral("jan"));
        CredentialsDialog dialog(nullptr, Form::Download);
        dialog.show();
        type(dialog, "CredPassword", QStringLiteral("pw"));
        auto* container = dialog.findChild<QAbstractButton*>(QStringLiteral("CredContainer"));
        QVERIFY(container && container->isChecked());
        // The switch starts on, so one click turns it off, and the answer must then say so.
        container->click();
        QTest::mouseClick(button(dialog, "CredConnect"), Qt::LeftButton);
        QVERIFY(dialog.downloadAnswer());
        QVERIFY(!dialog.downloadAnswer()->useContainer);
        // The choice travels in the answer only and is not kept for the next dialog.
        QVERIFY(!store_->values.contains(QStringLiteral("fm_use_container")));
        // The lighting form always uses container fields and has no switch.
        CredentialsDialog lighting(nullptr, Form::Noodverlichting);
        QVERIFY(!lighting.findChild<QAbstractButton*>(QStringLiteral("CredContainer")));
    }

    void aPresetAnswerIsGivenOnceWithoutShowing()
    {
        FmCredentials download;
        download.idEigenaar = QStringLiteral("5");
        // Each form has its own preset. No input is simulated in this test, so a dialog that
        // really opened would wait here for a user.
        CredentialsDialog::setNextDownloadAnswer(download);
        const std::optional<FmCredentials> given = CredentialsDialog::askDownload(nullptr);
        QVERIFY(given);
        QCOMPARE(given->idEigenaar, QStringLiteral("5"));
        NoodverlichtingFmCredentials lighting;
        lighting.uuidObject = QStringLiteral("u");
        CredentialsDialog::setNextNoodverlichtingAnswer(lighting);
        QCOMPARE(CredentialsDialog::askNoodverlichting(nullptr)->uuidObject, QStringLiteral("u"));
        // The preset path bypasses saving, so neither call may have written to the store.
        QCOMPARE(store_->writes, 0);
    }
};

DOVALEK_TEST_MAIN(CredentialsDialogTest)

} // namespace credentials_dialog_test_unit
#include "credentials_dialog_test.moc"
