#include "app/forms/form_page.h"

namespace dovalek {

FormPage::FormPage(QWidget* parent)
    : DataPage(parent)
    , core_(new EditCore(this))
{
}

void FormPage::leave()
{
    core_->saveAll();
}

void FormPage::resumed()
{
    core_->resume([this] { reload(); });
}

} // namespace dovalek
