#pragma once

#include "app/ui/error_text.h"
#include "app/ui/page.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <optional>
#include <type_traits>

namespace dovalek {

// Runs `job` off the UI thread and hands its result, or the text of its failure,
// to the callbacks on the UI thread. The watcher belongs to `context` (usually
// the page): when the context is gone, or is a page already taken off its
// navigator, the result is dropped and no callback runs. The job itself must
// not touch the context or any widget. There is no nested event loop.
//
//   auto busy = std::make_shared<BusyOverlay::Handle>(BusyOverlay::show(this));
//   runAsync<QString>(this, std::function<QString()>([id] { return PdfExportService(db).generatePdf(id); }),
//       [this, busy](const QString& path) { busy->close(); ShareSheet::instance().share(this, path); },
//       [this, busy](const QString& error) { busy->close(); showError(l10n.pdfFailed(error)); });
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

namespace detail {
inline bool contextStillWants(const QPointer<QObject>& context)
{
    if (!context)
        return false;
    const auto* page = qobject_cast<const Page*>(context.data());
    return !page || !page->isRemoved();
}
} // namespace detail

template <typename T, typename OnDone>
void runAsync(QObject* context, std::function<T()> job, OnDone onDone,
              std::function<void(const QString& error)> onError = {})
{
    auto* watcher = new QFutureWatcher<AsyncOutcome<T>>(context);
    QPointer<QObject> guard(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, guard, onDone = std::move(onDone), onError = std::move(onError)]() mutable {
                         const AsyncOutcome<T> outcome = watcher->result();
                         watcher->deleteLater();
                         if (!detail::contextStillWants(guard))
                             return;
                         if (outcome.failure) {
                             if (onError)
                                 onError(errorText(outcome.failure));
                             return;
                         }
                         if constexpr (std::is_void_v<T>)
                             onDone();
                         else
                             onDone(*outcome.value);
                     });
    watcher->setFuture(QtConcurrent::run([job = std::move(job)]() {
        AsyncOutcome<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                job();
                outcome.done = true;
            } else {
                outcome.value = job();
            }
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    }));
}

} // namespace dovalek
