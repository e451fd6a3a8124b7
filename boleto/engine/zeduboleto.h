#pragma once
// The boleto component: one payee, one bank selector and the titles of a run.
// It checks and normalises what it is given, prints the titles through its
// linked print driver and writes the run's CNAB remittance file.

#include "boleto/engine/listadeboletos.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zeducedente.h"
#include "boleto/engine/zedutipos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TZEDuBoletoFCClass;

class TZEDuBoleto {
public:
    TZEDuBoleto();
    ~TZEDuBoleto();
    TZEDuBoleto(const TZEDuBoleto&) = delete;
    TZEDuBoleto& operator=(const TZEDuBoleto&) = delete;

    TZEDuBanco& Banco() { return banco_; }
    const TZEDuBanco& Banco() const { return banco_; }
    TZEDuCedente& Cedente() { return cedente_; }
    const TZEDuCedente& Cedente() const { return cedente_; }
    TListadeBoletos& ListadeBoletos() { return titulos_; }
    const TListadeBoletos& ListadeBoletos() const { return titulos_; }

    QString NomeArqRemessa;
    QString DirArqRemessa;
    // Not empty: the file's records wait under its name with this appended,
    // the name held empty, until putRemittanceInPlace (remittancefile.h).
    QString SufixoArqPendente;
    int NumeroArquivo = 0;  // carried; the writers take the GerarRemessa argument
    QDateTime DataArquivo;  // carried; the writers date their headers with now
    TZEDuLayoutRemessa LayoutRemessa = TZEDuLayoutRemessa::c400;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;

    // Two-way link with the print driver: setting either side sets both and
    // detaches the previous partner; a destroyed partner is dropped.
    TZEDuBoletoFCClass* ZEDuBoletoFC() const { return boletoFC_; }
    void SetZEDuBoletoFC(TZEDuBoletoFCClass* driver);

    // A new title with the defaults of the bank and payee, appended to the list.
    TZEDuTitulo& AdicionarTitulo();
    // Checks bank and payee, then prints every title through the print driver.
    void Imprimir();
    // What Imprimir checks, and every title's printed fields made: throws
    // what printing them would refuse, prints nothing.
    void Verificar();
    // Writes the remittance file of every title and returns its path; never
    // over a file already there (RemittanceFileTaken). With a
    // SufixoArqPendente the path is only held until the file is put in place.
    QString GerarRemessa(int numeroRemessa);
    // Appends the standard instruction sentences of a title.
    void AdicionarMensagensPadrao(const TZEDuTitulo& titulo, QStringList& linhas) const;
    void VerificarDadosCedente() const;
    // Same checks; the name the bank layouts use.
    void ValidarCedente() const { VerificarDadosCedente(); }

private:
    friend class TZEDuBoletoFCClass;

    void verificarParaImprimir() const;

    TZEDuBanco banco_{this};
    TZEDuCedente cedente_{*this};
    TListadeBoletos titulos_;
    TZEDuBoletoFCClass* boletoFC_ = nullptr;
};
