#include "app/testing/reportsheet.h"

#include "platform/net/ziparchive.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/sheetcells.h"
#include "platform/ui/dialogscript.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr double PointsPerMm = 72 / 25.4;

// Where a text's printed words begin and end across the page, in mm.
struct Span {
    double left, right;
    double overlap(const Span& other) const { return std::min(right, other.right) - std::max(left, other.left); }
};

struct Word {
    Span span;
    double middle;  // of its height, mm from the top
    QString text;
};

// The words pdftotext reads on each page, with their boxes.
std::vector<std::vector<Word>> pdfWords(const QString& pdf) {
    QProcess reader;
    reader.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    reader.waitForFinished(120000);
    std::vector<std::vector<Word>> pages;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") pages.emplace_back();
        if (xml.name() != u"word" || pages.empty()) continue;
        const auto at = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble() / PointsPerMm;
        };
        const Span span{at("xMin"), at("xMax")};
        const double middle = (at("yMin") + at("yMax")) / 2;
        pages.back().push_back({span, middle, xml.readElementText()});
    }
    return pages;
}

// The printed words of a text: the run of words on its line that reads as
// it, nearest its box. None when the page does not show it apart.
std::optional<Span> printedSpan(const PageItem& item, const std::vector<Word>& words) {
    const QString wanted = item.text.simplified();
    std::vector<const Word*> line;
    for (const Word& w : words)
        if (w.middle >= item.rect.top() - 0.3 && w.middle <= item.rect.bottom() + 0.3) line.push_back(&w);
    std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->span.left < b->span.left; });
    std::optional<Span> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t first = 0; first < line.size(); ++first) {
        QString joined = line[first]->text;
        size_t last = first;
        while (joined.size() < wanted.size() && last + 1 < line.size()) joined += u' ' + line[++last]->text;
        if (joined != wanted) continue;
        const Span span{line[first]->span.left, line[last]->span.right};
        const double distance = std::abs((span.left + span.right) / 2 - item.rect.center().x());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = span;
        }
    }
    return best;
}

bool isFigure(const QString& text) {
    static const QRegularExpression figure(
        u"^(R\\$ ?)?-?\\d[\\d.]*(,\\d+)?( ?%)?$|^\\d{2}/\\d{2}/\\d{4}( \\d{2}:\\d{2}(:\\d{2})?)?$"_s);
    return figure.match(text.trimmed()).hasMatch();
}

// Whether a workbook cell holds what the page printed: the same text, or the
// number or date it shows.
bool cellShows(const StoredCell& cell, const QString& printed) {
    const QString text = printed.trimmed();
    if (!cell.isNumber()) return cell.text.trimmed() == text;
    const double stored = cell.text.toDouble();
    static const QRegularExpression date(u"^(\\d{2})/(\\d{2})/(\\d{4})(?: (\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"_s);
    if (const auto m = date.match(text); m.hasMatch()) {
        const QDate day(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const double serial = double(QDate(1899, 12, 30).daysTo(day)) +
                              (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60 + m.captured(6).toInt()) /
                                  86400.0;
        return std::abs(stored - serial) < 1e-6;
    }
    QString plain = text;
    plain.remove(u"R$"_s).remove(u' ').remove(u'.').replace(u',', u'.');
    const bool percent = plain.endsWith(u'%');
    if (percent) plain.chop(1);
    bool number = false;
    const double value = plain.toDouble(&number) / (percent ? 100 : 1);
    return number && std::abs(stored - value) <= 1e-9 * std::max(1.0, std::abs(value)) + 5e-5;
}

using SheetRow = std::map<int, StoredCell>;  // by column, from 0

std::map<int, SheetRow> sheetRows(const QString& xlsx) {
    const QMap<QString, StoredCell> cells =
        storedCells(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s), readZipEntry(xlsx, u"xl/sharedStrings.xml"_s),
                    readZipEntry(xlsx, u"xl/styles.xml"_s));
    static const QRegularExpression reference(u"^([A-Z]+)(\\d+)$"_s);
    std::map<int, SheetRow> rows;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const auto m = reference.match(it.key());
        int column = 0;
        for (const QChar letter : m.captured(1)) column = column * 26 + (letter.unicode() - 'A' + 1);
        rows[m.captured(2).toInt()][column - 1] = *it;
    }
    return rows;
}

// The columns of the cells that show `texts`, one cell each, taken left to
// right; none when the row lacks one.
std::optional<std::vector<int>> columnsShowing(const SheetRow& row, const QStringList& texts) {
    std::vector<int> columns;
    std::set<int> taken;
    for (const QString& text : texts) {
        std::optional<int> found;
        for (const auto& [column, cell] : row)
            if (!taken.contains(column) && cellShows(cell, text)) {
                found = column;
                break;
            }
        if (!found) return std::nullopt;
        taken.insert(*found);
        columns.push_back(*found);
    }
    return columns;
}

