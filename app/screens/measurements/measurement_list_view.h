#pragma once

#include "app/screens/measurements/measurement_list_data.h"
#include "app/screens/measurements/measurement_list_delegate.h"
#include "app/screens/measurements/measurement_list_model.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class QPropertyAnimation;
class QTreeView;

namespace dovalek {

// The groups and readings of one measurement list, shared by the inspection's
// measurement page and a switchboard's section: a tree over the groups with
// their readings, and every change to them (through the group and reading
// dialogs). Changes run on the page queue; each ends in `changed`, after which
// the owner reloads. Open groups are kept by id across reloads.
class MeasurementListView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeasurementListView)
public:
    enum class Mode {
        Page, // scrolls itself and brings a new reading into view
        Section, // as tall as its rows; the enclosing editor scrolls it
    };

    MeasurementListView(MeasurementListScope scope, Mode mode, QWidget* parent = nullptr);

    void setListData(MeasurementListData data);
    const MeasurementListData& listData() const;
    QTreeView* tree() const { return tree_; }
    MeasurementListModel* model() const { return model_; }
    MeasurementListDelegate* delegate() const { return delegate_; }
    QPropertyAnimation* scrollAnimation() const { return scrollAnimation_; }

    bool isGroupOpen(std::int64_t groupId) const { return open_.contains(groupId); }
    void setGroupOpen(std::int64_t groupId, bool open);

    // Where the keyboard stands in the tree: a row and the part of it that
    // Space or Return presses (a group's head or its menu, a reading or its
    // copy or delete button, a group's "add" row). Tab and Backtab go part by
    // part and leave the tree after its last.
    MeasurementListDelegate::Hit keyPart() const { return keyPart_; }

    // The actions, each for the record with that id.
    void addGroup();
    void editGroup(std::int64_t groupId);
    void deleteGroup(std::int64_t groupId);
    void addReading(std::int64_t groupId);
    void editReading(std::int64_t readingId);
    void duplicateReading(std::int64_t readingId);
    void deleteReading(std::int64_t readingId);

Q_SIGNALS:
    // A change has been stored, or failed: the list must be read again.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyStop {
        QModelIndex index;
        MeasurementListDelegate::Hit part;
    };
    std::vector<KeyStop> keyStops() const;
    MeasurementListDelegate::Hit partAt(const QModelIndex& index) const;
    void setKeyStop(const QModelIndex& index, MeasurementListDelegate::Hit part);
    bool moveKeyStop(int step);
    void pressKeyStop(bool menu);
    // The key stop by what it stands on, kept across a reload.
    struct KeptStop {
        MeasurementListModel::RowKind kind;
        std::int64_t id = 0; // the group's, or the reading's
        std::int64_t groupId = 0;
        int row = 0;
        MeasurementListDelegate::Hit part;
    };
    std::optional<KeptStop> keepKeyStop() const;
    void restoreKeyStop(const KeptStop& kept);
    void onClicked(const QModelIndex& index, MeasurementListDelegate::Hit hit, const QPoint& globalPos);
    void showGroupMenu(std::int64_t groupId, const QPoint& globalPos);
    const MeasurementGroup* findGroup(std::int64_t groupId) const;
    const MeasurementReading* findReading(std::int64_t readingId) const;
    // Runs `job` on the queue; success and failure both end in `changed`, a failure shown first.
    template <typename Job>
    void change(Job job);
    void restoreOpenGroups();
    void fitHeight();
    void scrollToReading(std::int64_t readingId);

    MeasurementListScope scope_;
    Mode mode_;
    MeasurementListModel* model_ = nullptr;
    MeasurementListDelegate* delegate_ = nullptr;
    QTreeView* tree_ = nullptr;
    QPropertyAnimation* scrollAnimation_ = nullptr;
    std::set<std::int64_t> open_;
    std::optional<std::int64_t> scrollTarget_;
    bool restoring_ = false;
    MeasurementListDelegate::Hit keyPart_ = MeasurementListDelegate::Hit::None;
};

} // namespace dovalek
