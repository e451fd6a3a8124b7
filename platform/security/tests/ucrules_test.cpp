/*
 * Checks three parts of user control that need neither a database nor a screen here: the wait
 * before a login attempt, password hashes and the validation of a user being saved. The throttle
 * test depends on the order of its calls, since failures add up; the validation test runs a table
 * of cases.
 */
#include "platform/security/uclogintrottle.h"
#include "platform/security/ucpasswordhash.h"
#include "platform/security/ucuserrules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

TEST(UCLoginThrottle, WaitsDoubleAfterTheFreeFailuresUpToTheMaximum) {
    UCLoginThrottle throttle(3, milliseconds(1000), milliseconds(5000));
    const milliseconds expected[] = {milliseconds(0),    milliseconds(0),    milliseconds(0),    milliseconds(1000),
                                     milliseconds(2000), milliseconds(4000), milliseconds(5000), milliseconds(5000)};
    for (const milliseconds delay : expected) {
        // Asked before the failure is recorded, so entry i is the wait after i failures: none for
        // 0 to 2, 1000 ms after 3, then 2000 and 4000, and 5000 where doubling would give 8000.
        // Logins count together whatever their case.
        EXPECT_EQ(throttle.delayBeforeAttempt(u"root"_s), delay);
        throttle.failed(u"ROOT"_s);
    }
    EXPECT_EQ(throttle.delayBeforeAttempt(u"exclu"_s), milliseconds(0));  // each login counts apart

    // Plain doubling this many times would overflow 64 bits; the wait must still be the maximum.
    for (int i = 0; i < 100; ++i) throttle.failed(u"root"_s);
    EXPECT_EQ(throttle.delayBeforeAttempt(u"root"_s), milliseconds(5000));
    throttle.succeeded(u"Root"_s);
    EXPECT_EQ(throttle.delayBeforeAttempt(u"root"_s), milliseconds(0));
}

TEST(UCPasswordHash, MatchesOnlyItsOwnPassword) {
    const QString stored = ucpassword::hash(u"Ação-1"_s, 1000);
    EXPECT_TRUE(ucpassword::matches(stored, u"Ação-1"_s));
    EXPECT_FALSE(ucpassword::matches(stored, u"Acao-1"_s));
    EXPECT_FALSE(ucpassword::matches(stored, u""_s));
    // Hashing one password twice gives different texts, so a stored hash is checked through
    // matches() and not by hashing again and comparing.
    EXPECT_NE(ucpassword::hash(u"Ação-1"_s, 1000), stored);

    // Whatever is not a hash of this form never matches, not even its own text.
    for (const QString& notAHash : {u""_s, u"Ação-1"_s, u"pbkdf2-sha256$0$AAAA$AAAA"_s, u"pbkdf2-sha256$x$y$z"_s,
                                    stored.section(u'$', 0, 2), u"md5$1$a$b"_s})
        EXPECT_FALSE(ucpassword::matches(notAHash, notAHash)) << notAHash.toStdString();
}

TEST(UCUserRules, NamesLoginsAndPasswords) {
    UCUser user;
    user.id = 0;
    user.name = u"Maria"_s;
    user.login = u"maria"_s;
    UCUser other;
    other.id = 7;
    UCUser self;
    self.id = 9;

    UCUser profile;
    profile.profile = true;
    profile.name = u"Caixas"_s;
    UCUser nameless = user;
    nameless.name = u"  "_s;
    UCUser loginless = user;
    loginless.login = u""_s;
    UCUser saved = user;
    // Same id as `self`, so the login's owner is the user being edited; `other`, with id 7, is a
    // real clash.
    saved.id = 9;

    const struct {
        UCUser user;
        std::optional<UCUser> owner;
        bool isNew;
        QString password, confirmation, expected;
    } cases[] = {
        {user, std::nullopt, true, u"s"_s, u"s"_s, u""_s},
        {nameless, std::nullopt, true, u"s"_s, u"s"_s, u"Informe o nome."_s},
        {loginless, std::nullopt, true, u"s"_s, u"s"_s, u"Informe o login."_s},
        {user, other, true, u"s"_s, u"s"_s, u"O login maria já está em uso."_s},
        {saved, self, false, u""_s, u""_s, u""_s},
        {user, std::nullopt, true, u""_s, u""_s, u"Informe a senha."_s},
        {user, std::nullopt, true, u"s"_s, u"S"_s, u"A senha e a confirmação não conferem."_s},
        {profile, std::nullopt, true, u""_s, u""_s, u""_s},
    };
    // An empty expected text means no problem. An existing user may leave the password blank, a
    // profile needs neither login nor password, and a name of just spaces counts as missing.
    for (const auto& c : cases)
        EXPECT_EQ(ucUserProblem(c.user, c.owner, c.isNew, c.password, c.confirmation), c.expected)
            << c.expected.toStdString();
}
