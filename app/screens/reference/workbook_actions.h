#pragma once

#include "app/l10n/app_localizations.h"
#include "app/ui/async_job.h"
#include "app/ui/db_queue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QToolButton;

namespace dovalek {

class Page;

// The workbook import and export of a settings page. Each runs off the UI
// thread with only its own app-bar action disabled and spinning; an import
// takes only a name ending in ".xlsx" (any case) and refuses a second file
// while one runs; an export's file goes to the share sheet.
class WorkbookActions : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkbookActions)
public:
    using Text = QString (AppLocalizations::*)() const;
    struct Texts {
        Text pickXlsx;
        Text importFailed;
        Text exportFailed;
    };

    WorkbookActions(Page* page, QToolButton* importAction, QToolButton* exportAction, const Texts& texts);

    bool isImporting() const { return importing_; }
    bool isExporting() const { return exporting_; }

    // The open-file dialog for one workbook; nothing when cancelled or refused.
    std::optional<QString> pick();
    // False (with the page's snack) for a name without ".xlsx" or while an import runs.
    bool mayImport(const QString& path);

    // `job` returns the written file's path.
    template <typename Job>
    void runExport(Job job)
    {
        if (exporting_)
            return;
        setExporting(true);
        runAsync(
            this, std::move(job), [this](const QString& path) { exported(path); },
            [this](const QString& error) { exportFailed(error); });
    }

    // `done` gets the job's result on the UI thread; the import counts as
    // running until it has returned.
    template <typename Job, typename Done>
    void runImport(const QString& path, Job job, Done done)
    {
        runImportUntil(path, std::move(job), [done = std::move(done)](const auto& result, auto finish) {
            done(result);
            finish();
        });
    }

    // The same, for an import whose work goes on after the job (the page's
    // reload, the result dialog): `done` gets the result and a call that ends
    // the import; the action spins until that call. The job starts once the
    // window's database queue has run what was queued before it (a page's
    // pending save), so an edit typed just before the import never lands after it.
    template <typename Job, typename Done>
    void runImportUntil(const QString& path, Job job, Done done)
    {
        if (!mayImport(path))
            return;
        setImporting(true);
        auto start = [this, job = std::move(job), done = std::move(done), path]() mutable {
            runAsync(
                this, [job = std::move(job), path] { return job(path); },
                [this, done = std::move(done)](const auto& result) {
                    done(result, [self = QPointer<WorkbookActions>(this)] {
                        if (self && self->importing_) {
                            self->setImporting(false);
                            Q_EMIT self->importFinished();
                        }
                    });
                },
                [this](const QString& error) { importFailed(error); });
        };
        DbQueue::of(page()).run(
            this, [] {}, std::move(start), [this](const QString& error) { importFailed(error); });
    }

Q_SIGNALS:
    void importFinished();
    void exportFinished();

private:
    QWidget* page() const;
    void setImporting(bool on);
    void setExporting(bool on);
    void exported(const QString& path);
    void exportFailed(const QString& error);
    void importFailed(const QString& error);

    Page* page_;
    QToolButton* import_;
    QToolButton* export_;
    Texts texts_;
    bool importing_ = false;
    bool exporting_ = false;
};

} // namespace dovalek
