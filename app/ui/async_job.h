#pragma once

#include "app/utils/error_text.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace dovalek {

// Runs `job` off the UI thread and hands its result, or the text of its failure,
// to the callbacks on the UI thread. The watcher belongs to `context`: when the
// context is gone, or lies inside a page already taken off its navigator, the
// result is dropped and no callback runs (the job itself still runs to its end,
// so a save is never cut off). The job must not touch the context or any widget.
// There is no nested event loop.
//
//   runAsync(this, [id] { return PdfExportService().generatePdf(id); },
//       [this](const GeneratedReport& report) { ... },
//       [this](const QString& error) { showError(l10n.pdfFailed(error)); });
//
// Page database work goes through DbQueue instead (one thread, first in, first
// out); runAsync is for long documents and imports on the global pool.
template <typename T>
struct AsyncOutcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <>
struct AsyncOutcome<void> {
    bool done = false;
    std::exception_ptr failure;
};

using AsyncError = std::function<void(const QString& error)>;

// The failure handler of a job whose failure nobody is to hear of (a read
// that only refreshes what another message already explains). Every call
// passes its handler, so a silent failure is always a choice made in view.
inline AsyncError ignoreFailure()
{
    return {};
}

namespace detail {
// False once the context is gone or any page above it has been removed.
bool contextStillWants(const QPointer<QObject>& context);

template <typename Job, typename OnDone>
void runOn(QThreadPool* pool, QObject* context, Job job, OnDone onDone, AsyncError onError)
{
    using T = std::remove_cvref_t<std::invoke_result_t<Job&>>;
    auto* watcher = new QFutureWatcher<AsyncOutcome<T>>(context);
    QPointer<QObject> guard(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, guard, onDone = std::move(onDone), onError = std::move(onError)]() mutable {
                         // Taken, not copied: a long list of records is moved to the window's thread whole.
                         AsyncOutcome<T> outcome = watcher->future().takeResult();
                         watcher->deleteLater();
                         if (!contextStillWants(guard))
                             return;
                         if (outcome.failure) {
                             if (onError)
                                 onError(errorText(outcome.failure));
                             return;
                         }
                         if constexpr (std::is_void_v<T>)
                             onDone();
                         else
                             onDone(std::move(*outcome.value));
                     });
    watcher->setFuture(QtConcurrent::run(pool, [job = std::move(job)]() mutable {
        AsyncOutcome<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                job();
                outcome.done = true;
            } else {
                outcome.value.emplace(job());
            }
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    }));
}
} // namespace detail

template <typename Job, typename OnDone>
void runAsync(QObject* context, Job job, OnDone onDone, AsyncError onError)
{
    detail::runOn(QThreadPool::globalInstance(), context, std::move(job), std::move(onDone), std::move(onError));
}

} // namespace dovalek
