/*
 * Switches one area between four pages: loading, error, empty and content. Each show method sets
 * its page's text where it has one and then goes through show(), which selects the page, lets only
 * that state page count for the size and enables the content only while it is the current state.
 * The owner supplies the content with setContent() and reacts to retryRequested; nothing is loaded
 * here.
 */
#include "app/ui/load_state_view.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/utils/log.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

LoadStateView::LoadStateView(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("LoadStateView"));

    // The pages must be added in the order of the State values, because show() uses the state's
    // number as the page index.
    auto* loading = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loading);
    spinner_ = new Spinner(36, loading);
    loadingLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    addWidget(loading);

    auto* error = new QWidget(this);
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->setContentsMargins(24, 24, 24, 24);
    errorLayout->addStretch(1);
    auto* icon = new QLabel(error);
    icon->setPixmap(Icons::pixmap(IconKind::Warning, Theme::colors().error, 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(icon);
    errorText_ = new QLabel(error);
    errorText_->setObjectName(QStringLiteral("LoadErrorText"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorLayout->addWidget(errorText_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    retry_ = new QPushButton(Icons::icon(IconKind::Refresh), QString(), error);
    retry_->setObjectName(QStringLiteral("RetryButton"));
    connect(retry_, &QPushButton::clicked, this, &LoadStateView::retryRequested);
    copy_ = new QPushButton(Icons::icon(IconKind::Copy), QString(), error);
    copy_->setObjectName(QStringLiteral("CopyErrorButton"));
    // Copies the label's current text, so the clipboard gets what the last showError() displayed.
    // dutchOnly_ is read at the click, so a later change of the flag counts here too.
    connect(copy_, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(errorText_->text());
        const AppLocalizations t = AppLocalizations::of(this);
        SnackMessenger::post(this, SnackMessage(dutchOnly_ ? t.errorTextCopied() : t.loadErrorCopied()));
    });
    buttons->addWidget(retry_);
    buttons->addSpacing(12);
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    errorLayout->addSpacing(16);
    errorLayout->addLayout(buttons);
    errorLayout->addStretch(1);
    addWidget(error);

    emptyText_ = new QLabel(this);
    emptyText_->setObjectName(QStringLiteral("EmptyText"));
    emptyText_->setProperty("emptyText", true);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    addWidget(emptyText_);

    // Holds the content's index until setContent() is called, so that show(State::Content) has a
    // page to select before then.
    placeholder_ = new QWidget(this);
    addWidget(placeholder_);
    retranslate();
}

// Replaces the placeholder or the earlier content. `content` must not be null, and pointers to the
// earlier content must not be kept, as it is deleted once control is back in the event loop.
void LoadStateView::setContent(QWidget* content)
{
    QWidget* old = content_ ? content_ : placeholder_;
    // Noted before the swap, because removing the page on show makes the stack turn to another
    // one.
    const bool shown = currentWidget() == old;
    // The new page takes the content's index and pushes the old one up by one; removing the old
    // page then leaves the indices of all four states as they were.
    insertWidget(int(State::Content), content);
    removeWidget(old);
    old->deleteLater();
    placeholder_ = nullptr;
    content_ = content;
    // Content that arrives during loading or after an error starts disabled, as show() would have
    // left it.
    content_->setEnabled(state_ == State::Content);
    if (shown)
        setCurrentWidget(content_);
}

void LoadStateView::show(State state)
{
    state_ = state;
    // The state pages count for the view's size only while shown: a section
    // on a longer form is as tall as its content, not as its error page, and
    // an editor beside a list is as wide as its form needs, not as the error
    // page's two buttons side by side.
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (page == content_)
            continue;
        // The stacked layout counts an Ignored page as zero in its size hint. The content is
        // skipped above and keeps its own policy, so it counts in every state.
        const QSizePolicy::Policy policy = i == int(state) ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    setCurrentIndex(int(state));
    // What has not been read takes no input: a key typed into it would edit
    // a record that is not there, and no retry could store it.
    if (content_)
        content_->setEnabled(state == State::Content);
}

void LoadStateView::showLoading()
{
    show(State::Loading);
}

void LoadStateView::showError(const QString& text)
{
    logShownFailure(lcUi(), text);
    errorText_->setText(text);
    show(State::Error);
}

void LoadStateView::showEmpty(const QString& text)
{
    emptyText_->setText(text);
    show(State::Empty);
}

void LoadStateView::showContent()
{
    show(State::Content);
}

QString LoadStateView::errorText() const
{
    return errorText_->text();
}

QString LoadStateView::emptyText() const
{
    return emptyText_->text();
}

// Only the two buttons are relabelled. The error and empty texts came from the caller, who has to
// pass them again to have them in the new language.
void LoadStateView::retranslate()
{
    const auto t = AppLocalizations::of(this);
    retry_->setText(dutchOnly_ ? t.retry() : t.loadRetry());
    copy_->setText(dutchOnly_ ? t.copyErrorText() : t.loadCopyError());
}

void LoadStateView::setDutchInBothLanguages(bool on)
{
    dutchOnly_ = on;
    // The buttons already carry labels from the constructor, so the flag shows only once they are
    // set again.
    retranslate();
}

void LoadStateView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QStackedWidget::changeEvent(event);
}

} // namespace dovalek