// One printed line of the page model: its texts left to right, with the
// spans the PDF shows them at.
struct PrintedRow {
    size_t page;
    double top;
    BandType band;
    std::vector<const PageItem*> items;
    std::vector<std::optional<Span>> spans;

    QStringList texts() const {
        QStringList all;
        for (const PageItem* item : items) all << item->text;
        return all;
    }
    bool headings = false;  // a row of column headings, as `markHeadings` finds them

    // Two words or more, none telling a figure (a page number, a date) nor
    // a title (a sentence, or a box across most of the page).
    bool readsAsHeadings() const {
        if (items.size() < 2) return false;
        for (size_t i = 0; i < items.size(); ++i) {
            const QStringList words = items[i]->text.split(u' ', Qt::SkipEmptyParts);
            if (std::any_of(words.begin(), words.end(), isFigure) || items[i]->text.size() > 25 ||
                items[i]->rect.width() > 150 || !spans[i])
                return false;
        }
        return true;
    }
    // Whether a figure of `row` is printed under one of this row's texts.
    bool hasFigureUnder(const PrintedRow& row) const {
        for (size_t i = 0; i < row.items.size(); ++i)
            if (row.spans[i] && isFigure(row.items[i]->text))
                for (const std::optional<Span>& heading : spans)
                    if (row.spans[i]->overlap(*heading) > 0.05) return true;
        return false;
    }
};

// The rows of headings: those of a header band that read as headings, and
// those of a record band followed on their page by a line with a figure
// under them (a group's own headings, printed as one of its lines).
void markHeadings(std::vector<PrintedRow>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        PrintedRow& row = rows[r];
        if (!row.readsAsHeadings()) continue;
        const bool header = row.band == BandType::PageHeader || row.band == BandType::ColumnHeader ||
                            row.band == BandType::GroupHeader || row.band == BandType::Title;
        const bool followedByFigures = row.band == BandType::Detail && r + 1 < rows.size() &&
                                       rows[r + 1].page == row.page && row.hasFigureUnder(rows[r + 1]);
        row.headings = header || followedByFigures;
    }
}

