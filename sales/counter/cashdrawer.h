#pragma once
// The cash drawer of the counters: the bytes that open it on each printer
// model (GAVMOD), written to the drawer's port (GAVLPT) ending in CR LF.

#include <QByteArray>
#include <QString>

QByteArray drawerBytes(const QString& model);

// Sends the model's bytes to the port; throws std::runtime_error when the
// port fails.
void openCashDrawer(const QString& port, const QString& model);
