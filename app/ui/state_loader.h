#pragma once

#include "app/ui/db_queue.h"
#include "app/ui/load_state_view.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

namespace dovalek {

// Loads what a page or dialog shows: `read` runs on the window's database
// queue and returns a value (everything shown, read in one go), `apply` puts it
// on the screen on the UI thread. Only the newest load counts: a result that a
// later load has overtaken is dropped. The first failure shows the error face
// of the view; once content has been shown, a failure keeps it and shows a
// snack bar, so what is on screen stays usable.
class StateLoader : public QObject {
    Q_OBJECT
public:
    // Turns a failure's text into what the user reads ("Laden mislukt: " + text).
    using ErrorText = std::function<QString(const QString& error)>;

    StateLoader(QWidget* owner, LoadStateView* view);

    void setErrorText(ErrorText errorText) { errorText_ = std::move(errorText); }

    template <typename Read, typename Apply>
    void load(Read read, Apply apply)
    {
        const int generation = ++generation_;
        if (!shownContent_)
            view_->showLoading();
        QPointer<StateLoader> self(this);
        // A page usually loads from its constructor, before it is pushed: the
        // read then waits until the page is in its window, so that it queues
        // behind that window's saves instead of overtaking them elsewhere.
        pending_ = [self, generation, read = std::move(read), apply = std::move(apply)]() mutable {
            DbQueue::of(self->owner_)
                .run(
                    self->owner_, std::move(read),
                    [self, generation, apply = std::move(apply)](auto&& value) mutable {
                        if (!self || generation != self->generation_)
                            return;
                        apply(std::forward<decltype(value)>(value));
                        self->applied();
                    },
                    [self, generation](const QString& error) {
                        if (self && generation == self->generation_)
                            self->failed(error);
                    });
        };
        startWhenPlaced();
    }

    bool hasShownContent() const { return shownContent_; }
    LoadStateView* view() const { return view_; }

Q_SIGNALS:
    // A load has ended, with content or with a failure (tests wait for it).
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWhenPlaced();
    void applied();
    void failed(const QString& error);

    std::function<void()> pending_;

    QWidget* owner_;
    LoadStateView* view_;
    ErrorText errorText_;
    int generation_ = 0;
    bool shownContent_ = false;
};

} // namespace dovalek
