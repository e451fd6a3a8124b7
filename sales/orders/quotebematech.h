#pragma once
// The quote screens' roll texts on a Bematech printer through its library
// (Mp2032, or anything with its calls): the order or quote roll and the
// booklet sheets. The statuses of the printing calls are not looked at.

#include <QString>
#include <QStringList>

namespace bematech {

inline const QString PortFailed = QStringLiteral("Problemas para acionar a impressora");
inline const QString PortNotStarted = QStringLiteral("Problemas para inicializar a impressora");

template <class Library>
bool openPort(Library& library, const QString& port) {
    library.ConfiguraModeloImpressora(0);
    library.FechaPorta();
    return library.IniciaPorta(port) != 0;
}

template <class Library>
void lines(Library& library, const QStringList& text) {
    for (const QString& line : text) library.FormataTX(line + u'\n', 1, 0, 0, 0, 0);
}

template <class Library>
void feed(Library& library, int times) {
    for (int i = 0; i < times; ++i) library.FormataTX(QStringLiteral(" \r\n"), 3, 0, 0, 0, 0);
}

template <class Library>
void feedAndCut(Library& library) {
    feed(library, 5);
    library.AcionaGuilhotina(0);
    library.FechaPorta();
}

// The order or quote roll; with two copies the port is opened once more
// for the second. False, after `fail` was told, when the port does not open.
template <class Library, class Fail>
bool printRoll(Library& library, const QString& port, const QStringList& text, int copies, Fail&& fail) {
    if (!openPort(library, port)) {
        fail(PortFailed);
        return false;
    }
    lines(library, text);
    feedAndCut(library);
    if (copies == 2) {
        library.IniciaPorta(port);
        lines(library, text);
        feedAndCut(library);
    }
    return true;
}

// One booklet sheet: the customer's copy, the store's (the sheet without
// its last three lines) and, for an instalment, the bar code `barcode`
// (empty for the down payment).
template <class Library, class Fail>
bool printBookletSheet(Library& library, const QString& port, const QStringList& sheet, const QString& barcode,
                       Fail&& fail) {
    if (!openPort(library, port)) {
        fail(PortNotStarted);
        return false;
    }
    lines(library, sheet);
    lines(library, sheet.mid(0, sheet.size() - 3));
    feed(library, 1);
    if (!barcode.isEmpty()) library.ImprimeCodigoBarrasEAN13(barcode);
    feedAndCut(library);
    return true;
}

}  // namespace bematech
