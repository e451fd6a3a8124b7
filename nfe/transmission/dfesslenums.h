#pragma once
// Choices of the security facade: back-end presets and back-ends, store
// location, kind of certificate, form of a digest. The order of the members
// is stored by position in the company's settings.

#include "nfe/model/ssldgst.h"

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomVelmorSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };
enum class TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum class TTipoCertificado { tcDesconhecido, tcA1, tcA3 };
enum class TSaidaHash { shHexa, shBase64, shBinario };
