#pragma once
// Sends a text report out as the report screens do: the printer dialog
// titled `title`, the preview, then the printer or the port "LPT1". A
// failing port is shown to the operator. False when the operator cancelled.

class QString;
class TextReport;

bool sendTextReport(TextReport& report, const QString& title);
