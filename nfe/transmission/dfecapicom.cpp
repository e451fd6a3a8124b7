/*
 * Loads a certificate by running the base class's load and then applying rules of its own: a
 * serial number is looked at before a file, and one of the two must be set. The picker stores the
 * chosen number in the facade and goes through the same load, which reads it from there.
 */
#include "nfe/transmission/dfecapicom.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"

using namespace Qt::StringLiterals;

TDFeCapicom::TDFeCapicom(TDFeSSL& dfeSSL) : TDFeWinCrypt(dfeSSL) {}

TDFeCapicom::~TDFeCapicom() = default;

void TDFeCapicom::CarregarCertificado() {
    TDFeWinCrypt::CarregarCertificado();
    // Unmarked until the last step, so an exception from the checks below leaves the certificate
    // marked as not loaded.
    MarcarCarregado(false);
    if (const QString serie = FpDFeSSL.NumeroSerie(); !serie.isEmpty()) {
        // Taken from the store by serial number, unless it is the certificate
        // of the file or data loaded above.
        if (DadosCertificado().NumeroSerie != serie && !CarregarDaStore(serie)) throw EZEDuDFeException(u"Certificado Digital não encontrado!"_s);
    } else if (FpDFeSSL.ArquivoPFX().isEmpty()) {
        if (FpDFeSSL.DadosPFX().isEmpty())
            throw EZEDuDFeException(u"Número de Série do Certificado Digital não especificado !"_s);
        throw EZEDuDFeException(
            u"TDFeCapicom não suporta carga de Certificado por DadosPFX.\r\nUtilize \"NumeroSerie\" ou \"ArquivoPFX\""_s);
    }
    // The file was read into DadosPFX and loaded by the step above.
    const QString thumbPrint = DadosCertificado().ThumbPrint;
    // Thumbprint and DER text are saved before the re-read and written back after it, so they stay
    // those of the load above.
    const QString derBase64 = DadosCertificado().DERBase64;
    LerDadosCertificado(DadosCertificado(), CertificadoCarregado(), true);
    DadosCertificado().ThumbPrint = thumbPrint;
    DadosCertificado().DERBase64 = derBase64;
    MarcarCarregado(true);
}

QString TDFeCapicom::SelecionarCertificado() {
    const QString numeroSerie = EscolherDaStore(u"Certificado(s) Digital(is) disponível(is)"_s,
                                                u"Selecione o Certificado Digital para uso no aplicativo"_s);
    if (numeroSerie.isEmpty()) return {};
    // Must come before the load, which takes the serial number from the facade.
    FpDFeSSL.SetNumeroSerie(numeroSerie);
    CarregarCertificado();
    return DadosCertificado().NumeroSerie;
}
