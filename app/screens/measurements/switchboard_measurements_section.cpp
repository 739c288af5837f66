/*
 * Shows the measurement groups of one switchboard inside a load-state view, with a button below
 * them that adds a group. reload() reads the data for the scope and hands it to the list. Both the
 * list's changed signal and the state view's retry lead back to reload(), so what is shown comes
 * from a fresh read rather than from rows patched here. The constructor wires the error text and
 * the loaded signal before it starts the first load as its last step.
 */
#include "app/screens/measurements/switchboard_measurements_section.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/ui/icons.h"
#include "app/ui/load_state_view.h"
#include "app/ui/state_loader.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

SwitchboardMeasurementsSection::SwitchboardMeasurementsSection(std::int64_t inspectionId, std::int64_t switchboardId,
                                                               QWidget* parent)
    : QWidget(parent)
    , scope_{inspectionId, switchboardId}
{
    setObjectName(QStringLiteral("SwitchboardMeasurementsSection"));
    states_ = new LoadStateView(this);
    loader_ = new StateLoader(this, states_);
    // The text is looked up when a load fails, so its prefix is in the language of that moment.
    loader_->setErrorText([this](const QString& error) { return AppLocalizations::of(this).measLoadFailed() + error; });
    connect(loader_, &StateLoader::loaded, this, &SwitchboardMeasurementsSection::loaded);
    connect(states_, &LoadStateView::retryRequested, this, &SwitchboardMeasurementsSection::reload);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    list_ = new MeasurementListView(scope_, MeasurementListView::Mode::Section, content);
    connect(list_, &MeasurementListView::changed, this, &SwitchboardMeasurementsSection::reload);
    column->addWidget(list_);
    add_ = new QPushButton(Icons::icon(IconKind::Playlist, Theme::colors().primary, 20), QString(), content);
    add_->setObjectName(QStringLiteral("AddGroupButton"));
    add_->setProperty("flat", true);
    connect(add_, &QPushButton::clicked, list_, &MeasurementListView::addGroup);
    column->addWidget(add_, 0, Qt::AlignLeft);
    states_->setContent(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(states_);
    retranslate();
    reload();
}

void SwitchboardMeasurementsSection::reload()
{
    // The scope is copied into the read step, which therefore touches no member of this widget;
    // only the second step uses list_.
    loader_->load([scope = scope_] { return MeasurementListData::read(DatabaseService::instance(), scope); },
                  [this](MeasurementListData data) { list_->setListData(std::move(data)); });
}

void SwitchboardMeasurementsSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SwitchboardMeasurementsSection::retranslate()
{
    add_->setText(AppLocalizations::of(this).measAddGroup());
}

} // namespace dovalek
