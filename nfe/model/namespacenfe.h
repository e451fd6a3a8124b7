#pragma once
// The namespace attribute every NF-e request message carries.

#include <QStringView>

inline constexpr QStringView NamespaceNFe = u"xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
