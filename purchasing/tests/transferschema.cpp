/*
 * Loads a transfer file into an NF-e component, signs it with a test certificate written to the
 * given folder and answers the schema's complaint as text.
 */
#include "purchasing/tests/transferschema.h"

#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/zedunfe.h"

QString transferSchemaComplaint(const QString& path, const QString& folder, const CertificadosTeste& certificates) {
    TZEDuNFe signer;
    TConfiguracoesNFe& conf = signer.Configuracoes();
    conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    conf.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec);
    conf.Certificados().SetArquivoPFX(certificates.GravarPfx(folder));
    conf.Certificados().SetSenha(certificates.senha);
    signer.NotasFiscais().LoadFromFile(path);
    NotaFiscal& note = signer.NotasFiscais()[0];
    note.Assinar();
    // Just the validation is caught. A file that cannot be loaded or signed throws to the caller,
    // so it is not mistaken for a complaint of the schema.
    try {
        note.Validar();
    } catch (const std::exception&) {
        return note.ErroValidacaoCompleto();
    }
    return {};
}
