#pragma once

#include "app/models/classification.h"
#include "app/models/tekening.h"
#include "app/models/tekening_pin.h"
#include "app/ui/data_page.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <optional>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QListView;
class QToolButton;

namespace dovalek {

class ColorCirclePicker;
class PinConfigDialog;
class PinListModel;
class PinMarkerItem;
class TekeningDocument;
class ZoomPanView;

// One drawing, zoomable and movable, with its numbered pins and their list.
// In navigation mode a tap selects a pin; in placing mode a tap on an empty
// spot places a new pin and a tap on a pin edits it, both through the pin
// dialog. The image decodes off the UI thread; the pins load on the queue.
class TekeningDetailPage : public DataPage {
    Q_OBJECT
public:
    static constexpr int kPanMargin = 80;
    static constexpr int kPinListMaxHeight = 220;

    explicit TekeningDetailPage(const Tekening& tekening, QWidget* parent = nullptr);
    ~TekeningDetailPage() override;

    // The drawing upright, at most 8192 px on its long side; a PDF's first
    // page at twice its size on white. Throws when it cannot be read.
    static QImage decodeDrawing(const Tekening& tekening, const QString& pdfFailedText);

    TekeningDocument* document() const { return document_; }
    ZoomPanView* view() const { return view_; }
    QListView* pinList() const { return pinList_; }
    QWidget* pinPanel() const { return pinPanel_; }
    QToolButton* modeAction() const { return modeAction_; }
    QToolButton* deleteAction() const { return deleteAction_; }
    ColorCirclePicker* newPinColours() const { return newColours_; }
    PinConfigDialog* openDialog() const;
    PinMarkerItem* marker(std::int64_t id) const { return markers_.value(id); }
    bool isImageReady() const { return imageReady_; }
    QSizeF displaySize() const { return displaySize_; }
    bool isPlacing() const { return placing_; }
    QString newPinKleur() const { return newKleur_; }

    void setPlacing(bool placing);
    // A tap on the drawing at `point` in display units (unzoomed).
    void handleTap(QPointF point);
    // Opens the pin dialog for a stored pin, or for a new pin at fractions `at`.
    void showPinDialog(std::optional<std::int64_t> pinId, QPointF at = {0.5, 0.5});
    void deletePin(std::int64_t pinId);

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // The image is on screen, or its failure is.
    void imageFinished();
    // A pin from the dialog was stored (the reload follows).
    void pinSaved(std::int64_t id);
    void pinDeleted(std::int64_t id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startImage();
    void showImage(const QImage& image);
    void layoutDrawing();
    void rebuildMarkers();
    void updateSelection();
    void updateModeBar();
    // After the pin dialog stored `pin`: its colour is the next pin's, and the pins are read again.
    void pinStoredBy(const TekeningPin& pin, std::int64_t id);

    TekeningDocument* document_ = nullptr;
    ZoomPanView* view_ = nullptr;
    // Kept from the constructor: the filter may see events while the view goes.
    QWidget* viewport_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsPixmapItem* drawing_ = nullptr;
    QHash<std::int64_t, PinMarkerItem*> markers_;
    QWidget* modeBar_ = nullptr;
    QLabel* modeIcon_ = nullptr;
    QLabel* modeText_ = nullptr;
    ColorCirclePicker* newColours_ = nullptr;
    QWidget* pinPanel_ = nullptr;
    QLabel* pinHeading_ = nullptr;
    QListView* pinList_ = nullptr;
    PinListModel* pinModel_ = nullptr;
    QToolButton* deleteAction_ = nullptr;
    QToolButton* modeAction_ = nullptr;
    QPointer<PinConfigDialog> dialog_;

    QSizeF imageSize_;
    QSizeF displaySize_;
    bool imageReady_ = false;
    bool imageFailed_ = false;
    bool placing_ = false;
    QString newKleur_ = Classification::other();
    QString errorTextShown_;
};

} // namespace dovalek
