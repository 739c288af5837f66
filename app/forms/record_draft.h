#pragma once

namespace dovalek {

// One record as an editor holds it: `before` as it was read (or last saved)
// and `draft`, the copy the user edits. Saving writes only what differs
// between the two, so a column the editor never changed is never written.
template <typename R>
class RecordDraft {
public:
    RecordDraft() = default;
    explicit RecordDraft(const R& read)
        : before_(read)
        , draft_(read)
    {
    }

    // After a load: both become the record as read.
    void reset(const R& read)
    {
        before_ = read;
        draft_ = read;
    }
    bool isDirty() const { return !(before_ == draft_); }
    // After a save: `saved` is what the database now holds; edits made since
    // it was taken stay dirty.
    void markSaved(const R& saved) { before_ = saved; }

    const R& before() const { return before_; }
    const R& draft() const { return draft_; }
    R& draft() { return draft_; }

private:
    R before_{};
    R draft_{};
};

} // namespace dovalek
