#pragma once

#include "app/db/database_service.h"
#include "app/forms/record_draft.h"
#include "app/forms/save_wait_notice.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/save_state.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"
#include "app/utils/host_text.h"
#include "app/utils/log.h"
#include "app/utils/number_text.h"
#include "app/utils/record_gone.h"
#include "app/widgets/autocomplete_field.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/location_row.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/text_field.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QWidget;

namespace dovalek {

// A guarded save (FormBinder::guardWrites) found a column it would write
// changed elsewhere since the editor read or wrote it. Nothing was written.
class RecordChangedElsewhere : public AppException {
public:
    RecordChangedElsewhere()
        : AppException(QStringLiteral("Dit record is intussen elders gewijzigd."))
    {
    }
};

// The part of every FormBinder that does not depend on the record: the
// debounce, the signals, the number rules and the trip through the window's
// database queue.
class FormBinderBase : public SaveState {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormBinderBase)
public:
    static constexpr int defaultDebounceMs = 1000;

    // Shown in the current language's notation, without thousands separators,
    // so the text reads back as the same value.
    static QString formatDecimal(const std::optional<double>& value);
    static QString formatInteger(const std::optional<std::int64_t>& value);

    // The owner is the editor widget: its window's database queue and snack
    // messenger serve the saves.
    explicit FormBinderBase(QWidget* owner);
    ~FormBinderBase() override;

    // How long after the last edit save() runs by itself.
    void setDebounceMs(int ms);
    int debounceMs() const;

    // Writes what the user changed since the record was read or last saved;
    // nothing when nothing changed. Never waits. A number field whose text is
    // no number is named in a snack: its text is not what is stored.
    void save();
    // The labels of the number fields whose text is no number, in binding order.
    QStringList unreadFields() const override;
    // The first of those fields (to put the cursor in), or null.
    QWidget* firstUnreadField() const;
    // An edit waits for its debounce, or a save is queued or running.
    bool hasPendingSave() const override { return debounce_.isActive() || waitNotice_.busy(); }

    // The last save failed and its edits are still in the draft (they go with
    // the next save). A later save that succeeds clears it.
    bool lastSaveFailed() const override { return lastFailed_; }
    // How many saves failed since the binder was made: a caller that waits
    // for its save compares it before and after.
    int failureCount() const { return failures_; }
    // The record's row was not there at the last save.
    bool recordGone() const { return gone_; }
    // A failed save asked for again with nothing typed since (the leave
    // question's or the pane gate's "Opnieuw proberen"): a guarded save may
    // now write over what it said was changed elsewhere, or make its gone
    // row anew.
    void saveNow() override
    {
        asked_ = lastSaveFailed() && !hasPendingSave();
        save();
        asked_ = false;
    }
    // Runs `done(ok)` once every save queued so far has settled; `ok` is false
    // when one of them failed or found its row gone. Dropped with the binder.
    void afterSaves(std::function<void(bool ok)> done);

Q_SIGNALS:
    // The user changed a bound field's value.
    void edited();
    void saved();
    void saveFailed(const QString& error);
    // A save found no row: the record was deleted or replaced meanwhile.
    void recordMissing();

protected:
    QWidget* owner() const { return owner_; }
    // Marks a user edit: emits edited() and starts the debounce again.
    void noteEdited();
    void stopDebounce();
    // The save itself, also run by the debounce, which names no field.
    virtual void saveDraft() = 0;
    // A number field's text reads (or not): the field shows it with `reason`
    // under it, and save() names the fields that do not.
    void markRead(TextField* field, bool read, const QString& reason);
    // After a save settled or a reload: the fields whose value differs from
    // what is stored show that they are not stored while the last save failed.
    virtual void markUnstored() = 0;
    void forgetUnread();
    // Runs `write` on the queue. The callbacks hang on the queue, not on the
    // editor, so a failure still reaches the user after the editor went;
    // `settled(ok)` runs only while this binder exists.
    void runSave(std::function<void()> write, std::function<void(bool ok)> settled);
    // After a reload or a discard: no failure is pending any more.
    void clearFailure() { lastFailed_ = false; }
    // A row found gone counts as a failed save that keeps the draft, not as
    // a record that has ended (the guarded binders make it anew).
    void setKeepWhenGone(bool keep) { keepWhenGone_ = keep; }
    // The save now being queued was asked for again (saveNow).
    bool askedAgain() const { return asked_; }

private:
    void saveStarted();
    void saveSettled();

