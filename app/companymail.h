#pragma once
// A company's mail through the program's own SMTP client: the account of the
// company's NF-e configuration row, sent while a window shows that it is
// working and lets the operator give up, and the outcome told.

#include "app/sendmailmessage.h"

#include <optional>

struct MailMessage;
struct SmtpAccount;

// Sends through the program's SMTP client while a window shows that it is
// working, with "Cancelar"; the program goes on drawing. False when the
// operator gave up; throws as sendMail does, its failure's own words written
// to the error log first.
bool sendMailShowingWork(const SmtpAccount& account, const MailMessage& message);

// The account of the NF-e configuration row of `company` (the password as
// stored); nothing when the settings file or the row is missing.
std::optional<ReportMailServer> companyMailServer(int company);

// What keeps `message` from going, as the operator reads it after "O e-mail
// não foi enviado!": the company's own address missing, or no recipient.
// Empty when it can go.
QString missingMailAddress(const MailMessage& message);

// Why `company` cannot mail through the program: no NF-e configuration row,
// or no SMTP server in it. Empty when it can.
QString missingMailAccount(int company);

// Sends `message` with the account of `company` and tells the operator: "O
// e-mail foi enviado com sucesso!", or "O e-mail não foi enviado!" with the
// reason (and `where`, when given, on a line of its own: where the file
// stays). True when the server took the message.
bool sendCompanyMail(int company, const MailMessage& message, const QString& where = {});
