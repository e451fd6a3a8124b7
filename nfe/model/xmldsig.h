/*
 * Holds the URIs by which an XML signature names its namespace, canonicalization, transform,
 * signature and digest methods; they are identifiers matched character for character.
 */
#pragma once
// Algorithm identifiers of XMLDSig and its companions.

#include <QStringView>

namespace XmlDsig {
inline constexpr QStringView Namespace = u"http://www.w3.org/2000/09/xmldsig#";
// Inclusive Canonical XML 1.0, the form that leaves comments out.
inline constexpr QStringView C14N = u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr QStringView Enveloped = u"http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr QStringView RsaSha1 = u"http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr QStringView Sha1 = u"http://www.w3.org/2000/09/xmldsig#sha1";
// The SHA-2 signature and digest names come from different namespaces, so neither can be derived
// from the other.
inline constexpr QStringView RsaSha256 = u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr QStringView Sha256 = u"http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr QStringView RsaSha512 = u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr QStringView Sha512 = u"http://www.w3.org/2001/04/xmlenc#sha512";
}  // namespace XmlDsig
