#pragma once
// The XML declaration of a document across signing: a UTF-8 declaration of
// the input is what the signed document carries.

#include <QString>

// The text's declaration ("<?" to the next "?>") when its first 50
// characters name the UTF-8 encoding; empty otherwise.
QString DeclaracaoUTF8(const QString& xml);
// The text with `declaracao` in place of its own declaration, or in front
// when it has none.
QString ComDeclaracao(const QString& xml, const QString& declaracao);
// The text, trimmed, without its declaration: a document placed inside
// another cannot keep its own.
QString SemDeclaracao(const QString& xml);
