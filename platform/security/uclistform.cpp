/*
 * Shows the rows it is given in a table under a title, and closes with mrOk, its button's only
 * result.
 */
#include "platform/security/uclistform.h"

#include "platform/security/uctable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The table is made in the initializer list with the form as parent, so the Form base has to come
// first.
UCListForm::UCListForm(const QString& title, const QStringList& headers, const QList<QStringList>& rows,
                       QWidget* parent)
    : Form(parent), grdLista(ucMakeTable(u"grdLista"_s, headers, this)) {
    setWindowTitle(title);
    ucFillTable(*grdLista, rows);
    auto* close = new QPushButton(u"Fechar"_s, this);
    close->setObjectName(u"btnFechar"_s);
    connect(close, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the table the extra height when the window grows.
    layout->addWidget(grdLista, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}
