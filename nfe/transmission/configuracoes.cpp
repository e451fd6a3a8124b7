/*
 * Builds the five branches of a settings tree and runs copying, saving and loading through them in
 * one fixed order. A document kind supplies its own general and files branches through factory
 * functions handed to the protected constructor. The branches reach the owner, the facade and the
 * shared values through the tree they belong to.
 */
#include "nfe/transmission/configuracoes.h"

#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/resptecconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedudfe.h"

using namespace Qt::StringLiterals;

namespace {
// Returns the derived branch as a pointer to its base, so that an instance matches the CriarGeral
// or CriarArquivos function type.
template <typename Ramo, typename Base>
std::unique_ptr<Base> criar(TConfiguracoes& raiz) {
    return std::make_unique<Ramo>(raiz);
}
}  // namespace

TConfiguracoes::TConfiguracoes(TZEDuDFe* dono)
    : TConfiguracoes(dono, criar<TGeralConf, TGeralConf>, criar<TArquivosConf, TArquivosConf>) {}

// Branches receive the tree while it is still being built: the owner is already set, but the later
// branches do not exist yet.
TConfiguracoes::TConfiguracoes(TZEDuDFe* dono, CriarGeral criarGeral, CriarArquivos criarArquivos)
    : dono_(dono), geral_(criarGeral(*this)), webServices_(std::make_unique<TWebServicesConf>(*this)),
      certificados_(std::make_unique<TCertificadosConf>(*this)), arquivos_(criarArquivos(*this)),
      respTec_(std::make_unique<TRespTecConf>(*this)) {}

// Defined here because unique_ptr needs the complete branch types, which the header only declares.
TConfiguracoes::~TConfiguracoes() = default;

// The owner, SessaoIni and PastaSegredos stay those of this tree.
void TConfiguracoes::Copiar(const TConfiguracoes& origem) {
    geral_->Copiar(origem.Geral());
    webServices_->Copiar(origem.WebServices());
    certificados_->Copiar(origem.Certificados());
    arquivos_->Copiar(origem.Arquivos());
    respTec_->Copiar(origem.RespTec());
}

void TConfiguracoes::GravarIni(IniFile& ini) const {
    geral_->GravarIni(ini);
    webServices_->GravarIni(ini);
    certificados_->GravarIni(ini);
    arquivos_->GravarIni(ini);
    respTec_->GravarIni(ini);
}

void TConfiguracoes::LerIni(IniFile& ini) {
    geral_->LerIni(ini);
    webServices_->LerIni(ini);
    certificados_->LerIni(ini);
    arquivos_->LerIni(ini);
    respTec_->LerIni(ini);
}

TConfiguracoesNFe::TConfiguracoesNFe(TZEDuDFe* dono)
    : TConfiguracoes(dono, criar<TGeralConfNFe, TGeralConf>, criar<TArquivosConfNFe, TArquivosConf>) {
    SessaoIni = u"NFe"_s;
    WebServices().NomeArqServicos = u"ZEDuNFeServicos"_s;
}

// The cast holds because the constructor builds this branch as a TGeralConfNFe.
TGeralConfNFe& TConfiguracoesNFe::Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }

TArquivosConfNFe& TConfiguracoesNFe::Arquivos() const {
    return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
}

TZEDuDFe* TRamoConf::Componente() const { return FConfiguracoes.Owner(); }

TDFeSSL* TRamoConf::DFeSSL() const { return Componente() ? &Componente()->SSL() : nullptr; }

const QString& TRamoConf::SessaoIni() const { return FConfiguracoes.SessaoIni; }

const QString& TRamoConf::PastaSegredos() const {
    // The program folder is looked up on first use and then kept in the tree, where the other
    // branches find it.
    if (FConfiguracoes.PastaSegredos.isEmpty()) FConfiguracoes.PastaSegredos = PastaPrograma();
    return FConfiguracoes.PastaSegredos;
}
