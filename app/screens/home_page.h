#pragma once

#include "app/screens/inspection_tile.h"
#include "app/screens/entry_points.h"
#include "app/ui/page.h"

#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;

namespace dovalek {

class Spinner;

// The first screen: every inspection, newest first, as a tile with its document
// and record actions; a new inspection; the ZIP import, the user guide, the
// privacy statement, the language switch and the settings.
class HomePage : public Page {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, List };

    explicit HomePage(QWidget* parent = nullptr);

    // "v" + version + "+" + build number from a version text such as "1.0.5+1";
    // empty for an empty version.
    static QString versionLabel(const QString& programVersion);

    State state() const { return state_; }
    QString errorMessage() const { return error_; }
    const std::vector<InspectionTile*>& tiles() const { return tiles_; }
    InspectionTile* tileOf(std::int64_t inspectionId) const;
    QString versionText() const { return version_; }

    void loadInspections();
    void runTileAction(TileAction action, std::int64_t inspectionId);
    void createInspection();
    void importZip();
    void toggleLanguage();

    void retranslate() override;

Q_SIGNALS:
    // A (re)load has finished, successfully or not.
    void loaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showState(State state);
    void rebuildList(std::vector<InspectionTileInfo> infos);
    void openMenu(std::int64_t inspectionId);
    void deleteInspection(std::int64_t inspectionId);
    void duplicateInspection(std::int64_t inspectionId);
    void copySections(std::int64_t inspectionId);
    void exportDocument(DocumentEntry entry, std::int64_t inspectionId);
    void exportXml(std::int64_t inspectionId);
    void exportZip(std::int64_t inspectionId);
    void copyError();

    State state_ = State::Loading;
    QString error_;
    QString version_;
    int loadGeneration_ = 0;
    std::vector<InspectionTileInfo> infos_;
    std::vector<InspectionTile*> tiles_;

    QToolButton* importButton_ = nullptr;
    QToolButton* guideButton_ = nullptr;
    QToolButton* privacyButton_ = nullptr;
    QPushButton* languageButton_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    Spinner* spinner_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QPushButton* copyErrorButton_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* listBody_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
};

} // namespace dovalek
