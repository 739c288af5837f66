#include "app/single_instance.h"
#include "tests/support/running_program.h"

#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace dovalek;

using test::RunningProgram;

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    // The first start holds the folder; a second start on it hands over to
    // the first, which is asked for its window once.
    void secondStartOnTheSameFolderHandsOver()
    {
        QTemporaryDir dir;
        RunningProgram first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(QFile::exists(SingleInstance::lockFilePath(dir.path())));

        SingleInstance second(dir.path() + QStringLiteral("/."));
        QCOMPARE(second.claim(), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(first.activations(), 1);

        // The first keeps listening: every further start is handed to it.
        SingleInstance third(dir.path());
        QSignalSpy thirdActivations(&third, &SingleInstance::activationRequested);
        QCOMPARE(third.claim(), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(first.activations(), 2);
        QCOMPARE(thirdActivations.count(), 0);
    }

    // A first program busy ending (saving before its window closes) answers
    // so: the later start can say it, and the window still comes up.
    void aFirstProgramBusyEndingSaysSo()
    {
        QTemporaryDir dir;
        RunningProgram first(dir.path());
        first.setBusy(true);
        QCOMPARE(SingleInstance(dir.path()).claim(), SingleInstance::Claim::Busy);
        QTRY_COMPARE(first.activations(), 1);
        first.setBusy(false);
        QCOMPARE(SingleInstance(dir.path()).claim(), SingleInstance::Claim::HandedOver);
    }

    // A first program that does not get to its answer in time (its event
    // loop does not run) was still asked for its window.
    void aFirstProgramThatDoesNotAnswerWasStillAsked()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QCOMPARE(SingleInstance(dir.path()).claim(), SingleInstance::Claim::HandedOver);
        QVERIFY(activations.wait(5000));
    }

    void folderIsFreeAgainWhenTheFirstEnds()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QCOMPARE(first.claim(), SingleInstance::Claim::First);
        }
        QVERIFY(!QFile::exists(SingleInstance::lockFilePath(dir.path())));
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
    }

    // A running program that holds the lock but does not answer: the start
    // is refused as "already running".
    void lockOfALiveProgramWithoutAnswerRefuses()
    {
        QTemporaryDir dir;
        QLockFile held(SingleInstance::lockFilePath(dir.path()));
        QVERIFY(held.tryLock(0));
        SingleInstance start(dir.path());
        QCOMPARE(start.claim(), SingleInstance::Claim::AlreadyRunning);
    }

    // The lock of a program that died (no unlock, the file stays) does not
    // block the next start.
    void staleLockOfADeadProgramIsTakenOver()
    {
        QTemporaryDir dir;
        const QString lockPath = SingleInstance::lockFilePath(dir.path());
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            QLockFile lock(lockPath);
            const bool locked = lock.tryLock(0);
            // Dies without unlocking, as a crashed program does.
            _exit(locked ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(lockPath));

        RunningProgram start(dir.path());
        QCOMPARE(start.claim(), SingleInstance::Claim::First);
        // It listens too: a later start is handed to it.
        SingleInstance later(dir.path());
        QCOMPARE(later.claim(), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(start.activations(), 1);
    }

    void differentFoldersDoNotInterfere()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        QVERIFY(SingleInstance::serverName(one.path()) != SingleInstance::serverName(two.path()));
        RunningProgram a(one.path());
        RunningProgram b(two.path());
        QCOMPARE(a.claim(), SingleInstance::Claim::First);
        QCOMPARE(b.claim(), SingleInstance::Claim::First);

        SingleInstance againB(two.path());
        QCOMPARE(againB.claim(), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(b.activations(), 1);
        QCOMPARE(a.activations(), 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