    QWidget* owner_;
    QTimer debounce_;
    SaveWaitNotice waitNotice_;
    std::vector<QPointer<TextField>> unread_;
    bool lastFailed_ = false;
    bool gone_ = false;
    bool keepWhenGone_ = false;
    bool asked_ = false;
    int failures_ = 0;
};

// Binds the fields of an editor to the members of one record, one line per
// field. Each line shows the member in the field (without the field emitting),
// names the field after the column, and lets the field's edit signal change
// that one member of the draft. Members without a line are never changed and
// so never written: a page does not undo what another page or an import
// changed meanwhile.
//
//   binder_.text(nameField, "name", &Switchboard::name);
//   binder_.integer(currentField, "short_circuit_current", &Switchboard::shortCircuitCurrent);
//   ...
//   load(read, [this](Switchboard s) { binder_.refresh(s); });   // after every load
//   void leave() override { binder_.save(); }
//
// An emptied text field stores "" for a QString member and nothing (NULL) for
// an optional one, so a field that was never filled and one that was emptied
// read the same. A number field whose text is no number is marked invalid and
// its member goes back to the value last stored: a half-typed "1,5" in a
// whole-number field never leaves its "1" behind.
//
// A page that reloads calls save() first (the queue runs the save before the
// read) and applies the read with refresh(), which keeps a draft whose save
// failed or is under way. replaceRecord() drops edits not yet saved: only for
// a record that takes the place of the one edited (a fetch that overwrites).
template <typename R>
class FormBinder : public FormBinderBase {
public:
    explicit FormBinder(QWidget* owner)
        : FormBinderBase(owner)
        , chain_(std::make_shared<Chain>())
    {
    }

