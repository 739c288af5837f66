#include "app/forms/save_wait_notice.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/snack_messenger.h"

#include <QWidget>

namespace dovalek {

SaveWaitNotice::SaveWaitNotice(QWidget* owner)
    : owner_(owner)
{
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (count_ == 0 || !owner_)
            return;
        // Only on a free bar: queued behind another message, the notice would
        // show after the wait it reports had ended.
        if (SnackMessenger* messenger = SnackMessenger::of(owner_); messenger && !messenger->isShowing())
            messenger->show(SnackMessage(AppLocalizations::of(owner_).saveWaiting()));
    });
}

void SaveWaitNotice::started()
{
    if (count_++ == 0)
        timer_.start();
}

void SaveWaitNotice::settled()
{
    if (count_ == 0 || --count_ > 0)
        return;
    timer_.stop();
    if (!owner_)
        return;
    if (SnackMessenger* messenger = SnackMessenger::of(owner_);
        messenger && messenger->currentText() == AppLocalizations::of(owner_).saveWaiting())
        messenger->dismiss();
}

} // namespace dovalek
