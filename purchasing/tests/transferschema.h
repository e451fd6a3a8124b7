#pragma once
// A transfer's NF-e file judged by the official schema (of the Schemas folder
// beside the program), once signed as a note is before it goes anywhere.

#include <QString>

struct CertificadosTeste;

// The schema's complaint about the file at `path`, empty when it has none;
// `folder` takes the certificate the signature is made with.
QString transferSchemaComplaint(const QString& path, const QString& folder, const CertificadosTeste& certificates);