    void text(TextField* field, const QString& column, QString R::*member)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText(r.*member);
        });
        connect(field, &TextField::edited, this, [this, member](const QString& t) { change(member, t); });
    }

    void optionalText(TextField* field, const QString& column, std::optional<QString> R::*member)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText((r.*member).value_or(QString()));
        });
        connect(field, &TextField::edited, this, [this, member](const QString& t) { change(member, optionalOf(t)); });
    }

    // A TextField with a decimal keyboard.
    void number(TextField* field, const QString& column, std::optional<double> R::*member)
    {
        bindNumber(field, column, member, &readDecimal, &FormBinderBase::formatDecimal,
                   &AppLocalizations::numberDecimalOnly);
    }

    // `reason` is what the field says when its text does not read (a page
    // that is Dutch in both languages names its field in Dutch).
    void integer(TextField* field, const QString& column, std::optional<std::int64_t> R::*member,
                 QString (AppLocalizations::*reason)() const = &AppLocalizations::numberWholeOnly)
    {
        bindNumber(field, column, member, &readInteger, &FormBinderBase::formatInteger, reason);
    }

    // A text column that holds a whole number as typed (a year): like
    // decimalText, for whole numbers of at most `digits` digits.
    void integerText(TextField* field, const QString& column, QString R::*member, int digits,
                     QString (AppLocalizations::*reason)() const)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText(r.*member);
        });
        connect(field, &TextField::edited, this, [this, field, member, digits, reason](const QString& t) {
            const QString trimmed = t.trimmed();
            const NumberReading<std::int64_t> n = readInteger(trimmed);
            const bool read = trimmed.isEmpty() || (n.valid && trimmed.size() <= digits && *n.value >= 0);
            markRead(field, read, (AppLocalizations::of(field).*reason)());
            change(member, read ? trimmed : record_.before().*member);
        });
    }

    // A text column that holds a decimal number as typed ("12,5"): a text
    // that reads as one is stored as it stands, an emptied field stores "",
    // any other text leaves the member at the value last stored.
    void decimalText(TextField* field, const QString& column, QString R::*member)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (!f)
                return;
            f->setText(r.*member);
        });
        connect(field, &TextField::edited, this, [this, field, member](const QString& t) {
            const bool read = readDecimal(t).valid;
            markRead(field, read, AppLocalizations::of(field).numberDecimalOnly());
            change(member, read ? t : record_.before().*member);
        });
    }

    // A text column that holds a host name (a web domain): what is typed is
    // stored as the host it names ("https://x.web.app/" as "x.web.app"); a
    // text that names no host leaves the member at the value last stored.
    void hostText(TextField* field, const QString& column, QString R::*member,
                  QString (AppLocalizations::*reason)() const)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText(r.*member);
        });
        connect(field, &TextField::edited, this, [this, field, member, reason](const QString& t) {
            const std::optional<QString> host = readHostName(t);
            markRead(field, host.has_value(), (AppLocalizations::of(field).*reason)());
            change(member, host ? *host : record_.before().*member);
        });
    }

    void choice(ChoiceField* field, const QString& column, QString R::*member)
    {
        const QPointer<ChoiceField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setValue(r.*member);
        });
        connect(field, &ChoiceField::chosen, this, [this, member](const QString& v) { change(member, v); });
    }

    void choice(ChoiceField* field, const QString& column, std::optional<QString> R::*member)
    {
        const QPointer<ChoiceField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setValue(r.*member);
        });
        connect(field, &ChoiceField::chosen, this,
                [this, member](const QString& v) { change(member, std::optional<QString>(v)); });
    }

    void autocomplete(AutocompleteField* field, const QString& column, QString R::*member)
    {
        const QPointer<AutocompleteField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText(r.*member);
        });
        connect(field, &AutocompleteField::edited, this, [this, member](const QString& t) { change(member, t); });
    }

    void autocomplete(AutocompleteField* field, const QString& column, std::optional<QString> R::*member)
    {
        const QPointer<AutocompleteField> f(field);
        bindFill(field, column, member, [f, member](const R& r) {
            if (f)
                f->setText((r.*member).value_or(QString()));
        });
        connect(field, &AutocompleteField::edited, this,
                [this, member](const QString& t) { change(member, optionalOf(t)); });
    }

    // The pick button stays the page's: it opens the picker and sets the row's text.
    void location(LocationRow* row, const QString& column, QString R::*member)
    {
        const QPointer<LocationRow> f(row);
        bindFill(row, column, member, [f, member](const R& r) {
            if (f)
                f->setText(r.*member);
        });
        connect(row, &LocationRow::edited, this, [this, member](const QString& t) { change(member, t); });
    }

    void location(LocationRow* row, const QString& column, std::optional<QString> R::*member)
    {
        const QPointer<LocationRow> f(row);
        bindFill(row, column, member, [f, member](const R& r) {
            if (f)
                f->setText((r.*member).value_or(QString()));
        });
        connect(row, &LocationRow::edited, this, [this, member](const QString& t) { change(member, optionalOf(t)); });
    }

    // A chosen photo becomes the member and shows in the slot; removeRequested
    // clears both. The file a photo replaced or removed goes once the save
    // that dropped it succeeded and no row refers to it any more.
    void photo(PhotoSlot* slot, const QString& column, std::optional<QString> R::*member)
    {
        const QPointer<PhotoSlot> f(slot);
        chain_->photos.push_back(member);
        bindFill(slot, column, member, [f, member](const R& r) {
            if (f)
                f->setPhotoPath(r.*member);
        });
        connect(slot, &PhotoSlot::photoChosen, this, [this, f, member](const QString& path) {
            if (f)
                f->setPhotoPath(path);
            replacePhoto(member, std::optional<QString>(path));
        });
        connect(slot, &PhotoSlot::removeRequested, this, [this, f, member] {
            if (f)
                f->setPhotoPath(std::nullopt);
            replacePhoto(member, std::optional<QString>());
        });
    }

    // A photo member the page sets itself (a slot that asks before a
    // removal): once tracked, setPhoto changes it like a bound photo, and the
    // file it replaced goes after the save succeeded, when nothing names it.
    void trackPhoto(std::optional<QString> R::*member) { chain_->photos.push_back(member); }
    void setPhoto(std::optional<QString> R::*member, std::optional<QString> path)
    {
        replacePhoto(member, std::move(path));
    }

    // For a record that others write too (another page, a fetch, an import):
    // `read` gives the record as stored now, inside the save's transaction
    // (none when its row has gone), and `remake` makes its row anew. A save
    // then never writes over a column changed elsewhere since this binder
    // read or wrote it: it fails, saying so, and keeps what was typed; the
    // save after it (asked for, or after more typing) writes it. A row gone
    // fails the same way once, and the save after it makes the row anew with
    // what the form holds.
    void guardWrites(std::function<std::optional<R>(const R&)> read, std::function<R(const R&)> remake)
    {
        chain_->guard = std::make_shared<const Guard>(Guard{std::move(read), std::move(remake)});
        setKeepWhenGone(true);
    }

    // A change the page makes itself (a picked date, a gesture on a canvas):
    // the draft is edited like a bound field's member, and the page shows it.
    template <typename Change>
    void edit(Change change)
    {
        R next = record_.draft();
        change(next);
        if (next == record_.draft())
            return;
        record_.draft() = std::move(next);
        noteEdited();
    }

    // The record as read fills every bound field and becomes both `before`
    // and the draft: edits not stored are dropped. A reload goes through
    // refresh() instead; this is for a record that replaces the edited one.
    void replaceRecord(const R& read)
    {
        stopDebounce();
        forgetUnread();
        // Photos of the dropped draft are checked again at the next save.
        std::vector<QString> carried;
        {
            const std::lock_guard lock(chain_->leftMutex);
            carried.swap(chain_->leftBehind);
        }
        for (auto member : chain_->photos) {
            const std::optional<QString>& drafted = record_.draft().*member;
            if (drafted && !drafted->isEmpty() && drafted != read.*member)
                carried.push_back(*drafted);
        }
        record_.reset(read);
        queued_.reset();
        queuedCount_ = 0;
        ++generation_;
        auto next = std::make_shared<Chain>();
        next->stored = read;
        next->photos = chain_->photos;
        next->guard = chain_->guard;
        next->leftBehind = std::move(carried);
        chain_ = std::move(next);
        clearFailure();
        for (const auto& fill : fills_)
            fill(record_.draft());
        markUnstored();
    }

    // A reload while the editor is open: the record as read replaces the
    // draft only when nothing is waiting to be stored. Edits of a failed or
    // running save stay in the draft and in the fields, and the next save
    // writes them; so does a number field's text that does not read, which
    // the record as read would wipe from its field. A reload never drops what
    // was typed. True when the record read was taken.
    bool refresh(const R& read)
    {
        if (isDirty() || isSaving() || !unreadFields().isEmpty())
            return false;
        replaceRecord(read);
        return true;
    }

    // Drops the edits not stored: the fields show the record as last stored.
    // A save of them that is queued does not write any more; one that got
    // through meanwhile (it was already waiting for the database) is undone
    // by a write of the record as last stored, queued behind it.
    void discardUnsaved() override
    {
        stopDebounce();
        const std::shared_ptr<Chain> old = chain_;
        const R target = record_.before();
        old->cancelled = true;
        if (isSaving()) {
            runSave([old, target] { old->restore(target); }, [](bool) {});
        }
        replaceRecord(target);
    }

    // An edit that no bound field reports (a chip, a lookup, a picker):
    // changes the member of the draft, to be saved like a field's edit.
    template <typename V>
    void edit(V R::*member, V value)
    {
        change(member, std::move(value));
    }
    const RecordDraft<R>& record() const { return record_; }
    const R& before() const { return record_.before(); }
    const R& draft() const { return record_.draft(); }
    bool isDirty() const { return record_.isDirty(); }
    // A save is queued or running.
    bool isSaving() const { return queuedCount_ > 0; }

