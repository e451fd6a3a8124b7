#pragma once
// Process-wide set-up of libxml2 and of xmlsec with its OpenSSL engine, done
// once on first use and undone when the program ends.

#include <QString>

// libxml2: threads, parser and XPath ready.
void IniciarLibXml2();
// xmlsec (after libxml2) with the named crypto engine; "mscrypto" is served
// by "openssl". Throws EZEDuDFeException with the reason.
void IniciarXmlSec(const QString& motorCripto = QStringLiteral("openssl"));
