#pragma once
// The plain text of an RTF document: paragraphs and line breaks kept, control
// words dropped, and groups that hold no text (font and colour tables, style
// sheets, document information, pictures, ignorable destinations) left out.

#include <QByteArray>
#include <QString>

QString rtfPlainText(const QByteArray& rtf);
