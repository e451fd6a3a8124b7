#pragma once
// How the register screens send a text report out: the report's print
// dialog, its preview when set, then the printer or the port "LPT1", named
// through section [PORTAS] of juxdados.ini.

class TextReport;

// False when the dialog or the preview was cancelled: nothing printed.
bool sendTextReport(TextReport& report);
