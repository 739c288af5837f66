/*
 * Shows one PDF with its pages in a scrolling view, or a text saying why it would not open. The
 * constructor builds both faces, loads the file once and keeps the outcome in status_; that value
 * picks the visible face and decides whether retranslate() writes an error text and errorText()
 * returns one. Shortcuts and Ctrl+wheel all end in zoomBy().
 */
#include "app/screens/drawings/bijlage_preview_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/utils/log.h"

#include <QLabel>
#include <QPdfView>
#include <QShortcut>
#include <QStackedWidget>
#include <QWheelEvent>

#include <algorithm>

namespace dovalek {

namespace {
// Limits and step for zoomBy(). Starting at 1.0, nine steps in reach about 7.45 and the tenth,
// about 9.31, is cut to 8.0; one step out from there gives 6.4.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;
} // namespace

BijlagePreviewPage::BijlagePreviewPage(const Bijlage& bijlage, QWidget* parent)
    : Page(parent)
    , bijlage_(bijlage)
{
    setObjectName(QStringLiteral("BijlagePreviewPage"));
    document_ = new QPdfDocument(this);
    view_ = new QPdfView;
    view_->setObjectName(QStringLiteral("BijlagePdfView"));
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setDocument(document_);
    // In a scroll area the wheel events arrive at the viewport, so a filter on view_ itself would
    // miss them.
    view_->viewport()->installEventFilter(this);

    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("BijlagePreviewError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    faces_ = new QStackedWidget;
    faces_->addWidget(view_);
    faces_->addWidget(error_);
    setBody(faces_);

    // Equal is listed too, so that a keyboard with plus on Shift+= zooms in without Shift.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(QKeySequence::ZoomIn)}) {
        auto* in = new QShortcut(key, this);
        connect(in, &QShortcut::activated, this, [this] { zoomBy(kZoomStep); });
    }
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)}) {
        auto* out = new QShortcut(key, this);
        connect(out, &QShortcut::activated, this, [this] { zoomBy(1.0 / kZoomStep); });
    }

    status_ = document_->load(bijlage_.bestandPad);
    faces_->setCurrentWidget(status_ == QPdfDocument::Error::None ? static_cast<QWidget*>(view_) : error_);
    // Runs after status_ is set, which it reads, and before the log line, which takes its text
    // from error_.
    retranslate();
    if (status_ != QPdfDocument::Error::None)
        logShownFailure(lcScreens(), error_->text() + QStringLiteral(" (") + bijlage_.bestandPad + QLatin1Char(')'));
}

QString BijlagePreviewPage::reasonText(QPdfDocument::Error error, const AppLocalizations& t)
{
    switch (error) {
    case QPdfDocument::Error::None: return {};
    case QPdfDocument::Error::DataNotYetAvailable: return t.bijlagePdfErrorDataNotLoaded();
    case QPdfDocument::Error::FileNotFound: return t.bijlagePdfErrorFileNotFound();
    case QPdfDocument::Error::InvalidFileFormat: return t.bijlagePdfErrorInvalidFile();
    case QPdfDocument::Error::IncorrectPassword: return t.bijlagePdfErrorIncorrectPassword();
    case QPdfDocument::Error::UnsupportedSecurityScheme: return t.bijlagePdfErrorUnsupportedSecurity();
    case QPdfDocument::Error::Unknown: break;
    }
    return t.bijlagePdfErrorUnknown();
}

QString BijlagePreviewPage::errorText() const
{
    return status_ == QPdfDocument::Error::None ? QString() : error_->text();
}

void BijlagePreviewPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(bijlage_.naam);
    if (status_ != QPdfDocument::Error::None)
        error_->setText(t.bijlagePdfOpenFailed() + reasonText(status_, t));
}

void BijlagePreviewPage::zoomBy(double factor)
{
    const double zoom = std::clamp(view_->zoomFactor() * factor, kMinZoom, kMaxZoom);
    // Fit-to-width works out its own scale, so the factor counts only in Custom mode.
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(zoom);
}

bool BijlagePreviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            // Only the sign counts: a delta of 120 and one of 240 each zoom by a single step.
            if (steps != 0)
                zoomBy(steps > 0 ? kZoomStep : 1.0 / kZoomStep);
            // Swallowed even when the vertical delta is 0, so that Ctrl+wheel does not also scroll
            // the view.
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

} // namespace dovalek
