#pragma once
// The message of the LBError a call throws; "(no failure)" when it throws none.

#include "boleto/lb/lberror.h"

#include <QString>

#include <functional>

inline QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const LBError& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}
