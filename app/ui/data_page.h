#pragma once

#include "app/ui/page.h"
#include "app/ui/state_loader.h"

namespace dovalek {

// A page that shows data read from the database: its body is a LoadStateView,
// and it (re)loads through reload(), which calls load(read, apply). It reloads
// whenever it is on top again, so what a page above changed shows at once.
//
//   void reload() override
//   {
//       load([id = id_] { return readMenu(DatabaseService::instance(), id); },
//            [this](MenuData data) { show(std::move(data)); });
//   }
class DataPage : public Page {
    Q_OBJECT
public:
    explicit DataPage(QWidget* parent = nullptr);

    // Starts a (re)load of everything the page shows.
    virtual void reload() = 0;
    void resumed() override { reload(); }

    // Once the load has put the fields on screen: while it runs there are none.
    void focusFirstFieldWhenShown(FocusIntent asked = FocusIntent::now()) override;

    LoadStateView* states() const { return states_; }
    StateLoader* loader() const { return loader_; }
    // The widget of the content state.
    void setContent(QWidget* content) { states_->setContent(content); }

Q_SIGNALS:
    // A load has ended, with content or with a failure.
    void loaded();

protected:
    template <typename Read, typename Apply>
    void load(Read read, Apply apply)
    {
        loader_->load(std::move(read), std::move(apply));
    }
    void setLoadErrorText(StateLoader::ErrorText text) { loader_->setErrorText(std::move(text)); }

private:
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    bool focusAfterLoad_ = false;
    FocusIntent focusAsked_;
};

} // namespace dovalek
