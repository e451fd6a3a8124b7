/*
 * Builds the layouts of four printed forms and hands them to the report engine. Each constructor
 * sets the title, page and bands of its RLReport1 and points the detail band at the selection;
 * pages are made only when layout() or preview() is called. The selection is held by address, so
 * it must outlive the form. Positions are in millimetres, and the field names given to the data
 * elements are what ties a layout to the rows. The company name is looked up separately and passed
 * in by the caller.
 */
#include "masterdata/cardreports.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace {

const QSizeF letter{215.9, 279.4};

QFont face(int points, bool bold = false, bool italic = false, const QString& family = u"DejaVu Sans"_s) {
    QFont font(family, points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Takes the element by value and returns the changed copy, so calls can be nested inside add().
// Vertical centring is always added, so callers pass the horizontal alignment alone.
ReportElement styled(ReportElement element, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft) {
    element.font = font;
    element.alignment = alignment | Qt::AlignVCenter;
    return element;
}

// A caption in bold over its value, at `left` millimetres, `width` wide.
void captioned(ReportBand& band, double top, double left, double width, const QString& caption, const QString& field) {
    // The caption takes 4 mm and the value 4.5 below it, 8.5 in all, which fits the 9 mm step
    // between rows in framedCard.
    band.add(styled(ReportElement::label(u"lbl"_s + field, {left, top, width, 4}, caption), face(8, true)));
    band.add(styled(ReportElement::data(field, {left, top + 4, width, 4.5}, field), face(8)));
}

// Company, title and page number.
ReportBand pageHeader(const QString& company, const QString& title, double width) {
    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 16);
    header.add(
        styled(ReportElement::label(u"empresa"_s, {0, 0, width, 7}, company), face(12, true, true), Qt::AlignHCenter));
    // The title stops 30 mm short of the right edge to leave that room for the page number on the
    // same line.
    header.add(styled(ReportElement::label(u"titulo"_s, {0, 8, width - 30, 6}, title), face(10, true)));
    header.add(styled(ReportElement::pageNumber({width - 30, 8, 30, 6}, u"Página {page}"_s), face(8), Qt::AlignRight));
    return header;
}

// The texts are only pointed to, not copied, which works because the callers pass string literals.
struct Slot {
    double left, width;
    const char16_t* caption;
    const char16_t* field;
};

// Rows start at 1 mm and step by 9, but the notes sit at notesTop whatever the number of rows.
// Three rows start at 1, 10 and 19 and end at 27.5, just above notes at 28; a fourth row needs a
// larger notesTop.
ReportBand framedCard(double width, std::initializer_list<std::initializer_list<Slot>> rows, double notesTop,
                      const QString& notesField) {
    // The 10 mm after notesTop hold the notes caption (4), its value (4.5) and the closing line at
    // 9.5. With notesTop 28 a card is 38 mm tall.
    ReportBand band(BandType::Detail, u"detalhe"_s, notesTop + 10);
    band.add(ReportElement::line({0, 0, width, 0}));
    double top = 1;
    for (const auto& row : rows) {
        for (const Slot& slot : row)
            captioned(band, top, slot.left, slot.width, QString::fromUtf16(slot.caption),
                      QString::fromUtf16(slot.field));
        top += 9;
    }
    band.add(styled(ReportElement::label(u"lblobsv"_s, {0, notesTop, 30, 4}, u"Observações"_s), face(8, true)));
    band.add(styled(ReportElement::data(notesField, {0, notesTop + 4, width, 4.5}, notesField), face(8)));
    band.add(ReportElement::line({0, notesTop + 9.5, width, 0}));
    return band;
}

}  // namespace

PageModel CardReport::layout() { return layoutReport(RLReport1); }

// Lays the report out anew on each call, so it shows the rows as they stand at that moment.
void CardReport::preview() {
    PrintSettings settings;
    settings.preview = true;
    outputPages(layout(), settings);
}

QString cardReportCompany() {
    Dataset& companies = *dmvend->tblempresa;
    // A table found closed is opened and left open; one already open is used as it is, and locate
    // moves its current record.
    if (!companies.isActive()) companies.open();
    return companies.locate(u"EMP_EMPRESA"_s, 1) ? companies.fieldByName(u"EMP_DESCRICAO"_s).asString()
                                                 : u"EMPRESA SEM PARÂMETRO"_s;
}

Tfrmficha::Tfrmficha(ReportData& selection, const QString& company) {
    RLReport1.title = u"Ficha Cadastral de Clientes"_s;
    RLReport1.pageSize = letter;
    // Asked only after the page size is set, since the printable width follows from it. The slots
    // below use fixed positions up to 159 + 36 = 195 mm and do not shrink with a narrower page.
    const double width = RLReport1.printableWidth();
    RLReport1.pageHeader = pageHeader(company, u"FICHA CADASTRAL DE CLIENTES"_s, width);
    RLReport1.detail.data = &selection;
    // Each slot is left, width, caption and field. A CardSelectionData looks the field up as a map
    // key, where upper and lower case differ: a misspelt name prints blank and raises no error.
    RLReport1.detail.detail = framedCard(width,
                                         {{{0, 18, u"Código", u"Cli_codigo"},
                                           {20, 80, u"Nome", u"Cli_nome"},
                                           {102, 55, u"Endereço", u"Cli_endereco"},
                                           {159, 36, u"Bairro", u"Cli_bairro"}},
                                          {{0, 60, u"Cidade", u"cidade"},
                                           {62, 8, u"UF", u"Cli_estado"},
                                           {72, 20, u"CEP", u"Cli_cep"},
                                           {94, 32, u"Telefone", u"Cli_telefone"},
                                           {128, 32, u"Fax", u"Cli_fax"}},
                                          // The documents on a row of their own: their captions and values
                                          // need the room a shared row does not leave.
                                          {{0, 25, u"Data Cad.", u"Cli_dtatualiza"},
                                           {27, 40, u"Inscr.Estadual", u"Cli_inscrest"},
                                           {69, 40, u"CNPJ", u"Cli_cgc"},
                                           {111, 32, u"CPF", u"Cli_cpf"}}},
                                         28, u"Cli_obsv"_s);
}

