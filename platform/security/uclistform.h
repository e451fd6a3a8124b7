#pragma once
// A read-only list of the pack (logged-in users, activity log) with a
// "Fechar" button.

#include "platform/ui/form.h"

#include <QList>
#include <QStringList>

class QTableWidget;

class UCListForm : public Form {
    Q_OBJECT
public:
    UCListForm(const QString& title, const QStringList& headers, const QList<QStringList>& rows,
               QWidget* parent = nullptr);

    const QTableWidget& table() const { return *grdLista; }

private:
    QTableWidget* grdLista;
};
