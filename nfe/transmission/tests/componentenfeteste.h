#pragma once
// A fiscal component of model NF-e for the tests of the component base: the
// configuration, model name, namespace and schema names an NF-e component has.

#include "nfe/model/nfecodes.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/zedudfe.h"

class ComponenteNFeTeste : public TZEDuDFe {
public:
    ComponenteNFeTeste()
        : TZEDuDFe([](TZEDuDFe& dono) -> std::unique_ptr<TConfiguracoes> {
              return std::make_unique<TConfiguracoesNFe>(&dono);
          }) {
        SSL().NameSpaceURI = GetNameSpaceURI();
    }

    TConfiguracoesNFe& Conf() const { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }

    QString GetNomeModeloDFe() const override { return ModeloDFToPrefixo(Conf().Geral().ModeloDF()); }
    QString GetNameSpaceURI() const override { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }
    QString NomeServicoToNomeSchema(const QString& servico) const override {
        bool ok = false;
        const TLayOutNFe layout = ServicoToLayOut(ok, servico);
        return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
    }
};
