#pragma once

#include "app/db/database_service.h"
#include "app/forms/edit_core.h"
#include "app/forms/editable_table.h"
#include "app/forms/save_wait_notice.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/db_queue.h"
#include "app/ui/save_state.h"
#include "app/ui/snack_messenger.h"
#include "app/utils/record_gone.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QWidget;

namespace dovalek {

// The part of every RecordTable that does not depend on the record: the
// debounce, the count of writes under way and the trip through the window's
// queue with the editor's failure policy.
class RecordTableBase : public SaveState {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordTableBase)
public:
    static constexpr int defaultDebounceMs = 1000;

    // `owner` is the widget that shows the table (its window's queue serves
    // the writes); `core` is the editor's, whose failure policy the writes use.
    RecordTableBase(EditableTableModel* model, EditCore* core, QWidget* owner);
    ~RecordTableBase() override;

    EditableTableModel* model() const { return model_; }
    // How long after the last keystroke the typed rows are written.
    void setDebounceMs(int ms);
    int debounceMs() const;

    // A typed cell waits for its pause, or a write of the table is queued or running.
    bool hasPendingSave() const override { return debounce_.isActive() || waitNotice_.busy(); }
    // Queues the write of every row that differs from what is stored; never waits.
    void saveNow() override { writeEdits(); }

Q_SIGNALS:
    // Rows came, went or moved, or were read again.
    void rowsChanged();
    // A row's write failed: its typed cells stay and go with the next write.
    void saveFailed(const QString& error);

protected:
    QWidget* owner() const { return owner_; }
    void noteEdited() { debounce_.start(); }
    void stopDebounce() { debounce_.stop(); }
    virtual void writeEdits() = 0;
    // A refused save of the rows, told as every editor tells one ("Opslaan
    // mislukt: " and the text) and counted as one of the editor's failed
    // writes; told also when the table has gone meanwhile.
    void tellFailure(const QString& error);

    // Runs `job` (which returns a value) on the window's queue. The callbacks
    // hang on the queue, so a failure reaches the user after the table went;
    // `done` and `failed` run only while the table exists.
    template <typename Job, typename Done, typename Failed>
    void run(Job job, Done done, Failed failed)
    {
        const QPointer<RecordTableBase> self(this);
        const QPointer<EditCore> core(core_);
        const QPointer<SnackMessenger> messenger(SnackMessenger::of(owner_));
        DbQueue& queue = DbQueue::of(owner_);
        waitNotice_.started();
        queue.run(
            &queue, std::move(job),
            [self, done = std::move(done)](auto result) {
                if (!self)
                    return;
                self->waitNotice_.settled();
                done(std::move(result));
            },
            [self, core, messenger, failed = std::move(failed)](const QString& error) {
                if (!self) {
                    tellAfterGone(core, messenger, error);
                    return;
                }
                self->waitNotice_.settled();
                self->tellFailure(error);
                failed(error);
            });
    }

private:
    static void tellAfterGone(const QPointer<EditCore>& core, const QPointer<SnackMessenger>& messenger,
                              const QString& error);

    EditableTableModel* model_;
    QPointer<EditCore> core_;
    QWidget* owner_;
    QTimer debounce_;
    SaveWaitNotice waitNotice_;
};

// The child rows of a record (the bonding rows of an installation, the
// strings of an inverter) in an EditableTableModel, bound one line per
// column as a FormBinder binds its fields:
//
//   table_ = new RecordTable<SolarStringMeasurement>(model, storage, core(), this);
//   table_->text(QStringLiteral("uoc"), &SolarStringMeasurement::uoc);
//   ...
//   load(read, [this](Data d) { table_->refresh(d.strings); });
//
// The table holds the records. What is typed is written once per pause (and
// on saveNow, as when the page is left), one write per row measured against
// what the writes before it left, so a failed write's cells go with the next
// one; a failure keeps the typed cells and a reload keeps them too. A
// choice is written at once. Only bound members are written.
//
// With an order column the rows are numbered 1..n: every add, delete and move
// reads the stored rows inside its queued write and numbers them there, never
// from what the screen showed when it was asked, so actions queued behind one
// another still store 1, 2, 3.
template <typename R>
class RecordTable : public RecordTableBase {
public:
    // How the rows are stored; each runs on the queue's thread.
    struct Storage {
        // The stored rows of the parent record, in their order.
        std::function<std::vector<R>()> read;
        std::function<std::int64_t(const R&)> insert;
        std::function<void(std::int64_t id)> remove;
    };

