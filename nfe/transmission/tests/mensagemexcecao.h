#pragma once
// The message of the fiscal exception an action raises, or "(nada)" when it
// raises none, so a test compares the exact text.

#include "nfe/model/dfexception.h"

#include <QString>

template <class Acao>
QString Mensagem(Acao acao) {
    try {
        acao();
    } catch (const EZEDuDFeException& e) {
        return e.Message();
    }
    return QStringLiteral("(nada)");
}
