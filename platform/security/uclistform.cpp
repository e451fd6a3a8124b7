#include "platform/security/uclistform.h"

#include "platform/security/uctable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

UCListForm::UCListForm(const QString& title, const QStringList& headers, const QList<QStringList>& rows,
                       QWidget* parent)
    : Form(parent), grdLista(ucMakeTable(QStringLiteral("grdLista"), headers, this)) {
    setWindowTitle(title);
    ucFillTable(*grdLista, rows);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    connect(close, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdLista, 1);
    layout->addLayout(buttons);
    resize(640, 400);
}
