#pragma once

#include "app/ui/register_view.h"

namespace dovalek {

class CardRowDelegate;

// The register view of the registers with marks and row buttons (defects,
// switchboards, solar installations, emergency lighting): RegisterView with a
// CardRowDelegate, long press on, and the row buttons reported by key.
class RecordListView : public RegisterView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordListView)
public:
    explicit RecordListView(QWidget* parent = nullptr);

    CardRowDelegate* rowDelegate() const { return rowDelegate_; }
    // The chevron at the row ends while a pane beside the list opens records.
    void setChevron(bool on);

    // The expandable tiles that are open. The state is kept by id, so it
    // survives reloads; a tile starts closed.
    bool isExpanded(std::int64_t id) const;
    void setExpanded(std::int64_t id, bool expanded);

Q_SIGNALS:
    void buttonClicked(std::int64_t id, const QString& key);
    void expandedChanged(std::int64_t id, bool expanded);

protected:
    // A tile opens or closes; a note or an actions row never opens.
    bool handleActivation(std::int64_t id) override;

private:
    CardRowDelegate* rowDelegate_ = nullptr;
};

} // namespace dovalek
