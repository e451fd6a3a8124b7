#pragma once
// How the program's screens send a text report out: the report's print
// dialog, its preview when set, then the printer or the port "LPT1", named
// through section [PORTAS] of juxdados.ini.

#include "platform/device/portmap.h"

class QString;
class TextReport;
struct TextPrintChoice;

// The port names of the program's settings (section PORTAS), as the file
// holds them each time a port is opened.
PortMap programPorts();

// The print dialog of the text prints: the printer of the print manager, or,
// left on "print to file", the port; and the copies. False when cancelled.
bool chooseTextPrinter(TextPrintChoice& choice);
// The same dialog under another caption.
bool chooseTextPrinterWithCaption(TextPrintChoice& choice, const QString& caption);

// False when the dialog or the preview was cancelled: nothing printed.
bool sendTextReport(TextReport& report);
