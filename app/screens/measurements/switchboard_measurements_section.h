#pragma once

#include "app/screens/measurements/measurement_list_data.h"

#include <QWidget>

#include <cstdint>

class QPushButton;

namespace dovalek {

class LoadStateView;
class MeasurementListView;
class StateLoader;

// The measurement groups of one saved switchboard inside its editor: the
// groups with their readings, as tall as they are (the editor scrolls), and a
// button that adds a group. It loads when made and after each change.
class SwitchboardMeasurementsSection : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwitchboardMeasurementsSection)
public:
    SwitchboardMeasurementsSection(std::int64_t inspectionId, std::int64_t switchboardId, QWidget* parent = nullptr);

    void reload();

    MeasurementListView* listView() const { return list_; }
    LoadStateView* states() const { return states_; }
    QPushButton* addGroupButton() const { return add_; }

Q_SIGNALS:
    // A load has ended, with content or with a failure.
    void loaded();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    MeasurementListScope scope_;
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    MeasurementListView* list_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace dovalek
