#pragma once
// Sending a receipt's lines to the receipt printer: as one text with CR LF
// line ends (Windows-1252) to the port the settings name, or line by line
// through the Bematech library.

#include <QStringList>

class Mp2032;
class PortMap;

// Writes the text `copies` times (at least once), each copy followed by the
// paper cut ESC "m" when `cut`. Throws std::runtime_error when the port fails.
void writeReceiptText(const PortMap& ports, const QString& portName, const QStringList& lines, int copies, bool cut);

// Model set-up, port opened on `portName`, every line sent with a line feed.
// False when the port does not open: nothing is printed.
bool printThroughBematech(Mp2032& library, const QString& portName, const QStringList& lines);
