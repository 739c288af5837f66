#pragma once

#include "app/screens/measurements/measurement_list_data.h"
#include "app/screens/measurements/measurement_list_delegate.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <set>

class QPropertyAnimation;
class QTreeView;

namespace dovalek {

class MeasurementListModel;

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

private:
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
};

} // namespace dovalek
