#pragma once
// Asks for a new password twice through the dialog service, again after a
// mismatch or an empty one; nothing when the operator cancels.

#include <QString>

#include <optional>

std::optional<QString> ucAskNewPassword(const QString& title, const QString& prompt);