    RecordTable(EditableTableModel* model, Storage storage, EditCore* core, QWidget* owner)
        : RecordTableBase(model, core, owner)
        , storage_(std::make_shared<const Storage>(std::move(storage)))
        , chain_(std::make_shared<Chain>())
    {
        connect(model, &EditableTableModel::edited, this,
                [this](int row, int column, const QString& text) { userEdited(row, column, text); });
    }

    // The column `key` shows the member, and the user's edits change it.
    void text(const QString& key, QString R::*member)
    {
        const int column = model()->columnOf(key);
        Q_ASSERT(column >= 0);
        columns_.push_back({column, member});
        members_.push_back(member);
    }

    // The column `key` shows the row's number; a choice in it moves the row.
    // The number is the table's to keep: only its writes change it.
    void order(const QString& key, std::int64_t R::*member)
    {
        orderColumn_ = model()->columnOf(key);
        Q_ASSERT(orderColumn_ >= 0);
        order_ = member;
    }

    // The rows as read: they replace those shown, except that a row whose
    // typed cells are not stored yet (waiting, under way or refused) keeps them.
    void refresh(std::vector<R> read)
    {
        merge(std::move(read));
        Q_EMIT rowsChanged();
    }

    int rowCount() const { return int(entries_.size()); }
    int rowOf(std::int64_t id) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].draft.id == id)
                return int(i);
        }
        return -1;
    }
    // The row as shown, typed cells included.
    const R& record(int row) const { return entries_.at(std::size_t(row)).draft; }
    std::vector<R> records() const
    {
        std::vector<R> out;
        for (const Entry& e : entries_)
            out.push_back(e.draft);
        return out;
    }

    // Stores `fresh` as the last row (numbered in its write) and shows it.
    void append(R fresh)
    {
        fresh.id.reset();
        const auto storage = storage_;
        const auto order = order_;
        restructure([storage, order, fresh](std::vector<R>& rows) {
            R row = fresh;
            if (order)
                row.*order = std::int64_t(rows.size()) + 1;
            row.id = storage->insert(row);
            rows.push_back(row);
        });
    }
    // A copy of the row as shown, stored as the last row.
    void duplicate(std::int64_t id)
    {
        const int row = rowOf(id);
        if (row >= 0)
            append(record(row));
    }
    void remove(std::int64_t id)
    {
        if (rowOf(id) < 0)
            return;
        const auto storage = storage_;
        restructure([storage, id](std::vector<R>& rows) {
            storage->remove(id);
            std::erase_if(rows, [id](const R& r) { return r.id == id; });
        });
    }
    // Places the row at `position` (1..n) among the rows stored when the
    // write runs; its own position writes nothing.
    void move(std::int64_t id, int position)
    {
        const int from = rowOf(id);
        if (from < 0 || position < 1 || position > rowCount() || position == from + 1)
            return;
        restructure([id, position](std::vector<R>& rows) {
            const auto it = std::find_if(rows.begin(), rows.end(), [id](const R& r) { return r.id == id; });
            if (it == rows.end())
                return;
            const R moved = *it;
            rows.erase(it);
            const auto at = std::min<std::size_t>(std::size_t(position - 1), rows.size());
            rows.insert(rows.begin() + std::ptrdiff_t(at), moved);
        });
    }
    // A change from code (a picked phrase): shown, and written at once.
    void setText(std::int64_t id, QString R::*member, const QString& text)
    {
        const int row = rowOf(id);
        if (row < 0)
            return;
        entries_[std::size_t(row)].draft.*member = text;
        for (const Column& c : columns_) {
            if (c.member == member)
                model()->setCell(row, c.column, text);
        }
        writeEdits();
    }

    bool lastSaveFailed() const override
    {
        return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.failed; });
    }

    // The rows show what is stored again; a write still queued writes
    // nothing, and one that got through meanwhile is undone behind it.
    void discardUnsaved() override
    {
        stopDebounce();
        const std::shared_ptr<Chain> old = chain_;
        old->cancelled = true;
        auto next = std::make_shared<Chain>();
        for (Entry& e : entries_) {
            const std::int64_t id = e.draft.id.value_or(0);
            if (e.writes > 0) {
                const R target = e.stored;
                const auto members = members_;
                run(
                    [old, id, target, members] {
                        const std::lock_guard lock(old->mutex);
                        const auto it = old->stored.find(id);
                        if (it == old->stored.end() || !differs(it->second, target, members))
                            return true;
                        const R back = withEdits(it->second, target, members);
                        DatabaseService::instance().saveChanges(it->second, back);
                        it->second = back;
                        return true;
                    },
                    [](bool) {}, [](const QString&) {});
            }
            e.draft = withEdits(e.draft, e.stored, members_);
            e.queued.reset();
            e.writes = 0;
            markFailed(e, false);
            next->stored[id] = e.stored;
        }
        ++generation_;
        chain_ = std::move(next);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            showCells(int(i));
    }