std::vector<PrintedRow> printedRows(const PageModel& model, const std::vector<std::vector<Word>>& words) {
    std::vector<PrintedRow> rows;
    for (size_t p = 0; p < model.pages.size(); ++p) {
        std::map<long, PrintedRow> byTop;
        for (const PageItem& item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text || item.wordWrap || item.text.trimmed().isEmpty()) continue;
            PrintedRow& row = byTop.try_emplace(std::lround(item.rect.top()), PrintedRow{p, item.rect.top(), item.band, {}, {}}).first->second;
            row.items.push_back(&item);
        }
        for (auto& [top, row] : byTop) {
            std::sort(row.items.begin(), row.items.end(),
                      [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
            for (const PageItem* item : row.items)
                row.spans.push_back(p < words.size() ? printedSpan(*item, words[p]) : std::nullopt);
            rows.push_back(std::move(row));
        }
    }
    markHeadings(rows);
    return rows;
}

class Checker {
public:
    Checker(const PageModel& model, const QString& xlsx, const QString& pdf)
        : title_(model.title), sheet_(sheetRows(xlsx)), rows_(printedRows(model, pdfWords(pdf))) {}

    HeadingCheck run() {
        HeadingCheck check;
        auto cursor = sheet_.begin();
        for (const PrintedRow& row : rows_) {
            if (row.headings || row.band == BandType::PageHeader || row.band == BandType::PageFooter ||
                row.band == BandType::ColumnHeader || row.band == BandType::Title)
                continue;
            const PrintedRow* headings = headingsOver(row);
            if (!headings) continue;
            const std::optional<std::vector<int>> headingColumns = sheetColumns(*headings);
            if (!headingColumns) {
                check.faults << u"%1: the headings \"%2\" are not a row of the workbook"_s.arg(
                    title_, headings->texts().join(u" | "_s));
                continue;
            }
            std::optional<std::vector<int>> columns;
            for (auto it = cursor; it != sheet_.end() && !columns; ++it)
                if ((columns = columnsShowing(it->second, row.texts()))) cursor = std::next(it);
            if (!columns) {
                check.faults << u"%1: the line \"%2\" of page %3 is not a row of the workbook"_s.arg(
                    title_, row.texts().join(u" | "_s)).arg(row.page + 1);
                continue;
            }
            for (size_t i = 0; i < row.items.size(); ++i) {
                const std::optional<size_t> under = headingOver(row, i, *headings);
                if (!under) continue;
                ++check.checked;
                const int expected = (*headingColumns)[*under], found = (*columns)[i];
                if (found == expected) continue;
                const auto standing = std::find(headingColumns->begin(), headingColumns->end(), found);
                check.faults << u"%1: \"%2\" stands under \"%3\" on page %4, under %5 in the workbook"_s.arg(
                    title_, row.items[i]->text, headings->items[*under]->text, QString::number(row.page + 1),
                    standing == headingColumns->end()
                        ? u"no heading"_s
                        : u"\"%1\""_s.arg(headings->items[size_t(standing - headingColumns->begin())]->text));
            }
        }
        return check;
    }

private:
    // The row of headings above `row` on its page that most of its texts
    // line up with (a heading and its figures share an edge), then that most
    // stand under; the nearest of those that tie.
    const PrintedRow* headingsOver(const PrintedRow& row) const {
        const PrintedRow* best = nullptr;
        std::pair<int, int> bestScore{0, 1};
        for (const PrintedRow& candidate : rows_) {
            if (candidate.page != row.page || candidate.top >= row.top || !candidate.headings) continue;
            std::pair<int, int> score{0, 0};
            for (size_t i = 0; i < row.items.size(); ++i) {
                const std::optional<size_t> under = headingOver(row, i, candidate);
                if (!under) continue;
                ++score.second;
                const Span &text = *row.spans[i], &heading = *candidate.spans[*under];
                constexpr double near = 1.5;
                score.first += std::abs(text.right - heading.right) <= near || std::abs(text.left - heading.left) <= near;
            }
            if (score >= bestScore) {
                bestScore = score;
                best = &candidate;
            }
        }
        return best;
    }

    // The heading a printed text stands under: the one its words overlap
    // most; none for a text over no heading.
    static std::optional<size_t> headingOver(const PrintedRow& row, size_t index, const PrintedRow& headings) {
        const std::optional<Span>& span = row.spans[index];
        if (!span) return std::nullopt;
        std::optional<size_t> best;
        double most = 0.05;
        int over = 0;
        for (size_t h = 0; h < headings.items.size(); ++h) {
            const double shared = span->overlap(*headings.spans[h]);
            if (shared <= 0.05) continue;
            ++over;
            if (shared > most) {
                most = shared;
                best = h;
            }
        }
        const QString& text = row.items[index]->text;
        if (isFigure(text)) return best;
        // A label over several headings, or a sentence telling a figure
        // ("Recebimentos 35,00 - Total Geral 165,00"), is no column's.
        static const QRegularExpression toldFigure(u"\\d,\\d"_s);
        if (over > 1 || text.contains(toldFigure)) return std::nullopt;
        return best;
    }

    // The workbook columns of a row of headings: its first row showing them.
    std::optional<std::vector<int>> sheetColumns(const PrintedRow& headings) const {
        for (const auto& [number, row] : sheet_)
            if (auto columns = columnsShowing(row, headings.texts())) return columns;
        return std::nullopt;
    }

    QString title_;
    std::map<int, SheetRow> sheet_;
    std::vector<PrintedRow> rows_;
};

QPushButton* saveButton(ReportPreview& preview) {
    for (QPushButton* button : preview.findChildren<QPushButton*>())
        if (button->text() == u"Salvar"_s) return button;
    return nullptr;
}

}  // namespace

void saveFromPreview(ReportPreview& preview, const QString& path) {
    QPushButton* save = saveButton(preview);
    ASSERT_TRUE(save) << "the preview offers no \"Salvar\"";
    // The script without its header's default for the whole program: the
    // display lane links this file and answers its dialogs for real.
    DialogScript answers({path}, [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    QTest::mouseClick(save, Qt::LeftButton);
}

QString pdfText(const QString& pdf) {
    QProcess reader;
    reader.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    reader.waitForFinished(120000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

HeadingCheck checkHeadingsOverFigures(ReportPreview& preview) {
    if (!saveButton(preview)) return {{u"%1: the preview offers no \"Salvar\""_s.arg(preview.model().title)}, 0};
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"relatorio.xlsx"_s), pdf = dir.filePath(u"relatorio.pdf"_s);
    for (const QString& file : {xlsx, pdf}) saveFromPreview(preview, file);
    return Checker(preview.model(), xlsx, pdf).run();
}

void expectHeadingsOverFigures(ReportPreview& preview) {
    const HeadingCheck check = checkHeadingsOverFigures(preview);
    EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join(u'\n').toStdString();
    EXPECT_GT(check.checked, 0) << preview.model().title.toStdString();
}