protected:
    void saveDraft() override
    {
        stopDebounce();
        // Measured against what the saves already queued will leave behind, so
        // that an edit undone while a save is under way is written too.
        const R& expected = queued_ ? *queued_ : record_.before();
        if (expected == record_.draft())
            return;
        const R snapshot = record_.draft();
        queued_ = snapshot;
        ++queuedCount_;
        const std::shared_ptr<Chain> chain = chain_;
        const quint64 generation = generation_;
        runSave([chain, snapshot, asked = askedAgain()] { chain->write(snapshot, asked); },
                [this, snapshot, generation](bool ok) {
                    if (generation != generation_)
                        return; // a reload replaced the record meanwhile
                    if (ok)
                        record_.markSaved(snapshot);
                    if (--queuedCount_ == 0)
                        queued_.reset();
                    markUnstored();
                });
    }

    void markUnstored() override
    {
        const bool failed = lastSaveFailed();
        for (const Mark& mark : marks_) {
            if (mark.field)
                mark.field->setNotStored(failed && mark.differs(record_.draft(), record_.before()));
        }
    }

private:
    // What this binder's saves have written, in queue order. Each save writes
    // the difference from the last one that succeeded, so a failed save's
    // columns are written by the next one instead of being taken as stored.
    struct Guard {
        std::function<std::optional<R>(const R&)> read;
        std::function<R(const R&)> remake;
    };

    struct Chain {
        std::mutex mutex;
        R stored{};
        // The edits were discarded: a save still queued writes nothing.
        std::atomic<bool> cancelled{false};
        std::vector<std::optional<QString> R::*> photos;
        // Photo files the draft no longer refers to; filled on the UI thread.
        std::mutex leftMutex;
        std::vector<QString> leftBehind;
        std::shared_ptr<const Guard> guard;
        // After a refused guarded save: the columns changed elsewhere, as
        // they were then, so a save asked for again writes over them.
        Row seen;
        // The row was found gone and said so: a save asked for again makes it anew.
        bool remakeNext = false;

        // `asked`: the save was asked for again after its refusal was shown.
        void write(const R& next, bool asked = false)
        {
            const std::lock_guard lock(mutex);
            if (cancelled)
                return;
            DatabaseService& db = DatabaseService::instance();
            if (guard)
                db.runInTransaction([&] { guardedWrite(db, next, asked); });
            else
                db.saveChanges(stored, next);
            stored = next;
            dropLeftBehind(next);
        }

        void guardedWrite(DatabaseService& db, const R& next, bool asked)
        {
            std::optional<R> current = guard->read(next);
            R base = stored;
            if (!current) {
                if (!remakeNext || !asked) {
                    remakeNext = true;
                    throw RecordGone(QString());
                }
                // Made anew, the row takes everything the form holds.
                current = guard->remake(next);
                base = *current;
                seen = Row();
            }
            remakeNext = false;
            base.id = current->id;
            R target = next;
            target.id = current->id;
            const Row known = base.toMap();
            const Row now = current->toMap();
            const Row wanted = target.toMap();
            Row clashing;
            for (const auto& [column, value] : wanted.entries()) {
                const SqlValue& was = known.value(column);
                const SqlValue& told = asked && seen.contains(column) ? seen.value(column) : was;
                const SqlValue& is = now.value(column);
                if (value != was && is != told && is != value)
                    clashing.set(column, is);
            }
            if (!clashing.empty()) {
                seen = clashing;
                throw RecordChangedElsewhere();
            }
            db.saveChanges(base, target);
            seen = Row();
        }

        // After a discard: what a save wrote before the discard reached it
        // goes back to `target`; nothing is written when nothing got through.
        void restore(const R& target)
        {
            const std::lock_guard lock(mutex);
            if (stored == target)
                return;
            DatabaseService::instance().saveChanges(stored, target);
            stored = target;
        }

        // Only after a save succeeded; a file this record or any other row
        // still names stays.
        void dropLeftBehind(const R& saved)
        {
            std::vector<QString> candidates;
            {
                const std::lock_guard lock(leftMutex);
                candidates.swap(leftBehind);
            }
            std::vector<QString> keep;
            for (const QString& path : candidates) {
                const bool named = std::any_of(photos.begin(), photos.end(),
                                               [&](auto member) { return saved.*member == path; });
                if (named) {
                    keep.push_back(path);
                    continue;
                }
                try {
                    DatabaseService::instance().deleteFileIfUnreferenced(path);
                } catch (const std::exception& e) {
                    // The record is saved; a file left over is no reason to say otherwise.
                    qCWarning(lcForms).noquote() << "Photo file not removed:" << withoutCredentials(errorText(e));
                }
            }
            if (!keep.empty()) {
                const std::lock_guard lock(leftMutex);
                leftBehind.insert(leftBehind.end(), keep.begin(), keep.end());
            }
        }
    };

    void replacePhoto(std::optional<QString> R::*member, std::optional<QString> path)
    {
        const std::optional<QString> old = record_.draft().*member;
        change(member, std::move(path));
        if (old && !old->isEmpty() && record_.draft().*member != old) {
            const std::lock_guard lock(chain_->leftMutex);
            chain_->leftBehind.push_back(*old);
        }
    }

    template <typename V, typename Fill>
    void bindFill(QWidget* field, const QString& column, V R::*member, Fill fill)
    {
        field->setObjectName(column);
        fill(record_.draft());
        fills_.push_back(std::move(fill));
        if (auto* outlined = qobject_cast<OutlinedField*>(field))
            marks_.push_back({outlined, [member](const R& a, const R& b) { return !(a.*member == b.*member); }});
        else if (auto* row = qobject_cast<LocationRow*>(field))
            marks_.push_back({row->field(), [member](const R& a, const R& b) { return !(a.*member == b.*member); }});
    }

    template <typename T, typename Parse, typename Format>
    void bindNumber(TextField* field, const QString& column, std::optional<T> R::*member, Parse parse, Format format,
                    QString (AppLocalizations::*reason)() const)
    {
        const QPointer<TextField> f(field);
        bindFill(field, column, member, [f, member, format](const R& r) {
            if (!f)
                return;
            f->setText(format(r.*member));
        });
        connect(field, &TextField::edited, this, [this, field, member, parse, reason](const QString& t) {
            const NumberReading<T> input = parse(t);
            markRead(field, input.valid, (AppLocalizations::of(field).*reason)());
            change(member, input.valid ? input.value : record_.before().*member);
        });
    }

    template <typename V>
    void change(V R::*member, V value)
    {
        if (record_.draft().*member == value)
            return;
        record_.draft().*member = std::move(value);
        noteEdited();
    }

    static std::optional<QString> optionalOf(const QString& text)
    {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }

    struct Mark {
        QPointer<OutlinedField> field;
        std::function<bool(const R&, const R&)> differs;
    };

    RecordDraft<R> record_;
    std::vector<std::function<void(const R&)>> fills_;
    std::vector<Mark> marks_;
    std::shared_ptr<Chain> chain_;
    std::optional<R> queued_;
    int queuedCount_ = 0;
    quint64 generation_ = 0;
};

} // namespace dovalek
