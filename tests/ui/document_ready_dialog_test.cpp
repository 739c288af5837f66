#include "app/platform/url_launcher.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/ui/document_ready_dialog.h"
#include "app/ui/language_scope.h"

#include "tests/runner/test_main.h"
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace document_ready_dialog_test_unit {

using namespace dovalek;

namespace {

class ScriptedLauncher : public UrlLauncher {
public:
    explicit ScriptedLauncher(bool works)
        : works_(works)
    {
    }
    bool open(const QUrl& url) override
    {
        opened << url;
        return works_;
    }
    QList<QUrl> opened;

private:
    bool works_;
};

class SaveTo : public FileDialogs {
public:
    explicit SaveTo(QString path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return path_;
    }

private:
    QString path_;
};

} // namespace

// The dialog that hands a finished document over keeps what the document left
// out in view, and says what its choices did.
class DocumentReadyDialogTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString document_;

private Q_SLOTS:
    void init()
    {
        document_ = dir_.filePath(QStringLiteral("rapport_1_1.pdf"));
        QFile f(document_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    void cleanup()
    {
        UrlLauncher::uninstall();
        FileDialogs::uninstall();
    }

    void leftOutStaysListedInTheDialog()
    {
        DocumentReadyDialog dialog(nullptr, document_,
                                   {QStringLiteral("Foto 2 van gebrek 3"), QStringLiteral("Tekening B")});
        QCOMPARE(dialog.leftOutText(),
                 QStringLiteral("Niet in het document opgenomen:\n• Foto 2 van gebrek 3\n• Tekening B"));
        DocumentReadyDialog complete(nullptr, document_, {});
        QVERIFY(complete.leftOutText().isEmpty());
        // The notices speak the document's language, Dutch, and so does their heading.
        LanguageScope::apply(QStringLiteral("en"));
        DocumentReadyDialog english(nullptr, document_, {QStringLiteral("Tekening B")});
        LanguageScope::apply(QStringLiteral("nl"));
        QCOMPARE(english.leftOutText(), QStringLiteral("Niet in het document opgenomen:\n• Tekening B"));
    }

    void aFailedOpenKeepsTheDialogAndSaysWhy()
    {
        auto launcher = std::make_unique<ScriptedLauncher>(false);
        ScriptedLauncher* used = launcher.get();
        UrlLauncher::install(std::move(launcher));
        DocumentReadyDialog dialog(nullptr, document_, {});
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.openButton()->click();
        QCOMPARE(used->opened.size(), 1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.statusText(), QStringLiteral("Er is geen programma gevonden om dit bestand te openen."));
        QVERIFY(dialog.copyButton()->isEnabled());
    }

    void anOpenedDocumentEndsTheDialog()
    {
        UrlLauncher::install(std::make_unique<ScriptedLauncher>(true));
        DocumentReadyDialog dialog(nullptr, document_, {});
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.openButton()->click();
        QCOMPARE(finished.count(), 1);
    }

    void aSavedCopySaysWhereItWent()
    {
        const QString target = dir_.filePath(QStringLiteral("kopie.pdf"));
        FileDialogs::install(std::make_unique<SaveTo>(target));
        DocumentReadyDialog dialog(nullptr, document_, {});
        dialog.copyButton()->click();
        QVERIFY(QFile::exists(target));
        QCOMPARE(dialog.statusText(), QStringLiteral("Kopie opgeslagen: ") + target);
    }
};

DOVALEK_TEST_MAIN(DocumentReadyDialogTest)

} // namespace document_ready_dialog_test_unit
#include "document_ready_dialog_test.moc"