Tfrmficha1::Tfrmficha1(ReportData& selection, const QString& company) {
    RLReport1.title = u"Ficha Cadastral de Clientes"_s;
    RLReport1.pageSize = letter;
    const double width = RLReport1.printableWidth();
    ReportBand header = pageHeader(company, u"FICHA CADASTRAL DE CLIENTES"_s, width);
    // The shared header is 16 mm tall; the 6 added here take the column captions, placed from 16
    // to 21, inside the frame.
    header.height = 22;
    header.add(ReportElement::rectangle({0, 0, width, 22}));
    // One table places both the captions and the values, which keeps them aligned. Neighbouring
    // columns are 1 mm apart: the first ends at 17, the second starts at 18.
    const Slot columns[] = {{1, 16, u"Código", u"Cli_codigo"},
                            {18, 70, u"Nome", u"Cli_nome"},
                            {89, 50, u"Endereço", u"Cli_endereco"},
                            {140, 30, u"Bairro", u"Cli_bairro"},
                            {171, 24, u"Telefone", u"Cli_telefone"}};
    ReportBand line(BandType::Detail, u"detalhe"_s, 5);
    for (const Slot& c : columns) {
        header.add(styled(ReportElement::label(u"lbl"_s + QString::fromUtf16(c.field), {c.left, 16, c.width, 5},
                                               QString::fromUtf16(c.caption)),
                          face(8, true)));
        line.add(styled(
            ReportElement::data(QString::fromUtf16(c.field), {c.left, 0, c.width, 5}, QString::fromUtf16(c.field)),
            face(8)));
    }
    // Assigned after the loop because the report receives a copy; captions added to the local
    // header later would not reach it.
    RLReport1.pageHeader = header;
    RLReport1.detail.data = &selection;
    RLReport1.detail.detail = line;
}

Tfrmetcli1::Tfrmetcli1(ReportData& selection) {
    RLReport1.title = u"Mala Direta"_s;
    RLReport1.pageSize = {217, 279};
    // The margins come before printableWidth() below: 217 less 5 on each side leaves 207 mm, or 69
    // for each of the three columns.
    RLReport1.marginLeft = 5;
    RLReport1.marginTop = 15;
    RLReport1.marginRight = 5;
    RLReport1.marginBottom = 0;
    RLReport1.columns = 3;
    // The divisor must equal columns above, or labels would overlap or leave gaps.
    const double width = RLReport1.printableWidth() / 3;
    // One inch per label: the 264 mm under the top margin hold ten, so a page has up to 30.
    ReportBand label(BandType::Detail, u"etiqueta"_s, 25.4);
    double top = 1;
    for (const char16_t* field : {u"Cli_nome", u"Cli_endereco", u"Cli_bairro", u"cidade", u"Cli_cep"}) {
        const QString name = QString::fromUtf16(field);
        label.add(styled(ReportElement::data(name, {1, top, width - 2, 4.5}, name),
                         face(9, false, false, u"Times New Roman"_s)));
        // The five lines start at 1, 5.6, 10.2, 14.8 and 19.4 and the last ends at 23.9, inside
        // the 25.4 of the label. A sixth would end at 28.5 and not fit.
        top += 4.6;
    }
    RLReport1.detail.data = &selection;
    RLReport1.detail.detail = label;
}

Tfrmfichafor::Tfrmfichafor(ReportData& selection, const QString& company) {
    RLReport1.title = u"Ficha de Fornecedores"_s;
    RLReport1.pageSize = letter;
    const double width = RLReport1.printableWidth();
    RLReport1.pageHeader = pageHeader(company, u"FICHA CADASTRAL DE FORNECEDORES"_s, width);
    RLReport1.detail.data = &selection;
    // The same grid as the customer card, but with no registration date, so the last row starts
    // with the state registration and its slots lie further left.
    RLReport1.detail.detail = framedCard(width,
                                         {{{0, 18, u"Código", u"FOR_CODIGO"},
                                           {20, 80, u"Nome", u"FOR_NOME"},
                                           {102, 55, u"Endereço", u"FOR_ENDERECO"},
                                           {159, 36, u"Bairro", u"FOR_BAIRRO"}},
                                          {{0, 60, u"Cidade", u"CIDADE"},
                                           {62, 8, u"UF", u"FOR_ESTADO"},
                                           {72, 20, u"CEP", u"FOR_CEP"},
                                           {94, 32, u"Telefone", u"FOR_TELEFONE"},
                                           {128, 32, u"Fax", u"FOR_FAX"}},
                                          {{0, 40, u"Inscr.Estadual", u"FOR_INSCREST"},
                                           {42, 40, u"CNPJ", u"FOR_CGC"},
                                           {84, 32, u"CPF", u"FOR_CPF"}}},
                                         28, u"FOR_OBSV"_s);
}
