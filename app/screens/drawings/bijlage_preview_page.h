#pragma once

#include "app/models/bijlage.h"
#include "app/ui/page.h"

#include <QPdfDocument>

class QLabel;
class QPdfView;
class QStackedWidget;

namespace dovalek {

class AppLocalizations;

// One attachment, every page below the other, zoomed with Ctrl+wheel or + and
// −. A file that cannot be opened shows "Kan PDF niet openen: " and why.
class BijlagePreviewPage : public Page {
    Q_OBJECT
public:
    explicit BijlagePreviewPage(const Bijlage& bijlage, QWidget* parent = nullptr);

    QPdfView* view() const { return view_; }
    QPdfDocument* document() const { return document_; }
    // The failure shown, empty when the document opened.
    QString errorText() const;
    void zoomBy(double factor);

    // The Dutch words for why a document would not open.
    static QString reasonText(QPdfDocument::Error error, const AppLocalizations& texts);

    void retranslate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Bijlage bijlage_;
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* error_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    QPdfDocument::Error status_ = QPdfDocument::Error::None;
};

} // namespace dovalek
