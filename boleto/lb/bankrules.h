#pragma once
// What differs from bank to bank on a printed boleto. One stateless
// descendant per bank number, found through the bank registry.

#include <QString>
#include <QStringList>
#include <cstdint>

class TLBRemessa;
class TLBTitulo;
struct TLBTextosBoleto;

class LBBankRules {
public:
    virtual ~LBBankRules() = default;

    virtual QString GetNomeBanco() const = 0;
    // Index of the bank's logo in the boleto layout's image list.
    virtual std::uint8_t GetImagem() const = 0;
    virtual QString CalcularDigitoNossoNumero(const TLBTitulo& titulo) const = 0;
    // The 25 characters at positions 20 to 44 of the bar code.
    virtual QString GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const = 0;
    // Rewrites the preset texts in the bank's printed form. Bradesco also
    // replaces the title's default payment place, hence the writable title.
    virtual void FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const = 0;

    // Reads the bank's return file into the container, one title per record;
    // true when the reading ends normally. Banks without a reader refuse.
    virtual bool LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const;
    // Writes the container's titles as the records of the bank's remittance
    // file in its LayoutArquivo, one line per record; true when a file was
    // written. Banks without a writer write nothing.
    virtual bool GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const;
};
