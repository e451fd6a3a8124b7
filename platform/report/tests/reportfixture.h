/*
 * Builds in memory a complete report description over a small table, ready to be handed to the
 * layout as soon as the struct is constructed. Rectangles and band heights are millimetres. The
 * tests' expected positions are sums of these heights, so changing a height, the row count or a
 * text here means recomputing them.
 */
#pragma once
// A customer listing over 60 rows in two groups, used by the layout and the
// output tests.

#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/text/currency.h"

#include <memory>

struct ListingFixture {
    // `report.detail.data` points at this table without owning it, so the table has to outlive
    // every layout of the report.
    std::unique_ptr<TableData> data;
    Report report;

    ListingFixture() {
        std::vector<QVariantList> rows;
        // Rows of one group are consecutive, 1 to 30 and then 31 to 60, so the key changes just
        // once. Code 1 gives "Cliente 01" with a balance of 150, code 60 a balance of 6050.
        for (int i = 1; i <= 60; ++i)
            rows.push_back({i, QStringLiteral("Cliente %1 Conceição").arg(i, 2, 10, QChar(u'0')),
                            i <= 30 ? QStringLiteral("Atacado") : QStringLiteral("Varejo"),
                            QVariant::fromValue(Currency(i * 100 + 50))});
        data = std::make_unique<TableData>(QStringList{"codigo", "nome", "grupo", "saldo"}, std::move(rows));

        report.title = QStringLiteral("Relação de clientes");
        report.pageHeader = ReportBand(BandType::PageHeader, "cabecalho", 15);
        report.pageHeader->add(ReportElement::label("empresa", {0, 0, 120, 6}, QStringLiteral("Loja Exemplo Ltda.")));
        report.titleBand = ReportBand(BandType::Title, "titulo", 20);
        report.titleBand->add(ReportElement::label("lbtitulo", {0, 5, 190, 10}, QStringLiteral("RELAÇÃO DE CLIENTES")));
        report.columnHeader = ReportBand(BandType::ColumnHeader, "colunas", 8);
        report.columnHeader->add(ReportElement::label("h1", {0, 0, 20, 8}, QStringLiteral("Código")))
            .add(ReportElement::label("h2", {20, 0, 100, 8}, QStringLiteral("Nome")))
            .add(ReportElement::label("h3", {150, 0, 40, 8}, QStringLiteral("Saldo")));

        ReportSection& detail = report.detail;
        detail.data = data.get();
        detail.detail = ReportBand(BandType::Detail, "detalhe", 5);
        detail.detail.add(ReportElement::data("codigo", {0, 0, 20, 5}, "codigo"))
            .add(ReportElement::data("nome", {20, 0, 100, 5}, "nome"))
            .add(ReportElement::data("saldo", {150, 0, 40, 5}, "saldo", "#,##0.00"));
        ReportGroup group;
        group.keyField = "grupo";
        group.header = ReportBand(BandType::GroupHeader, "grupo", 8);
        group.header->add(ReportElement::data("grupo", {0, 0, 100, 8}, "grupo"));
        group.footer = ReportBand(BandType::GroupFooter, "totalgrupo", 6);
        group.footer->add(ReportElement::data("fimgrupo", {0, 0, 100, 6}, "grupo"));
        // The group is copied into the section, so it has to be complete by now.
        detail.groups.push_back(group);

        report.summary = ReportBand(BandType::Summary, "resumo", 10);
        // The count is a fixed text and has to follow the loop above.
        report.summary->add(ReportElement::label("total", {0, 0, 100, 10}, QStringLiteral("Total de clientes: 60")));
        report.pageFooter = ReportBand(BandType::PageFooter, "rodape", 10);
        report.pageFooter->add(ReportElement::pageNumber({140, 0, 50, 10}));
    }
};
