/*
 * Fills a Settings object from the INI file by walking two tables that tie a section and key to a
 * member, one for texts and one for integers. Two values need more than a table row: the discount
 * limit, which is a Currency, and the database path, which is resolved against the program folder
 * once it has been read. Defaults come from the initialisers in Settings, except that the discount
 * limit's 100 is repeated in the read.
 */
#include "app/settings.h"

#include "platform/settings/inifile.h"

#include <QDir>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Ties one key to the member it fills. The pointer to member lets a single loop assign every text
// setting.
struct TextKey {
    const char16_t* section;
    const char16_t* key;
    QString Settings::*member;
};

// Kept apart from TextKey because a pointer to an int member has another type than one to a
// QString member.
struct IntegerKey {
    const char16_t* section;
    const char16_t* key;
    int Settings::*member;
};

// In this file a bare Banco is this section name; the database setting is reached as
// Settings::Banco or settings.Banco.
constexpr char16_t Banco[] = u"BANCO";
constexpr char16_t Config[] = u"CONFIG";

// A member without a row here or in the integer table, and without a read of its own, silently
// keeps its default.
const TextKey textKeys[] = {
    {Banco, u"BAN", &Settings::Banco},
    {Banco, u"SQLITE", &Settings::Sqlite},
    {Banco, u"VEN", &Settings::Ven},
    {Banco, u"TIPO_LOJA", &Settings::TipoLoja},
    {Banco, u"TIPO_TELA", &Settings::TipoTela},
    {Banco, u"TELA", &Settings::Tela},
    {Banco, u"TEMA", &Settings::Tema},
    {Banco, u"EXIBEAGENDA", &Settings::ExibeAgenda},
    {Banco, u"VLIG", &Settings::Vlig},
    {Banco, u"PESQPROD", &Settings::PesqProd},
    {Banco, u"PESQCLI", &Settings::PesqCli},
    {Config, u"CORBAIXADO", &Settings::CorBaixado},
    {Banco, u"GRAVA_VENDAS_AVULSAS", &Settings::GravaVendasAvulsas},
    {Banco, u"QTDVENDA", &Settings::QtdVenda},
    {Banco, u"PRO", &Settings::Pro},
    {Banco, u"CADERNO", &Settings::Caderno},
    {Banco, u"TRGESTOQUE", &Settings::TrgEstoque},
    {Banco, u"BXEST", &Settings::BxEst},
    {Banco, u"GRAVAREC", &Settings::GravaRec},
    {Banco, u"ENTERTELAPG", &Settings::EnterTelaPg},
    {Banco, u"ENTRADABALCAO", &Settings::EntradaBalcao},
    {Banco, u"EXTRECEB", &Settings::ExtReceb},
    {Banco, u"FORMULA", &Settings::Formula},
    {Config, u"COMPRAREF", &Settings::CompraRef},
    {Banco, u"CODPRODLIVRE", &Settings::CodProdLivre},
    {Banco, u"CEP", &Settings::Cep},
    {Banco, u"BOBINA", &Settings::Bobina},
    {Banco, u"BOBINAUSB", &Settings::BobinaUsb},
    {Banco, u"BOBINAM", &Settings::BobinaM},
    {Banco, u"CORTABOBINA", &Settings::CortaBobina},
    {Banco, u"RECIBO", &Settings::Recibo},
    {Banco, u"IMP_PEDIDO", &Settings::ImpPedido},
    {Banco, u"IMP_PEDIDO_MODELO", &Settings::ImpPedidoModelo},
    {Banco, u"IMP_CARNE", &Settings::ImpCarne},
    {Banco, u"IMP_CARNE_MODELO", &Settings::ImpCarneModelo},
    {Config, u"PEDIDO2LINHAS", &Settings::Pedido2Linhas},
    {Config, u"PEDIDO2COLUNAS", &Settings::Pedido2Colunas},
    {Banco, u"TIPOIMPETQ", &Settings::TipoImpEtq},
    {Banco, u"SALDOPED", &Settings::SaldoPed},
    {Banco, u"MOVF", &Settings::Movf},
    {Banco, u"ABRENUMNOTA", &Settings::AbreNumNota},
    {Banco, u"ABRENUMPEDIDO", &Settings::AbreNumPedido},
    {Banco, u"FATURA", &Settings::Fatura},
    {Banco, u"NFDESCR", &Settings::NfDescr},
    {Banco, u"EXCLUIRTUDO", &Settings::ExcluirTudo},
};

const IntegerKey integerKeys[] = {
    {Banco, u"TERMINAL", &Settings::Terminal},     {Config, u"TIPOCPROD", &Settings::TipoCProd},
    {Banco, u"VENCIDOS", &Settings::Vencidos},     {Banco, u"FORMAPADRAO", &Settings::FormaPadrao},
    {Banco, u"TROCA", &Settings::Troca},           {Banco, u"UNITXML", &Settings::UnitXml},
    {Banco, u"CIDADE", &Settings::Cidade},         {Banco, u"COMPACTA", &Settings::Compacta},
    {Banco, u"VIASBOBINA", &Settings::ViasBobina}, {Banco, u"VIASRECIBO", &Settings::ViasRecibo},
    {Banco, u"AVANCOVEN", &Settings::AvancoVen},   {Banco, u"AVANCOREC", &Settings::AvancoRec},
    {Banco, u"COMCUS", &Settings::ComCus},
};

}  // namespace

QString settingsFilePath(const QString& programFolder) { return QDir(programFolder).filePath(u"juxdados.ini"_s); }

// With the program folder "/opt/app", "dados/x.fdb" becomes "/opt/app/dados/x.fdb" and "../x.fdb"
// becomes "/opt/x.fdb".
QString databaseBesideProgram(const QString& setting, const QString& programFolder) {
    const QString path = setting.trimmed();
    // Empty and "1" mean no database and must not turn into paths, or hasDatabase() would answer
    // true. The colon test covers both "host:path" and a drive letter.
    if (path.isEmpty() || path == u"1"_s || path.contains(u':') || QDir::isAbsolutePath(path)) return setting;
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(path));
}

Settings readSettings(const QString& programFolder) {
    Settings settings;
    try {
        // Opened before any member is assigned, so a throw here leaves the defaults untouched.
        const IniFile ini(settingsFilePath(programFolder));
        // The member's present value is passed as the fallback, so a missing key keeps its
        // initialiser.
        for (const auto& k : textKeys) settings.*k.member = ini.readString(k.section, k.key, settings.*k.member);
        for (const auto& k : integerKeys) settings.*k.member = ini.readInteger(k.section, k.key, settings.*k.member);
        settings.DescontoMax = ini.readInteger(Banco, u"DESCONTOMAX", 100);
        // Has to follow the text loop, which is what puts the BAN value into this member.
        settings.Banco = databaseBesideProgram(settings.Banco, programFolder);
    } catch (const std::runtime_error&) {
        // An unreadable file is not reported: every key keeps its default.
    }
    return settings;
}
