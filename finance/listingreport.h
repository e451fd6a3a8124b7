#pragma once
// The A4 listings of finance: a page header of title lines, then lines of
// cells under column sets that change from section to section (titles,
// rows, bold totals). One routine for the statement, the payables listings,
// the cash closing, the cash flow and the monthly summary.

#include <QList>
#include <QPageLayout>
#include <QStringList>
#include <vector>

struct PageModel;

struct ListingColumn {
    QString title;
    double width = 20;  // mm
    bool right = false;  // amounts
};

class ListingReport {
public:
    // `header`: the lines at the top of every page (the first one bold and
    // centred); `columns`, when given, has its titles on every page too,
    // under the titles of `groups` (columns spanning several of them).
    ListingReport(QString title, QStringList header, QList<ListingColumn> columns = {},
                  QPageLayout::Orientation orientation = QPageLayout::Portrait, QList<ListingColumn> groups = {});

    // The columns the next lines are placed in.
    void useColumns(QList<ListingColumn> columns);
    // A bold line across the page.
    void heading(const QString& text);
    // The titles of the current columns, bold.
    void columnTitles();
    void row(const QStringList& cells);
    // Cells in bold under the current columns.
    void total(const QStringList& cells);
    // A row whose background is filled light grey.
    void shadedRow(const QStringList& cells);
    void blank();

    PageModel pages() const;

private:
    enum class Kind { Row, Shaded, Total, Heading };
    struct Line {
        Kind kind;
        QStringList cells;
        int columns;  // index in columnSets_
    };
    QString title_;
    QStringList header_;
    QPageLayout::Orientation orientation_;
    bool pageColumns_;
    QList<ListingColumn> groups_;
    std::vector<QList<ListingColumn>> columnSets_;
    std::vector<Line> lines_;
};
