/*
 * Moves a data source's dataset with four buttons. A click and the source's signals both end in
 * updateButtons, so the buttons follow the dataset whoever moved it.
 */
#include "platform/ui/dbnavigator.h"

#include "platform/db/databaseerror.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

struct ButtonLook {
    QStyle::StandardPixmap icon;
    const char* hint;
};

// Indexed by DBNavigator::Button, so the entries must keep the order of that enum, First (0) to
// Last (3).
const ButtonLook looks[] = {
    {QStyle::SP_MediaSkipBackward, "Primeiro registro"},
    {QStyle::SP_MediaSeekBackward, "Registro anterior"},
    {QStyle::SP_MediaSeekForward, "Próximo registro"},
    {QStyle::SP_MediaSkipForward, "Último registro"},
};

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = First; i <= Last; ++i) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(looks[i].icon));
        button->setToolTip(QString::fromUtf8(looks[i].hint));
        // A click leaves the focus in the control the operator was using.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    // There is no source yet, so all four buttons start disabled.
    updateButtons();
}

DBNavigator::DBNavigator(DataSource* source, QWidget* parent) : DBNavigator(parent) { setDataSource(source); }

DataSource* DBNavigator::dataSource() const { return m_source; }

void DBNavigator::setDataSource(DataSource* source) {
    // Drops the old source's links, or its changes would go on refreshing these buttons.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataChanged, this, &DBNavigator::updateButtons);
        connect(source, &DataSource::stateChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

QToolButton* DBNavigator::button(Button which) const { return m_buttons[which]; }

// With no open dataset nothing happens and neither signal goes out. A move that throws a
// DatabaseError has signalled beforeAction but never signals clicked.
void DBNavigator::click(Button which) {
    Dataset* dataset = m_source ? m_source->dataset() : nullptr;
    if (!dataset || !dataset->isActive()) return;
    emit beforeAction(which);
    try {
        switch (which) {
        case First:
            dataset->first();
            break;
        case Prior:
            dataset->prior();
            break;
        case Next:
            dataset->next();
            break;
        case Last:
            dataset->last();
            break;
        }
    } catch (const DatabaseError& e) {
        dialogs().error(e.message());
        // The buttons are set again after a failure too, from wherever the dataset now stands.
        updateButtons();
        return;
    }
    updateButtons();
    emit clicked(which);
}

void DBNavigator::updateButtons() {
    const Dataset* dataset = m_source ? m_source->dataset() : nullptr;
    const bool active = dataset && dataset->isActive();
    // The test of active comes first because it also guards against a null dataset.
    const bool back = active && !dataset->bof();
    const bool on = active && !dataset->eof();
    m_buttons[First]->setEnabled(back);
    m_buttons[Prior]->setEnabled(back);
    m_buttons[Next]->setEnabled(on);
    m_buttons[Last]->setEnabled(on);
}
