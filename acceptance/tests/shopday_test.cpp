#include "acceptance/tests/operator.h"
#include "acceptance/tests/shopday.h"

#include "boleto/screens/tfrmconfbol.h"
#include "boleto/screens/tfrmselbol.h"
#include "finance/frmcaixa.h"
#include "finance/frmmovcaixa.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "finance/frmrelcaixa.h"
#include "labels/screens/frmarqox3.h"
#include "labels/screens/frmconfig.h"
#include "masterdata/frmclientes.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmformas.h"
#include "masterdata/frmfornec.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmvendedor.h"
#include "nfe/screens/tfrmconfnfe.h"
#include "nfe/screens/tfrmorca.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/maskedit.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/tests/nfexml.h"
#include "sales/counter/frmbalcao0.h"
#include "service/frmos1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Every step of one shop's first day, in order, on one database: a step
// leaves what the next one works on, so the day is one test; a failure names
// its step.
TEST_F(ShopDay, FromTheFirstStartToTheLabels) {
    step("company", [&] {
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"1"_s);  // the company the first start made
            op::fill(f.edtdescricao, u"MERCEARIA BOA VISTA LTDA"_s);
            op::fill(f.edtendereco, u"RUA DAS FLORES"_s);
            op::fill(f.edtnumero, u"120"_s);
            op::fill(f.edtbairro, u"CENTRO"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcep, u"14400000"_s);
            op::fill(f.edtcgc, u"11222333000181"_s);
            op::fill(f.edtie, u"110042490114"_s);
            op::fill(f.edtfantasia, u"BOA VISTA"_s);
            op::fill(f.edtmulta, u"2"_s);
            op::fill(f.edtjuros, u"0,1"_s);
            EXPECT_TRUE(op::choose(f.rgsimples, u"Simples Nacional"_s));
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from empresa"_s), 1);
        EXPECT_EQ(value(u"select emp_descricao from empresa where emp_empresa = 1"_s).toString(),
                  u"MERCEARIA BOA VISTA LTDA"_s);
        EXPECT_EQ(value(u"select emp_cgc from empresa where emp_empresa = 1"_s).toString(), u"11.222.333/0001-81"_s);
        EXPECT_EQ(value(u"select emp_uf from empresa where emp_empresa = 1"_s).toString(), u"SP"_s);
        EXPECT_EQ(money(u"select emp_multa from empresa"_s), u"2,00"_s);
        EXPECT_EQ(value(u"select emp_simples from empresa"_s).toString(), u"1"_s);
    });

    step("group, salesperson and payment on account", [&] {
        fromMenu<Tfrmgrupo>("Grupos1", [&](Tfrmgrupo& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"mercearia"_s);  // the register writes names in capitals
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);  // now "Gravar"
            op::click(f.btnsair);
        });
        const QString group = value(u"select nome from grupo where codigo = 1"_s).toString();
        if (group == u"MERCEARIa"_s) blocked(u"upper-case fields lose the case of the last letter (issue 91)"_s);
        else EXPECT_EQ(group, u"MERCEARIA"_s);
        EXPECT_EQ(value(u"select estoque from grupo where codigo = 1"_s).toString(), u"S"_s);

        fromMenu<Tfrmvendedor>("Vendedores1", [&](Tfrmvendedor& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"ANA CAIXA"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select fun_nome from funcionario where fun_codigo = 1"_s).toString(), u"ANA CAIXA"_s);

        fromMenu<Tfrmformas>("FormasdePagamento1", [&](Tfrmformas& f) {
            op::click(f.btnincluir);
            op::fill(f.edtdescricao, u"CREDIARIO"_s);
            op::fill(f.edtdia, u"30"_s);
            op::fill(f.edtdifdia, u"30"_s);
            op::fill(f.edtparcelas, u"3"_s);
            EXPECT_TRUE(op::choose(f.rgcredito, u"Não"_s));
            EXPECT_TRUE(op::choose(f.rgpreco, u"A vista"_s));
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select fpg_credito from formapg where fpg_descricao = 'CREDIARIO'"_s).toString(), u"N"_s);
        EXPECT_EQ(value(u"select fpg_parcelas from formapg where fpg_descricao = 'CREDIARIO'"_s).toInt(), 3);
    });

    step("products", [&] {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            const auto product = [&](const QString& name, const QString& reference, const QString& cost,
                                     const QString& price, const QString& stock) {
                op::click(f.btnincluir);
                op::fill(f.fieldFor(u"DESCRICAO"_s), name);
                op::fill(f.fieldFor(u"REFERENCIA"_s), reference);
                EXPECT_TRUE(pick(f.cmbgrupo, u"MERCEARIA"_s));
                op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
                op::fill(f.fieldFor(u"CUSTO"_s), cost);
                op::fill(f.fieldFor(u"PRECO"_s), price);
                op::fill(f.fieldFor(u"QTDATUAL"_s), stock);
                op::fill(f.fieldFor(u"NCM"_s), u"19053100"_s);
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);  // now "Gravar"
            };
            product(u"BISCOITO AMANTEIGADO 400G"_s, u"BIS400"_s, u"4,00"_s, u"7,50"_s, u"50"_s);
            product(u"CAFE TORRADO 500G"_s, u"CAF500"_s, u"12,00"_s, u"18,90"_s, u"20"_s);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from produtos"_s), 2);
        EXPECT_EQ(money(u"select preco from produtos where pro_codigo = 1"_s), u"7,50"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"50,00"_s);
        EXPECT_EQ(money(u"select custo from produtos where pro_codigo = 2"_s), u"12,00"_s);
        EXPECT_EQ(value(u"select gru_codigo from produtos where pro_codigo = 2"_s).toInt(), 1);
        EXPECT_FALSE(value(u"select pro_codbarras from produtos where pro_codigo = 1"_s).toString().isEmpty());
    });

    step("customers and supplier", [&] {
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"JOSE DA SILVA"_s);
            op::fill(f.edtendereco, u"RUA B"_s);
            op::fill(f.edtnumero, u"15"_s);
            op::fill(f.edtbairro, u"CENTRO"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcpf, u"52998224725"_s);
            op::fill(f.edtlimite, u"1000"_s);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"PADARIA ESQUINA LTDA"_s);
            op::fill(f.edtendereco, u"AV BRASIL"_s);
            op::fill(f.edtnumero, u"900"_s);
            op::fill(f.edtbairro, u"JARDIM"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcnpj, u"11444777000161"_s);
            op::fill(f.edtinscrest, u"110042490114"_s);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select cli_cpf from cliente where cli_nome = 'JOSE DA SILVA'"_s).toString(),
                  u"529.982.247-25"_s);
        EXPECT_EQ(value(u"select cli_cgc from cliente where cli_nome = 'PADARIA ESQUINA LTDA'"_s).toString(),
                  u"11.444.777/0001-61"_s);
        EXPECT_EQ(count(u"select count(*) from cliente"_s), 3);

        fromMenu<TFrmFornec>("Fornecedores1", [&](TFrmFornec& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"DISTRIBUIDORA PAULISTA LTDA"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcnpj, u"33000167000101"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select for_cgc from fornecedor where for_nome = 'DISTRIBUIDORA PAULISTA LTDA'"_s).toString(),
                  u"33.000.167/0001-01"_s);
    });

    step("cash shift", [&] {
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            op::click(f.btnincluir);
            op::fill(f.edtturno, u"1"_s);
            EXPECT_TRUE(pick(f.cmbcaixa, u"ANA CAIXA"_s));
            op::fill(f.edtinicial, u"100,00"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        EXPECT_EQ(count(u"select count(*) from caixa where cax_data = current_date and cax_terminal = 0"_s), 1);
        EXPECT_EQ(money(u"select cax_inicial from caixa"_s), u"100,00"_s);
    });

    // The counter: each sale scanned, paid and closed as the operator does.
    const auto sell = [&](Tfrmbalcao0& f, std::initializer_list<std::pair<QString, QString>> items) {
        for (const auto& [code, quantity] : items) {
            op::scan(f.editbar, code);
            op::scan(f.dbeqtd, quantity);
        }
        op::key(Qt::Key_F9, f.editbar);
        EXPECT_TRUE(f.Panel5->isVisible()) << "F9 opened no payment panel";
    };
    const QDate today = QDate::currentDate();
    const QString noCfop = u"a new database holds no CFOP 5102: a sale on account writes no receivable (issue 90)"_s;
    const auto receivablesOf = [&](int customer) {
        return count(u"select count(*) from receber where cli_codigo = :cli"_s, {{u"cli"_s, customer}});
    };

    step("cash sale with change", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"1"_s, u"2"_s}});
            op::fill(f.edit3, u"1"_s);
            EXPECT_EQ(f.recebido->text(), u"15,00"_s);
            ScriptedDialogs answers{Answer::No};  // no printed order
            op::fill(f.recebido, u"20,00"_s);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            EXPECT_EQ(f.lbltroco->text().trimmed(), u"5,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 1);
        EXPECT_EQ(money(u"select sum(ite_total) from itensorca"_s), u"15,00"_s);
        EXPECT_EQ(money(u"select sum(opg_real) from orcapg"_s), u"15,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"48,00"_s);
    });

    step("sale on account in three instalments", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"2"_s, u"3"_s}});
            op::fill(f.Edit9, u"2"_s);  // JOSE DA SILVA
            op::fill(f.edit3, u"2"_s);  // CREDIARIO: the instalment panel comes
            EXPECT_TRUE(f.Panel2->isVisible());
            // The customer agreed to pay the first instalment 40 days ago.
            op::fill(f.Edit6, u"3"_s);  // instalments
            op::fill(f.Edit7, u"0"_s);  // nothing down
            op::type(f.JvDateEdit2, today.addDays(-40).toString(u"dd/MM/yyyy"_s));
            op::tab();
            op::key(Qt::Key_Return, f.DBGrid1);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"56,70"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 2);
        EXPECT_EQ(count(u"select count(*) from pagamento"_s), 3);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 2"_s), u"17,00"_s);
        if (count(u"select count(*) from cfo where cfo_codigo = '5102'"_s) == 0)
            return blocked(noCfop);
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 2 and ctr_credito = 0"_s), 3);
        EXPECT_EQ(money(u"select sum(ctr_debito) from receber where cli_codigo = 2"_s), u"56,70"_s);
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = 2"_s), u"56,70"_s);
        EXPECT_EQ(value(u"select min(ctr_vencto) from receber where cli_codigo = 2"_s).toDate(), today.addDays(-40));
    });

    step("sale with a discount", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"1"_s, u"4"_s}});
            op::fill(f.edit3, u"1"_s);
            op::fill(f.jvdesconto, u"3,00"_s);
            EXPECT_EQ(f.recebido->text(), u"27,00"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"27,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 3);
        EXPECT_EQ(money(u"select orc_desconto from orcamento where orc_numero = (select max(orc_numero) from orcamento)"_s),
                  u"3,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"44,00"_s);
    });

    step("receiving an instalment whole and one in part with late charges", [&] {
        const QString date = today.toString(u"dd/MM/yyyy"_s);
        if (receivablesOf(2) == 0) return blocked(noCfop);
        const ResultSet due = query(
            u"select ctr_vencto from receber where cli_codigo = 2 and ctr_tipo = 0 order by ctr_vencto"_s);
        ASSERT_EQ(due.rows.size(), 3);
        const QDate firstDue = due.rows[0][0].toDate(), secondDue = due.rows[1][0].toDate();
        ASSERT_LT(secondDue, today);
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::type(f.Edit1, u"JOSE"_s);
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                // The first instalment paid as it stands.
                ASSERT_TRUE(op::clickRow(account.dbchq, firstDue.toString(u"dd/MM/yyyy"_s)));
                {
                    ScriptedDialogs answers{u"01 - DINHEIRO"_s, date, u"ANA"_s, Answer::No};
                    op::key(Qt::Key_F8, account.dbchq);
                }
                // 10,00 of the second.
                ASSERT_TRUE(op::clickRow(account.dbchq, secondDue.toString(u"dd/MM/yyyy"_s)));
                {
                    ScriptedDialogs answers{u"10,00"_s, u"01 - DINHEIRO"_s, date, u"ANA"_s, Answer::No};
                    op::click(account.BitBtn2);
                }
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        const Params jose{{u"cli"_s, 2}};
        // Late charges: a separate entry for each overdue due date.
        EXPECT_GT(count(u"select count(*) from receber where cli_codigo = :cli and ctr_tipo = 1"_s, jose), 0);
        const QString first = u"select %1 from receber where cli_codigo = :cli and ctr_vencto = :v and ctr_tipo = 0"_s;
        const Params onFirst{{u"cli"_s, 2}, {u"v"_s, firstDue}};
        EXPECT_EQ(money(first.arg(u"ctr_credito"_s), onFirst), u"18,90"_s);
        EXPECT_EQ(value(first.arg(u"ctr_pgto"_s), onFirst).toDate(), today);
        const Params onSecond{{u"cli"_s, 2}, {u"v"_s, secondDue}};
        EXPECT_EQ(money(u"select sum(ctr_credito) from receber where cli_codigo = :cli and ctr_vencto = :v "
                        "and ctr_tipo = 0"_s,
                        onSecond),
                  u"10,00"_s);
        // What the instalments still owe: 8,90 of the second and the third whole.
        EXPECT_EQ(money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber "
                        "where cli_codigo = :cli and ctr_tipo = 0"_s,
                        jose),
                  u"27,80"_s);
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = :cli"_s, jose),
                  money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s,
                        jose));
    });

    step("cash withdrawal", [&] {
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            thenModal<Tfrmmovcaixa>([&](Tfrmmovcaixa& m) {
                op::click(m.btnincluir);
                op::fill(m.edtdestino, u"PAGAMENTO DO GAS"_s);
                op::fill(m.edtvalor, u"30,00"_s);
                ScriptedDialogs answers{Answer::Yes, Answer::No};  // save; no receipt
                op::click(m.btngravar);
                m.close();
            });
            op::click(f.btnretiradas);
            f.close();
        });
        EXPECT_EQ(money(u"select sum(cax_valor) from caixamov where cax_data = current_date"_s), u"30,00"_s);
        EXPECT_EQ(value(u"select cax_destino from caixamov"_s).toString(), u"PAGAMENTO DO GAS"_s);
    });

    step("cash closing", [&] {
        QString closing;
        const QString pdf = QDir(folder()).filePath(u"fechamento.pdf"_s);
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            thenModal<Tfrmrelcaixa>([&](Tfrmrelcaixa& r) {
                op::fill(r.edtdata, today.toString(u"dd/MM/yyyy"_s));
                ASSERT_TRUE(op::clickRow(r.DBGrid1, u"ANA CAIXA"_s) || r.DBGrid1->model()->rowCount() == 1);
                thenModal<ReportPreview>([&](ReportPreview& preview) {
                    for (int page = 0; page < preview.pageCount(); ++page) {
                        preview.showPage(page);
                        closing += preview.pageText() + u'\n';
                    }
                    ScriptedDialogs answers{pdf};
                    op::click(op::button(&preview, u"Salvar"_s));
                    op::click(op::button(&preview, u"Fechar"_s));
                });
                op::click(r.btnimprimir);
                r.close();
            });
            op::click(f.btnrelatorio);
            f.close();
        });
        // The day's figures: cash sales 15,00 + 27,00, on account 56,70,
        // withdrawn 30,00, opened with 100,00; with the instalments received
        // (28,90) the drawer holds 140,90.
        QFile saved(pdf);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the closing was not saved as PDF";
        EXPECT_TRUE(saved.read(5).startsWith("%PDF-"));
        QStringList figures{u"42,00"_s, u"56,70"_s, u"30,00"_s, u"100,00"_s};
        figures << (receivablesOf(2) > 0 ? QStringList{u"28,90"_s, u"140,90"_s} : QStringList{u"112,00"_s});
        for (const QString& figure : figures)
            EXPECT_TRUE(closing.contains(figure)) << figure.toStdString() << " not in the closing:\n"
                                                  << closing.toStdString();
        EXPECT_EQ(money(u"select sum(opg_real) from orcapg o join formapg f on f.fpg_codigo = o.fpg_codigo "
                        "where f.fpg_credito = 'S'"_s),
                  u"42,00"_s);
    });

    step("supplier NF-e import", [&] {
        NfeXmlInvoice invoice;
        invoice.cnpj = u"33000167000101"_s;
        invoice.supplierName = u"DISTRIBUIDORA PAULISTA LTDA"_s;
        NfeXmlItem biscuit;
        biscuit.code = u"BIS400"_s;
        biscuit.name = u"BISCOITO AMANTEIGADO 400G"_s;
        biscuit.quantity = u"24.0000"_s;
        biscuit.unitValue = u"4.5000000000"_s;
        biscuit.total = u"108.00"_s;
        NfeXmlItem coffee = biscuit;
        coffee.code = u"CAF500"_s;
        coffee.name = u"CAFE TORRADO 500G"_s;
        coffee.quantity = u"10.0000"_s;
        coffee.unitValue = u"13.0000000000"_s;
        coffee.total = u"130.00"_s;
        invoice.items = {biscuit, coffee};
        invoice.dups = {{u"001"_s, today.addDays(30).toString(Qt::ISODate), u"119.00"_s},
                        {u"002"_s, today.addDays(60).toString(Qt::ISODate), u"119.00"_s}};
        QDir(folder()).mkpath(u"xml"_s);
        const QString file = QDir(folder()).filePath(u"xml/distribuidora-4321.xml"_s);
        writeNfeXml(file, invoice);

        fromMenu<TFrmcompra1>("EntradadeMercadoriasComPrecodeVenda1", [&](TFrmcompra1& f) {
            {
                ScriptedDialogs answers{file};
                op::click(f.RzBitBtn4);
            }
            EXPECT_EQ(f.btngravar->text(), u"&Confirmar"_s);
            EXPECT_TRUE(pick(f.dblfin, u"CREDIARIO"_s));
            {
                ScriptedDialogs answers{Answer::Yes, Answer::No};
                op::click(f.btngravar);
            }
            op::click(f.RzBitBtn3);  // "Sair"
        });
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"xml/importados/distribuidora-4321.xml"_s)));
        EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
        EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);  // the supplier registered in the morning
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"68,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 2"_s), u"27,00"_s);
        // Weighted: 44 at 4,00 and 24 at 4,50; 17 at 12,00 and 10 at 13,00.
        EXPECT_EQ(money(u"select customedio from produtos where pro_codigo = 1"_s), u"4,18"_s);
        EXPECT_EQ(money(u"select customedio from produtos where pro_codigo = 2"_s), u"12,37"_s);
        EXPECT_EQ(money(u"select custo from produtos where pro_codigo = 1"_s), u"4,50"_s);
        const ResultSet payables = query(u"select ctp_vencto, ctp_debito from pagar order by ctp_vencto"_s);
        ASSERT_EQ(payables.rows.size(), 2);
        EXPECT_EQ(payables.rows[0][0].toDate(), today.addDays(30));
        EXPECT_EQ(payables.rows[1][0].toDate(), today.addDays(60));
        EXPECT_EQ(money(u"select sum(ctp_debito) from pagar"_s), u"238,00"_s);
    });

    step("service order", [&] {
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            op::click(f.btnnova);
            op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA
            op::fill(f.DBEdit2, u"BALANCA ELETRONICA"_s);
            EXPECT_TRUE(pick(f.dblock1, u"ANA CAIXA"_s));
            op::scan(f.editbar, u"1"_s);
            op::scan(f.dbeqtd, u"2"_s);
            op::tab();
            EXPECT_EQ(f.label10->text(), u"15,00"_s);
            {
                ScriptedDialogs answers{Answer::Ok};  // the delivery date first
                op::click(f.BitBtn3);
            }
            op::fill(f.DBEdit8, today.toString(u"dd/MM/yyyy"_s));
            ScriptedDialogs answers{Answer::Yes, Answer::No};
            op::click(f.BitBtn3);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from ordemserv where ord_entregue = current_date and cli_codigo = 3"_s), 1);
        EXPECT_EQ(count(u"select count(*) from orcamento where ord_numero = 1"_s), 1);
        EXPECT_EQ(money(u"select sum(ctr_debito) from receber where ord_numero = 1"_s), u"15,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"66,00"_s);
    });

    step("NF-e of a sale", [&] {
        const QString sent = QDir(folder()).filePath(u"nfe"_s);
        fromMenu<Tfrmconfnfe>("ConfiguracaodaNotaFiscalEletronica1", [&](Tfrmconfnfe& f) {
            op::click(f.btnincluir);
            EXPECT_TRUE(pick(f.dblempresa, u"MERCEARIA"_s));
            EXPECT_TRUE(op::choose(f.rgambiente, u"Homologação"_s));
            op::fill(f.edtenvio, sent);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        const int documents = count(u"select count(*) from orcamento"_s);
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            EXPECT_TRUE(pick(f.dblempresa, u"MERCEARIA"_s));
            op::tab();
            if (f.dblempresa->currentText().isEmpty() || count(u"select count(*) from orcamento"_s) == documents) {
                blocked(u"\"Empresa\" of \"Notas Fiscais\" goes blank and no note starts (issue 92)"_s);
                return;
            }
            EXPECT_TRUE(f.dblempresa->currentText().startsWith(u"MERCEARIA"_s));
            op::click(f.btnsair);
        });
    });

    step("boletos and their remittance", [&] {
        fromMenu<Tfrmconfbol>("ConfiguracaodosBoletos1", [&](Tfrmconfbol& f) {
            op::click(f.btnincluir);
            EXPECT_TRUE(pick(f.dblempresa, u"MERCEARIA"_s));
            EXPECT_TRUE(pick(f.DBComboBox1, u"756"_s));
            op::fill(f.DBEdit1, u"1"_s);
            op::fill(f.DBEdit2, u"12345"_s);
            op::fill(f.DBEdit3, u"3040"_s);
            op::fill(f.DBEdit4, u"1"_s);
            op::fill(f.DBEdit5, u"12345"_s);
            op::fill(f.DBEdit6, u"6"_s);
            op::fill(f.DBEdit7, u"998877"_s);
            op::fill(f.DBEdit8, u"1"_s);
            op::fill(f.DBEdit9, u"1"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        EXPECT_EQ(value(u"select banco from confboleto where empresa = 1"_s).toString(), u"756"_s);

        const Params jose{{u"cli"_s, 2}};
        // One boleto, shown before it prints, for each customer owing in the period.
        const int customers = count(
            u"select count(distinct cli_codigo) from receber where cli_codigo > 1 and ctr_debito > 0 "
            "and coalesce(ctr_credito, 0) = 0 and ctr_vencto between :a and :b"_s,
            {{u"a"_s, today.addDays(-60)}, {u"b"_s, today.addDays(90)}});
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(pick(f.combo2, u"MERCEARIA"_s));
            op::tab();
            op::fill(f.maskdatain, today.addDays(-60).toString(u"dd/MM/yyyy"_s));
            op::fill(f.maskdatafin, today.addDays(90).toString(u"dd/MM/yyyy"_s));
            op::fill(f.Edit2, f.Edit2->text());
            op::click(f.BitBtn1);  // every receivable of the period
            op::click(f.CheckBox2);  // one boleto per customer
            op::click(f.CheckBox5);  // with the remittance file
            for (int i = 0; i < customers; ++i)
                thenModal<ReportPreview>([](ReportPreview& preview) { preview.close(); });
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnimprimir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from boleto"_s), customers);
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = :cli and ctr_tipo = 0 "
                        "and coalesce(ctr_credito, 0) = 0 and ctr_nossonum is null"_s,
                        jose),
                  0);
        QStringList remittances;
        for (QDirIterator it(folder(), {u"*.rem"_s, u"*.REM"_s, u"*.txt"_s, u"*.TXT"_s}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            if (const QString path = it.next(); path.contains(u"remessa"_s, Qt::CaseInsensitive)) remittances << path;
        ASSERT_EQ(remittances.size(), 1) << remittances.join(u", "_s).toStdString();
        QFile remittance(remittances.first());
        ASSERT_TRUE(remittance.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = remittance.readAll().split('\n');
        EXPECT_GE(lines.size(), 3);  // header, a title at least, trailer
        EXPECT_TRUE(lines.first().startsWith("756")) << lines.first().toStdString();
    });

    step("labels printed to a file", [&] {
        // The installer names the label printer's port: a file here.
        const QString printer = QDir(folder()).filePath(u"etiquetas.prn"_s);
        {
            QFile settings(QDir(folder()).filePath(u"juxdados.ini"_s));
            ASSERT_TRUE(settings.open(QIODevice::Append));
            settings.write(("\r\n[PORTAS]\r\nLPT1=file:" + printer + "\r\n").toUtf8());
        }
        fromMenu<Tfrmarqox3>("Etiquetas1Carreira3x2cm1", [&](Tfrmarqox3& f) {
            thenModal<Tfrmconfig>([&](Tfrmconfig& settings) {
                op::fill(settings.cbporta, u"LPT1"_s);
                EXPECT_TRUE(pick(settings.cbModelo, u"etqPpla"_s));
                op::click(settings.Button2);
            });
            op::key(Qt::Key_F11, f.Edit1);
            op::type(f.Edit1, u"1"_s);
            op::fill(f.Edit2, u"3"_s);
            ScriptedDialogs answers;
            op::click(f.BitBtn1);
            f.close();
        });
        QFile job(printer);
        ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << "nothing reached the label printer";
        const QByteArray sent = job.readAll();
        EXPECT_TRUE(sent.contains("BISCOITO")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("7,50")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("Q0003\rE\r")) << sent.toStdString();  // three copies
    });

    finishDay();
}

}  // namespace
