#pragma once

#include "app/models/inspection.h"

#include <QFrame>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;
class QMenu;

namespace dovalek {

class StatusChip;

// What one tile of the home screen shows of an inspection.
struct InspectionTileInfo {
    Inspection inspection;
    QString projectNumber; // from the title page
    QString addressName; // the general data's inspection address name
    QString title; // the title page's title, empty when none
    QString inspectionDate; // as stored
};

// The actions of a tile's menu, in menu order.
enum class TileAction {
    Zip,
    Xml,
    Pdf,
    PdfConstatering,
    PdfSchakelv,
    PdfHerstel,
    PdfNoodverlichting,
    PdfNoodverlichtingIntern,
    SamplePdf,
    CopySections,
    Duplicate,
    Delete,
};

// One inspection in the home screen's list, as a card: project number and
// address above the title, the date and a status chip below, and a menu of
// document and record actions. Every action carries the inspection's id, never
// a position in a list that may have been reloaded since.
class InspectionTile : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void(TileAction action, std::int64_t inspectionId)>;

    InspectionTile(InspectionTileInfo info, Action onAction, QWidget* parent = nullptr);

    const InspectionTileInfo& info() const { return info_; }
    std::int64_t inspectionId() const { return info_.inspection.id.value_or(0); }
    QString shownTitle() const;
    // The action menu, made on first use.
    QMenu* menu();
    StatusChip* statusChip() const { return chip_; }
    // The menu's entry of an action (for tests and keyboard users).
    QAction* menuAction(TileAction action);
    // The look of the tiles, set once on the list that holds them.
    static QString tileStyleSheet();

    void retranslate();

Q_SIGNALS:
    void opened(std::int64_t inspectionId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ensureMenu();
    void retranslateMenu();

    InspectionTileInfo info_;
    Action onAction_;
    QLabel* project_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* date_ = nullptr;
    StatusChip* chip_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> actions_;
};

} // namespace dovalek
