#pragma once

#include "app/forms/form_binder.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/confirm_dialog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// The photo slots of a record editor, each bound to one photo member of its
// record: a chosen photo shows and is stored at once; a removal asks first,
// then clears the slot and the member and stores that. The file a photo
// replaced or removed goes once the save succeeded and no row names it (the
// binder's photo rule). Slots are numbered from 0 in the order they are added.
//
//   photos_.add(slot, &Switchboard::photoPath1);
//   ...
//   photos_.show(record);   // after every load
template <typename R>
class PhotoFields {
public:
    using Member = std::optional<QString> R::*;
    using Show = std::function<void(const std::optional<QString>&)>;

    // `ready` says whether the record is loaded (nothing is stored before);
    // `removeQuestion` gives the texts of the question before a removal,
    // "Foto verwijderen" with "Verwijderen" when none is given.
    PhotoFields(QWidget* owner, FormBinder<R>& binder, std::function<bool()> ready,
                std::function<ConfirmDialog::Texts()> removeQuestion = {})
        : owner_(owner)
        , binder_(binder)
        , removeQuestion_(std::move(removeQuestion))
        , ready_(std::move(ready))
    {
        if (!removeQuestion_) {
            removeQuestion_ = [owner] {
                const AppLocalizations t = AppLocalizations::of(owner);
                return ConfirmDialog::Texts{t.removePhoto(), t.removePhotoSimpleConfirm(), t.deleteLabel(), {}};
            };
        }
    }

    // A slot with the signals photoChosen(QString) and removeRequested(),
    // shown through its setPhotoPath.
    template <typename Slot>
    void add(Slot* slot, Member member)
    {
        const QPointer<Slot> s(slot);
        add(slot, member, [s](const std::optional<QString>& path) {
            if (s)
                s->setPhotoPath(path);
        });
    }
    // A slot that `show` puts a path in.
    template <typename Slot>
    void add(Slot* slot, Member member, Show show)
    {
        const int index = int(slots_.size());
        slots_.push_back({member, std::move(show)});
        binder_.trackPhoto(member);
        QObject::connect(slot, &Slot::photoChosen, owner_, [this, index](const QString& path) { store(index, path); });
        QObject::connect(slot, &Slot::removeRequested, owner_, [this, index] { remove(index); });
    }

    // Shows each member of `record` in its slot.
    void show(const R& record) const
    {
        for (const Binding& b : slots_)
            b.show(record.*b.member);
    }

    void store(int index, const QString& path)
    {
        if (!ready_() || index < 0 || index >= int(slots_.size()))
            return;
        const Binding& b = slots_[std::size_t(index)];
        if (beforeStore_)
            beforeStore_(index, b.member);
        binder_.setPhoto(b.member, path);
        binder_.save();
        b.show(path);
    }

    // Asks, then removes; false when nothing was removed.
    bool remove(int index)
    {
        if (!ready_() || index < 0 || index >= int(slots_.size()))
            return false;
        if (!ConfirmDialog::ask(owner_, removeQuestion_, true))
            return false;
        const Binding& b = slots_[std::size_t(index)];
        if (removal_)
            removal_(index, b.member);
        else
            binder_.setPhoto(b.member, std::nullopt);
        binder_.save();
        b.show(std::nullopt);
        return true;
    }

    // Runs before a chosen photo takes the place of the one in `member`.
    void setBeforeStore(std::function<void(int index, Member member)> hook) { beforeStore_ = std::move(hook); }
    // Takes the place of clearing the member, for a photo that carries more
    // than its path (a defect's marks go with it in one write).
    void setRemoval(std::function<void(int index, Member member)> removal) { removal_ = std::move(removal); }

private:
    struct Binding {
        Member member;
        Show show;
    };

    QWidget* owner_;
    FormBinder<R>& binder_;
    std::function<ConfirmDialog::Texts()> removeQuestion_;
    std::function<bool()> ready_;
    std::function<void(int, Member)> beforeStore_;
    std::function<void(int, Member)> removal_;
    std::vector<Binding> slots_;
};

} // namespace dovalek
