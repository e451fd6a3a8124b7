#pragma once
// One-way password storage: PBKDF2-HMAC-SHA256 with a random salt per
// password, kept as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64).

#include <QString>

namespace ucpassword {

inline constexpr int defaultIterations = 310000;

QString hash(const QString& password, int iterations = defaultIterations);
// False for anything that is not a hash of this form, the empty text included.
bool matches(const QString& stored, const QString& password);

}  // namespace ucpassword
