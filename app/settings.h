#pragma once
// The installation settings of juxdados.ini, read once at start from the
// program folder (never the current directory). Every key has its default;
// a missing file gives all of them. Flags are the one-letter texts "S"/"N",
// compared exactly by their users.

#include "platform/text/currency.h"

#include <QString>

struct Settings {
    // [BANCO] database and files; "1" or empty BAN = no database.
    QString Banco = "1";
    QString Sqlite = "1";
    QString Ven = "1";
    int Terminal = 0;

    // Store and screens.
    QString TipoLoja = "COME";
    QString TipoTela = "NORMAL";
    QString Tela = "TELA";
    QString Tema = "S";
    QString ExibeAgenda = "N";
    QString Vlig = "N";
    QString PesqProd = "L";
    QString PesqCli = "I";
    int TipoCProd = 1;  // [CONFIG]
    QString CorBaixado = "Preto";  // [CONFIG]

    // Sales and stock options.
    QString GravaVendasAvulsas = "S";
    QString QtdVenda = "1";
    QString Pro = "PRO";
    QString Caderno = "N";
    QString TrgEstoque = "N";
    QString BxEst = "S";
    QString GravaRec = "S";
    int Vencidos = 18000;
    Currency DescontoMax = 100;  // read as a whole number of percent
    int FormaPadrao = 99;
    QString EnterTelaPg = "N";
    QString EntradaBalcao = "N";
    QString ExtReceb = "N";
    QString Formula = "FORMULA INVALIDA";
    int Troca = 0;
    QString CompraRef = "N";  // [CONFIG]
    QString CodProdLivre = "N";
    int UnitXml = 1;
    QString Cep = "N";
    int Cidade = 0;

    // Printing.
    QString Bobina = "LPT1";
    QString BobinaUsb = "ERRO NA BOBINA USB";
    QString BobinaM = "X";
    int Compacta = 0;
    QString CortaBobina = "S";
    int ViasBobina = 1;
    int ViasRecibo = 1;
    QString Recibo = "A4";
    int AvancoVen = 7;
    int AvancoRec = 7;
    QString ImpPedido = "1";
    QString ImpPedidoModelo = "1";
    QString ImpCarne = "1";
    QString ImpCarneModelo = "1";
    QString Pedido2Linhas = "N";  // [CONFIG]
    QString Pedido2Colunas = "N";  // [CONFIG]
    QString TipoImpEtq = "PPLA";
    int ComCus = 0;

    // Finance and invoices.
    QString SaldoPed = "S";
    QString Movf = "movf";
    QString AbreNumNota = "1";
    QString AbreNumPedido = "1";
    QString Fatura = "N";
    QString NfDescr = "N";
    QString ExcluirTudo = "N";

    // True when BAN names a database to connect to.
    bool hasDatabase() const { return !Banco.isEmpty() && Banco != u"1"; }
};

// The settings file of the program folder `programFolder` (with or without a
// trailing separator). A missing or unreadable file gives every default.
Settings readSettings(const QString& programFolder);
QString settingsFilePath(const QString& programFolder);
// The database BAN names: a local path written relative to the program folder
// (as the first start writes it) lies in that folder, wherever the program is
// started from; a server's "host:path" and an absolute path stand as written.
QString databaseBesideProgram(const QString& setting, const QString& programFolder);

// The settings of this run, filled once at start by the data module.
inline Settings gSettings;

// Each setting under its global name.
inline QString& gBanco = gSettings.Banco;
inline QString& gSqlite = gSettings.Sqlite;
inline QString& gVen = gSettings.Ven;
inline int& gTerminal = gSettings.Terminal;
inline QString& gTipoLoja = gSettings.TipoLoja;
inline QString& gTipoTela = gSettings.TipoTela;
inline QString& gTela = gSettings.Tela;
inline QString& gTema = gSettings.Tema;
inline QString& gExibeAgenda = gSettings.ExibeAgenda;
inline QString& gVlig = gSettings.Vlig;
inline QString& gPesqProd = gSettings.PesqProd;
inline QString& gPesqCli = gSettings.PesqCli;
inline int& gTipoCProd = gSettings.TipoCProd;
inline QString& gCorBaixado = gSettings.CorBaixado;
inline QString& gGravaVendasAvulsas = gSettings.GravaVendasAvulsas;
inline QString& gQtdVenda = gSettings.QtdVenda;
inline QString& gPro = gSettings.Pro;
inline QString& gCaderno = gSettings.Caderno;
inline QString& gTrgEstoque = gSettings.TrgEstoque;
inline QString& gBxEst = gSettings.BxEst;
inline QString& gGravaRec = gSettings.GravaRec;
inline int& gVencidos = gSettings.Vencidos;
inline Currency& gDescontoMax = gSettings.DescontoMax;
inline int& gFormaPadrao = gSettings.FormaPadrao;
inline QString& gEnterTelaPg = gSettings.EnterTelaPg;
inline QString& gEntradaBalcao = gSettings.EntradaBalcao;
inline QString& gExtReceb = gSettings.ExtReceb;
inline QString& gFormula = gSettings.Formula;
inline int& gTroca = gSettings.Troca;
inline QString& gCompraRef = gSettings.CompraRef;
inline QString& gCodProdLivre = gSettings.CodProdLivre;
inline int& gUnitXml = gSettings.UnitXml;
inline QString& gCep = gSettings.Cep;
inline int& gCidade = gSettings.Cidade;
inline QString& gBobina = gSettings.Bobina;
inline QString& gBobinaUsb = gSettings.BobinaUsb;
inline QString& gBobinaM = gSettings.BobinaM;
inline int& gCompacta = gSettings.Compacta;
inline QString& gCortaBobina = gSettings.CortaBobina;
inline int& gViasBobina = gSettings.ViasBobina;
inline int& gViasRecibo = gSettings.ViasRecibo;
inline QString& gRecibo = gSettings.Recibo;
inline int& gAvancoVen = gSettings.AvancoVen;
inline int& gAvancoRec = gSettings.AvancoRec;
inline QString& gImpPedido = gSettings.ImpPedido;
inline QString& gImpPedidoModelo = gSettings.ImpPedidoModelo;
inline QString& gImpCarne = gSettings.ImpCarne;
inline QString& gImpCarneModelo = gSettings.ImpCarneModelo;
inline QString& gPedido2Linhas = gSettings.Pedido2Linhas;
inline QString& gPedido2Colunas = gSettings.Pedido2Colunas;
inline QString& gTipoImpEtq = gSettings.TipoImpEtq;
inline int& gComCus = gSettings.ComCus;
inline QString& gSaldoPed = gSettings.SaldoPed;
inline QString& gMovf = gSettings.Movf;
inline QString& gAbreNumNota = gSettings.AbreNumNota;
inline QString& gAbreNumPedido = gSettings.AbreNumPedido;
inline QString& gFatura = gSettings.Fatura;
inline QString& gNfDescr = gSettings.NfDescr;
inline QString& gExcluirTudo = gSettings.ExcluirTudo;