protected:
    void writeEdits() override
    {
        stopDebounce();
        for (Entry& e : entries_) {
            const R& expected = e.queued ? *e.queued : e.stored;
            if (differs(expected, e.draft, members_))
                writeRow(e);
        }
    }

private:
    struct Column {
        int column;
        QString R::*member;
    };

    struct Entry {
        // What the table shows.
        R draft;
        // The row as last read or written with success.
        R stored;
        // The last row queued whose write has not settled.
        std::optional<R> queued;
        int writes = 0;
        bool failed = false;
    };

    // A refused row stays marked in the table until a write of it succeeds.
    void markFailed(Entry& e, bool failed)
    {
        e.failed = failed;
        if (e.draft.id)
            model()->setRowNotStored(*e.draft.id, failed);
    }

    // What the writes have stored per row, in queue order; read and written
    // under its lock on the queue's thread, set from the UI thread when a row
    // is read.
    struct Chain {
        std::mutex mutex;
        std::map<std::int64_t, R> stored;
        // The edits were discarded: a write still queued writes nothing.
        std::atomic<bool> cancelled{false};
    };

    enum class Written { Stored, Skipped, Gone };

    static bool differs(const R& a, const R& b, const std::vector<QString R::*>& members)
    {
        return std::any_of(members.begin(), members.end(), [&](auto m) { return a.*m != b.*m; });
    }
    // `base` with the bound members of `edited`.
    static R withEdits(R base, const R& edited, const std::vector<QString R::*>& members)
    {
        for (auto m : members)
            base.*m = edited.*m;
        return base;
    }

    Entry* find(std::int64_t id)
    {
        const int row = rowOf(id);
        return row < 0 ? nullptr : &entries_[std::size_t(row)];
    }

    TableRow rowFor(const R& r) const
    {
        TableRow row{r.id.value_or(0), {}};
        for (int c = 0; c < model()->columnCount(); ++c)
            row.cells << QString();
        for (const Column& c : columns_)
            row.cells[c.column] = r.*c.member;
        if (order_)
            row.cells[orderColumn_] = QString::number(r.*order_);
        return row;
    }

    void showCells(int row)
    {
        const R& r = entries_[std::size_t(row)].draft;
        for (const Column& c : columns_)
            model()->setCell(row, c.column, r.*c.member);
        if (order_)
            model()->setCell(row, orderColumn_, QString::number(r.*order_));
    }

    void userEdited(int row, int column, const QString& text)
    {
        if (row < 0 || row >= rowCount())
            return;
        Entry& e = entries_[std::size_t(row)];
        if (order_ && column == orderColumn_) {
            // The number shows where the row stands until the new order is stored.
            model()->setCell(row, column, QString::number(e.draft.*order_));
            move(e.draft.id.value_or(0), text.toInt());
            return;
        }
        const auto c = std::find_if(columns_.begin(), columns_.end(),
                                    [column](const Column& b) { return b.column == column; });
        if (c == columns_.end() || e.draft.*c->member == text)
            return;
        e.draft.*c->member = text;
        if (model()->columns().at(std::size_t(column)).kind == TableColumn::Kind::Choice)
            writeEdits();
        else
            noteEdited();
    }

    void writeRow(Entry& entry)
    {
        const R snapshot = entry.draft;
        const std::int64_t id = snapshot.id.value_or(0);
        entry.queued = snapshot;
        ++entry.writes;
        const std::shared_ptr<Chain> chain = chain_;
        const auto members = members_;
        const quint64 generation = generation_;
        run(
            [chain, id, snapshot, members] {
                const std::lock_guard lock(chain->mutex);
                if (chain->cancelled)
                    return Written::Skipped;
                const auto it = chain->stored.find(id);
                if (it == chain->stored.end())
                    return Written::Gone;
                const R after = withEdits(it->second, snapshot, members);
                try {
                    DatabaseService::instance().saveChanges(it->second, after);
                } catch (const RecordGone&) {
                    return Written::Gone;
                }
                it->second = after;
                return Written::Stored;
            },
            [this, id, snapshot, generation](Written written) {
                Entry* e = generation == generation_ ? find(id) : nullptr;
                if (!e)
                    return;
                if (--e->writes == 0)
                    e->queued.reset();
                if (written == Written::Gone) {
                    // Removed behind the table: the row goes, and the user hears why.
                    dropRow(id);
                    tellFailure(AppLocalizations::of(owner()).recordGone());
                    Q_EMIT rowsChanged();
                    return;
                }
                e->stored = withEdits(e->stored, snapshot, members_);
                markFailed(*e, false);
            },
            [this, id, generation](const QString& error) {
                Entry* e = generation == generation_ ? find(id) : nullptr;
                if (!e)
                    return;
                if (--e->writes == 0)
                    e->queued.reset();
                markFailed(*e, true);
                Q_EMIT saveFailed(error);
            });
    }

    // A change of the rows themselves, behind the typed cells: `change` gets
    // the stored rows in their order inside one transaction, changes them and
    // the database, and the rows are numbered 1..n where they differ.
    template <typename Change>
    void restructure(Change change)
    {
        writeEdits();
        const auto storage = storage_;
        const auto order = order_;
        run(
            [storage, order, change] {
                DatabaseService& db = DatabaseService::instance();
                std::vector<R> rows;
                db.runInTransaction([&] {
                    rows = storage->read();
                    if (order) {
                        std::stable_sort(rows.begin(), rows.end(), [order](const R& a, const R& b) {
                            return a.*order != b.*order ? a.*order < b.*order : a.id < b.id;
                        });
                    }
                    change(rows);
                    if (!order)
                        return;
                    for (std::size_t i = 0; i < rows.size(); ++i) {
                        if (rows[i].*order == std::int64_t(i) + 1)
                            continue;
                        R after = rows[i];
                        after.*order = std::int64_t(i) + 1;
                        db.saveChanges(rows[i], after);
                        rows[i] = after;
                    }
                });
                return rows;
            },
            [this](std::vector<R> rows) { refresh(std::move(rows)); }, [](const QString&) {});
    }

    void dropRow(std::int64_t id)
    {
        const int row = rowOf(id);
        if (row < 0)
            return;
        entries_.erase(entries_.begin() + row);
        model()->removeRowById(id);
        const std::lock_guard lock(chain_->mutex);
        chain_->stored.erase(id);
    }

    void merge(std::vector<R> read)
    {
        std::vector<std::int64_t> readIds;
        for (const R& r : read)
            readIds.push_back(r.id.value_or(0));
        for (std::size_t i = entries_.size(); i-- > 0;) {
            const std::int64_t id = entries_[i].draft.id.value_or(0);
            if (std::find(readIds.begin(), readIds.end(), id) == readIds.end())
                dropRow(id);
        }
        for (std::size_t i = 0; i < read.size(); ++i) {
            const R& r = read[i];
            const std::int64_t id = readIds[i];
            const int at = rowOf(id);
            if (at < 0) {
                entries_.insert(entries_.begin() + std::ptrdiff_t(i), Entry{r, r, std::nullopt, 0, false});
                model()->insertRow(int(i), rowFor(r));
                const std::lock_guard lock(chain_->mutex);
                chain_->stored[id] = r;
                continue;
            }
            Entry& e = entries_[std::size_t(at)];
            if (e.writes > 0 || differs(e.stored, e.draft, members_)) {
                // Typed and not stored yet: the cells stay, the rest is read.
                e.draft = withEdits(r, e.draft, members_);
                e.stored = withEdits(r, e.stored, members_);
            } else {
                e.draft = r;
                e.stored = r;
                markFailed(e, false);
                const std::lock_guard lock(chain_->mutex);
                chain_->stored[id] = r;
            }
            if (at != int(i)) {
                Entry moved = std::move(e);
                entries_.erase(entries_.begin() + at);
                entries_.insert(entries_.begin() + std::ptrdiff_t(i), std::move(moved));
                model()->moveRowTo(id, int(i));
            }
            showCells(int(i));
        }
    }

    std::shared_ptr<const Storage> storage_;
    std::shared_ptr<Chain> chain_;
    std::vector<Column> columns_;
    std::vector<QString R::*> members_;
    int orderColumn_ = -1;
    std::int64_t R::*order_ = nullptr;
    std::vector<Entry> entries_;
    quint64 generation_ = 0;
};

} // namespace dovalek
