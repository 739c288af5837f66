#include "app/db/sql_exception.h"
#include "app/l10n/app_localizations.h"
#include "app/remote/filemaker_service.h"
#include "app/ui/failure_texts.h"
#include "app/ui/leave_question.h"
#include "app/ui/load_state_view.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/error_text.h"

#include <QMutex>
#include <QWidget>

#include "tests/runner/test_main.h"
#include <utility>
#include <vector>

namespace failure_log_test_unit {

using namespace dovalek;

namespace {

struct LoggedLine {
    QString category;
    QString text;
};

QMutex failureLogMutex;
std::vector<LoggedLine> failureLogLines;

void captureFailureLog(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    const QMutexLocker lock(&failureLogMutex);
    failureLogLines.push_back({QString::fromUtf8(context.category), text});
}

// Everything logged while it lives, instead of on standard error.
class LogCapture {
public:
    LogCapture()
    {
        failureLogLines.clear();
        previous_ = qInstallMessageHandler(captureFailureLog);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString all() const
    {
        const QMutexLocker lock(&failureLogMutex);
        QString out;
        for (const LoggedLine& line : failureLogLines)
            out += line.category + QStringLiteral(": ") + line.text + QLatin1Char('\n');
        return out;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

enum class FailurePlace { MessageBar, MessageBarWithoutWindow, LoadErrorFace, LeaveAfterFailedSave, PlainMessage };

} // namespace

class FailureLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each shared place that shows a failure writes it to the log, under the
    // toolkit's category; a message that is no failure is not written as one.
    void shownFailuresAreLogged_data()
    {
        QTest::addColumn<FailurePlace>("place");
        QTest::addColumn<bool>("logged");
        QTest::newRow("message bar") << FailurePlace::MessageBar << true;
        QTest::newRow("message bar, no window") << FailurePlace::MessageBarWithoutWindow << true;
        QTest::newRow("load error face") << FailurePlace::LoadErrorFace << true;
        QTest::newRow("leave after a failed save") << FailurePlace::LeaveAfterFailedSave << true;
        QTest::newRow("plain message") << FailurePlace::PlainMessage << false;
    }
    void shownFailuresAreLogged()
    {
        QFETCH(FailurePlace, place);
        QFETCH(bool, logged);
        const QString text = QStringLiteral("Opslaan mislukt: de schijf is vol");
        QWidget window;
        new SnackMessenger(&window);
        LoadStateView view(&window);
        const LogCapture log;
        switch (place) {
        case FailurePlace::MessageBar: SnackMessenger::post(&window, SnackMessage::failure(text)); break;
        case FailurePlace::MessageBarWithoutWindow: SnackMessenger::post(nullptr, SnackMessage::failure(text)); break;
        case FailurePlace::LoadErrorFace: view.showError(text); break;
        case FailurePlace::LeaveAfterFailedSave:
            LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
            LeaveQuestion::ask(&window, LeaveQuestion::Kind::SaveFailed);
            break;
        case FailurePlace::PlainMessage: SnackMessenger::post(&window, SnackMessage(text)); break;
        }
        if (place == FailurePlace::LeaveAfterFailedSave)
            QVERIFY2(log.all().startsWith(QStringLiteral("dovalek.ui: De laatste wijzigingen")), qPrintable(log.all()));
        else if (logged)
            QCOMPARE(log.all(), QStringLiteral("dovalek.ui: ") + text + QLatin1Char('\n'));
        else
            QCOMPARE(log.all(), QString());
    }

    // A database's refusal shows its cause in words; the log keeps SQLite's
    // code and message for a support question.
    void aDatabaseFailureLogsItsCode()
    {
        installFailureTexts();
        const LogCapture log;
        const QString shown = errorText(SqlException(778, QStringLiteral("disk I/O error")));
        QCOMPARE(shown, AppLocalizations::of().dbCauseDisk());
        QVERIFY2(log.all().contains(QStringLiteral("dovalek.db: SQLite 778: ")), qPrintable(log.all()));
        QVERIFY2(log.all().contains(QStringLiteral("disk I/O error")), qPrintable(log.all()));
    }

    // A credential in a failure's text is shown (the user typed it) but never logged.
    void credentialsStayOutOfTheLog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address with user and password")
            << QStringLiteral("Geen verbinding met https://jan:geheim@fm.example.nl/fmi")
            << QStringLiteral("Geen verbinding met https://***@fm.example.nl/fmi");
        QTest::newRow("address with a token as user")
            << QStringLiteral("https://ghp_T0ken@example.nl/x") << QStringLiteral("https://***@example.nl/x");
        QTest::newRow("user and password without scheme")
            << QStringLiteral("Ongeldige servernaam: \"jan:geheim@fm.example.nl\"")
            << QStringLiteral("Ongeldige servernaam: \"***@fm.example.nl\"");
        QTest::newRow("password parameter") << QStringLiteral("https://h.nl/login?user=jan&Password=geheim&x=1")
                                            << QStringLiteral("https://h.nl/login?user=jan&Password=***&x=1");
        QTest::newRow("mail address stays")
            << QStringLiteral("Verstuurd naar jan@example.nl") << QStringLiteral("Verstuurd naar jan@example.nl");
    }
    void credentialsStayOutOfTheLog()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const LogCapture log;
        SnackMessenger::post(nullptr, SnackMessage::failure(text));
        QCOMPARE(log.all(), QStringLiteral("dovalek.ui: ") + expected + QLatin1Char('\n'));
    }

    // A login refused because the server field holds a user part: the failure
    // names the server as typed, and the log has it without the password.
    void aFailedRemoteLoginLogsNoPassword()
    {
        QWidget window;
        new SnackMessenger(&window);
        FileMakerService service(QStringLiteral("jan:geheim@fm.example.nl"), QStringLiteral("Inspecties"));
        const LogCapture log;
        try {
            service.authenticate(QStringLiteral("jan"), QStringLiteral("geheim"));
            QFAIL("the login went ahead");
        } catch (const std::exception& e) {
            SnackMessenger::post(&window, SnackMessage::failure(errorText(e)));
        }
        QVERIFY2(log.all().contains(QStringLiteral("fm.example.nl")), qPrintable(log.all()));
        QVERIFY2(!log.all().contains(QStringLiteral("geheim")), qPrintable(log.all()));
    }
};

DOVALEK_TEST_MAIN(FailureLogTest)

} // namespace failure_log_test_unit
#include "failure_log_test.moc"
