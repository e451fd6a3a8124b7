/*
 * Prepares one SQL statement, converts Qt values into its parameters and converts the row buffer
 * back into QVariants. Preparing also describes columns and parameters and allocates the output
 * buffers, which every later fetch overwrites. A SELECT goes through openCursor(), fetch() and
 * closeCursor(), while run() does the whole cycle at once and also executes statements without a
 * cursor. Text and timestamps pass through small caches of the last value read. Blobs travel as
 * ids, so reading or binding one needs the transaction the statement runs in.
 */
#include "platform/db/firebirdstatement.h"

#include "platform/db/databaseerror.h"
#include "platform/db/firebirdapi.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr short Dialect = 3;
constexpr short CharsetOctets = 1;
constexpr short CharsetUtf8 = 4;
// Must fit the unsigned short length that the segment calls take: 64 * 1024 would wrap to 0.
constexpr int BlobSegment = 32 * 1024;
// Firebird counts days from 17 Nov 1858, the Julian day 2400001.
constexpr qint64 FirstJulianDay = 2400001;

// Zeroed memory with room for at least one variable, since XSQLDA ends in a variable-length array.
// It comes from calloc, so it must be released with std::free. sqln tells the client library how
// many slots it may fill.
XSQLDA* allocateArea(int count) {
    auto* area = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count < 1 ? 1 : count)));
    area->version = SQLDA_VERSION1;
    area->sqln = short(count < 1 ? 1 : count);
    return area;
}

// The low bit of sqltype only says whether the value may be null: a nullable VARCHAR arrives as
// 449 and gives 448, SQL_VARYING.
short baseType(const XSQLVAR& var) { return short(var.sqltype & ~1); }

FieldType fieldTypeOf(const XSQLVAR& var) {
    switch (baseType(var)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // sqlscale is negative for decimals. A column with more decimals than Currency keeps
        // becomes Float, the same split read() makes, so the declared type matches the value
        // delivered.
        if (var.sqlscale < -Currency::Decimals) return FieldType::Float;
        return var.sqlscale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TEXT:
    case SQL_VARYING:
        // The low byte of sqlsubtype is the character set and the high byte the collation, hence
        // the mask.
        return (var.sqlsubtype & 0xFF) == CharsetOctets ? FieldType::Binary : FieldType::String;
    case SQL_BLOB:
        return var.sqlsubtype == 1 ? FieldType::String : FieldType::Binary;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

qsizetype bufferSize(const XSQLVAR& var) {
    // A VARYING value starts with a two-byte length that sqllen leaves out: VARCHAR(10) in UTF8
    // has sqllen 40 and needs 42 bytes. The minimum of one byte keeps the pointer usable for a
    // zero-length value.
    return baseType(var) == SQL_VARYING ? var.sqllen + 2 : (var.sqllen > 0 ? var.sqllen : 1);
}

QDate dateOf(ISC_DATE days) { return QDate::fromJulianDay(days + FirstJulianDay); }
// Times count tenths of a millisecond, so the last digit is dropped: 360001234 becomes 36000123
// ms, 10:00:00.123.
QTime timeOf(ISC_TIME tenthsOfMs) { return QTime::fromMSecsSinceStartOfDay(int(tenthsOfMs / 10)); }
// For 1 Jan 1970, Julian day 2440588, this gives 40587.
ISC_DATE toIscDate(QDate date) { return ISC_DATE(date.toJulianDay() - FirstJulianDay); }
ISC_TIME toIscTime(QTime time) { return ISC_TIME(time.msecsSinceStartOfDay()) * 10; }

// Gives the stored integer without applying sqlscale: 12.34 in a NUMERIC(9,2) comes out as 1234.
// memcpy avoids relying on the alignment of the character buffer. Anything but SHORT and LONG is
// read as eight bytes, so callers must have checked the type first.
qint64 scaledInteger(const XSQLVAR& var, const char* data) {
    switch (baseType(var)) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    default: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    }
}

// Characters of a CHAR column come padded with blanks: drop them, as the
// screens always compared trimmed values.
}  // namespace

FirebirdStatement::FirebirdStatement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql) : db_(db) {
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, db_, &handle_);
    checkStatus(status);
    // Sixteen slots spare most statements a second describe; describe() enlarges an area that
    // proves too small.
    out_ = allocateArea(16);
    in_ = allocateArea(16);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, tr, &handle_, 0, text.constData(), Dialect, out_)) {
        // The destructor does not run when a constructor throws, so everything is released here.
        // The separate status array keeps the prepare error intact for throwStatus().
        ISC_STATUS_ARRAY freeing;
        isc_dsql_free_statement(freeing, &handle_, DSQL_drop);
        std::free(out_);
        std::free(in_);
        throwStatus(status);
    }
    describe();
}

FirebirdStatement::~FirebirdStatement() {
    ISC_STATUS_ARRAY status;
    // DSQL_drop also ends a cursor still open. The status is ignored because a destructor must not
    // throw.
    if (handle_) isc_dsql_free_statement(status, &handle_, DSQL_drop);
    std::free(in_);
    std::free(out_);
}

bool FirebirdStatement::isPlainSelect() const { return type_ == isc_info_sql_stmt_select; }
bool FirebirdStatement::isSelect() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}
bool FirebirdStatement::isDefinition() const { return type_ == isc_info_sql_stmt_ddl; }

void FirebirdStatement::describe() {
    ISC_STATUS_ARRAY status;
    // With too few slots the library still reports the number needed in sqld. For 20 columns, sqld
    // is 20 and sqln 16, so the area is allocated again and described a second time.
    if (out_->sqld > out_->sqln) {
        const int count = out_->sqld;
        std::free(out_);
        out_ = allocateArea(count);
        isc_dsql_describe(status, &handle_, Dialect, out_);
        checkStatus(status);
    }
    isc_dsql_describe_bind(status, &handle_, Dialect, in_);
    checkStatus(status);
    if (in_->sqld > in_->sqln) {
        const int count = in_->sqld;
        std::free(in_);
        in_ = allocateArea(count);
        isc_dsql_describe_bind(status, &handle_, Dialect, in_);
        checkStatus(status);
    }
    // bind() overwrites type, length and scale in in_ with those of the value sent, so the
    // server's own description is kept apart.
    described_.assign(in_->sqlvar, in_->sqlvar + in_->sqld);
    inData_.resize(in_->sqld);
    inNull_.assign(in_->sqld, 0);

    const char request[] = {isc_info_sql_stmt_type};
    char answer[16];
    isc_dsql_sql_info(status, &handle_, sizeof request, request, sizeof answer, answer);
    checkStatus(status);
    if (answer[0] == isc_info_sql_stmt_type) {
        // The answer is an item byte, a two-byte length and then the value, which therefore starts
        // at offset 3.
        const short length = short(isc_vax_integer(answer + 1, 2));
        type_ = int(isc_vax_integer(answer + 3, length));
    }

    // Sized before the loop takes addresses into it: growing this vector later would leave the
    // sqlind pointers dangling.
    outNull_.assign(out_->sqld, 0);
    outData_.resize(out_->sqld);
    lastTexts_.assign(size_t(out_->sqld), {});
    for (int i = 0; i < out_->sqld; ++i) {
        XSQLVAR& var = out_->sqlvar[i];
        outData_[i] = std::make_unique<char[]>(size_t(bufferSize(var)));
        var.sqldata = outData_[i].get();
        var.sqlind = &outNull_[i];
        Column column;
        column.name = QString::fromUtf8(var.aliasname, var.aliasname_length);
        column.baseName = QString::fromUtf8(var.sqlname, var.sqlname_length);
        column.table = QString::fromUtf8(var.relname, var.relname_length);
        column.type = fieldTypeOf(var);
        // Turned positive: NUMERIC(15,2) has sqlscale -2 and gives scale 2.
        column.scale = -var.sqlscale;
        if (baseType(var) == SQL_TEXT || baseType(var) == SQL_VARYING)
            column.size = (var.sqlsubtype & 0xFF) == CharsetUtf8 ? var.sqllen / 4 : var.sqllen;
        columns_.append(column);
    }
}

// Fills in_ from the values in order. names serves only error messages and may be shorter than
// values or empty. Blobs are written to the database here, so tr must already be active.
void FirebirdStatement::bind(isc_tr_handle* tr, const QVariantList& values, const QStringList& names) {
    if (values.size() != in_->sqld)
        throw DatabaseError(u"O comando espera %1 parâmetro(s), recebeu %2."_s.arg(in_->sqld).arg(values.size()));
    for (int i = 0; i < in_->sqld; ++i) {
        XSQLVAR& var = in_->sqlvar[i];
        const XSQLVAR& wanted = described_[size_t(i)];
        const QVariant& value = values[i];
        // Starts again from the description, since an earlier run may have changed it. For
        // example, an integer 5 bound to a NUMERIC(15,2) is sent as 5 with scale 0; the next value
        // must not inherit that type or scale.
        var = wanted;
        var.sqlind = &inNull_[size_t(i)];
        inNull_[size_t(i)] = 0;
        // Copies the bytes into a buffer owned by the statement, because the sources are locals
        // that are gone before the execute call. The low bit is set so that the null indicator is
        // taken into account.
        auto store = [&](short type, short length, const void* bytes, short scale = 0) {
            var.sqltype = short(type | 1);
            var.sqllen = length;
            var.sqlscale = scale;
            inData_[size_t(i)] = std::make_unique<char[]>(size_t(length > 0 ? length : 1));
            std::memcpy(inData_[size_t(i)].get(), bytes, size_t(length));
            var.sqldata = inData_[size_t(i)].get();
        };
        const bool wantsText = baseType(wanted) == SQL_TEXT || baseType(wanted) == SQL_VARYING;
        // The database would refuse it with its own words, naming nothing.
        auto refuseTooLong = [&](const QString& text) {
            if (!wantsText || (wanted.sqlsubtype & 0xFF) != CharsetUtf8) return;
            // sqllen counts bytes and UTF8 reserves four per character: a VARCHAR(40) has sqllen
            // 160, so the maximum is 40.
            const qsizetype maximum = wanted.sqllen / 4;
            const qsizetype length = valueconversion::storedTextLength(text);
            if (length <= maximum) return;
            // Without a name, the position counted from 1 is shown.
            const QString name = i < names.size() ? names[i] : QString::number(i + 1);
            throw DatabaseError(u"O parâmetro %1 aceita no máximo %2 caracteres; o texto informado tem %3."_s.arg(
                                    name, QString::number(maximum), QString::number(length)),
                                0, 0, DatabaseError::Reason::ValueTooLong);
        };
        auto storeText = [&](const QByteArray& bytes, short charset) {
            // The limit is in bytes, after encoding, and keeps the length within a short: 20000
            // letters "é" take 40000 bytes and are refused.
            if (bytes.size() > 32765) throw DatabaseError(u"Texto longo demais para o parâmetro."_s);
            store(SQL_TEXT, short(bytes.size()), bytes.constData());
            // A text parameter keeps its own character set. For other types, such as a date given
            // as text, the set of the bytes is declared and the server converts.
            var.sqlsubtype = wantsText ? wanted.sqlsubtype : charset;
        };

        if (value.isNull()) {
            // The contents do not matter for a null, but store() copies sqllen bytes, so the
            // source must be at least that long.
            const std::vector<char> zeros(size_t(bufferSize(wanted)), 0);
            store(baseType(wanted) == SQL_NULL ? SQL_TEXT : baseType(wanted), wanted.sqllen, zeros.data(),
                  wanted.sqlscale);
            // Puts the described type back, which matters for SQL_NULL, stored as SQL_TEXT just
            // above. The indicator of -1 is what makes the value null.
            var.sqltype = short(wanted.sqltype | 1);
            inNull_[size_t(i)] = -1;
            continue;
        }
        // Tested before Currency and the type switch, because a blob takes every non-null value as
        // bytes: text in UTF-8, a Currency in its plain form.
        if (baseType(wanted) == SQL_BLOB) {
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                     : holdsCurrency(value) ? value.value<Currency>().toPlain().toUtf8()
                                                            : value.toString().toUtf8();
            ISC_STATUS_ARRAY status;
            isc_blob_handle blob = 0;
            ISC_QUAD id;
            isc_create_blob2(status, db_, tr, &blob, &id, 0, nullptr);
            checkStatus(status);
            // 70000 bytes go as segments of 32768, 32768 and 4464. An empty value writes no
            // segment and leaves an empty blob, not a null.
            for (qsizetype at = 0; at < bytes.size(); at += BlobSegment) {
                const auto length = std::min<qsizetype>(BlobSegment, bytes.size() - at);
                isc_put_segment(status, &blob, static_cast<unsigned short>(length), bytes.constData() + at);
                checkStatus(status);
            }
            isc_close_blob(status, &blob);
            checkStatus(status);
            // The parameter carries only the blob's id; the contents already belong to the
            // transaction tr.
            store(SQL_BLOB, sizeof id, &id);
            var.sqlsubtype = wanted.sqlsubtype;
            continue;
        }
        if (holdsCurrency(value)) {
            // Sent as a whole number with a decimal scale, so the amount never passes through a
            // double. The server adapts it to the scale of the column.
            const ISC_INT64 units = value.value<Currency>().units();
            store(SQL_INT64, sizeof units, &units, -Currency::Decimals);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool: {
            const FB_BOOLEAN b = value.toBool() ? FB_TRUE : FB_FALSE;
            store(SQL_BOOLEAN, sizeof b, &b);
            break;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::UShort:
        case QMetaType::ULong: {
            // Every integer type is widened to 64 bits, and the server converts it to the column's
            // type or refuses a value that does not fit.
            const ISC_INT64 n = value.toLongLong();
            store(SQL_INT64, sizeof n, &n);
            break;
        }
        case QMetaType::ULongLong: {
            const quint64 big = value.toULongLong();
            // Without this check 9223372036854775808 would wrap to a negative number.
            if (big > quint64(INT64_MAX)) throw DatabaseError(u"Número grande demais para o banco de dados."_s);
            const ISC_INT64 n = ISC_INT64(big);
            store(SQL_INT64, sizeof n, &n);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double x = value.toDouble();
            store(SQL_DOUBLE, sizeof x, &x);
            break;
        }
        case QMetaType::QDate: {
            const ISC_DATE date = toIscDate(value.toDate());
            store(SQL_TYPE_DATE, sizeof date, &date);
            break;
        }
        case QMetaType::QTime: {
            const ISC_TIME time = toIscTime(value.toTime());
            store(SQL_TYPE_TIME, sizeof time, &time);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            const ISC_TIMESTAMP stamp{toIscDate(moment.date()), toIscTime(moment.time())};
            store(SQL_TIMESTAMP, sizeof stamp, &stamp);
            break;
        }
        case QMetaType::QByteArray:
            storeText(value.toByteArray(), CharsetOctets);
            break;
        // Strings end here, as does any type without a case of its own, through its text form. The
        // length is checked before storing so that the error can name the parameter.
        default: {
            const QString text = value.toString();
            refuseTooLong(text);
            storeText(text.toUtf8(), CharsetUtf8);
        }
        }
    }
}

// One cached value serves all timestamp columns of the statement, so rows or columns repeating the
// same moment skip building a QDateTime. Both date and time must match.
QDateTime FirebirdStatement::moment(const ISC_TIMESTAMP& stamp) const {
    if (!lastMoment_.isValid() || stamp.timestamp_date != lastStamp_.timestamp_date ||
        stamp.timestamp_time != lastStamp_.timestamp_time) {
        lastStamp_ = stamp;
        lastMoment_ = QDateTime(dateOf(stamp.timestamp_date), timeOf(stamp.timestamp_time));
    }
    return lastMoment_;
}

// Keeps the last text of each column. When the bytes repeat, the QString returned shares its data
// with the earlier one instead of being decoded and allocated again, which pays off for columns
// with long runs of equal values.
QString FirebirdStatement::text(int column, const char* data, qsizetype length) const {
    LastText& last = lastTexts_[size_t(column)];
    if (last.bytes.size() != size_t(length) || std::memcmp(last.bytes.data(), data, size_t(length)) != 0) {
        last.bytes.assign(data, size_t(length));
        last.text = QString::fromUtf8(data, length);
    }
    return last.text;
}

QVariant FirebirdStatement::read(isc_tr_handle* tr, int column) const {
    const XSQLVAR& var = out_->sqlvar[column];
    // The indicator counts only when the type is marked nullable. A null gives an invalid
    // QVariant, whatever the column type.
    if ((var.sqltype & 1) && *var.sqlind < 0) return {};
    const char* data = var.sqldata;
    switch (baseType(var)) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 n = scaledInteger(var, data);
        // Dividing by a power of ten restores the decimals that Currency cannot hold; at sqlscale
        // -9, n = 5 means 0.000000005.
        if (var.sqlscale < -Currency::Decimals) return double(static_cast<long double>(n) / powl(10.0L, -var.sqlscale));
        if (var.sqlscale < 0) return currencyValue(Currency::fromScaled(n, -var.sqlscale));
        return QVariant(qlonglong(n));
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, data, sizeof x);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, data, sizeof x);
        return x;
    }
    case SQL_TEXT: {
        // Returned before the trimming below, since a trailing 0x20 may be real data in binary
        // columns.
        if ((var.sqlsubtype & 0xFF) == CharsetOctets) return QByteArray(data, var.sqllen);
        qsizetype length = var.sqllen;
        while (length > 0 && data[length - 1] == ' ') --length;
        return text(column, data, length);
    }
    case SQL_VARYING: {
        unsigned short length;
        // The actual length sits in the first two bytes and the contents follow. Trailing blanks
        // are kept here, as a VARCHAR stores them on purpose.
        std::memcpy(&length, data, sizeof length);
        if ((var.sqlsubtype & 0xFF) == CharsetOctets) return QByteArray(data + 2, length);
        return text(column, data + 2, length);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        return dateOf(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        return timeOf(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        return moment(v);
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const FB_BOOLEAN*>(data) != FB_FALSE;
    case SQL_BLOB: {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // The row holds only the blob's id, so its contents are fetched now, in the transaction
        // that read the row.
        isc_open_blob2(status, db_, tr, &blob, &id, 0, nullptr);
        checkStatus(status);
        QByteArray bytes;
        char segment[BlobSegment];
        unsigned short got = 0;
        for (;;) {
            const ISC_STATUS result = isc_get_segment(status, &blob, &got, sizeof segment, segment);
            // isc_segment means the buffer was filled and more of the same segment follows: one of
            // 40000 bytes arrives as 32768 and then 7232. Any other nonzero code ends the loop,
            // the normal end of the blob included.
            if (result != 0 && result != isc_segment) break;
            bytes.append(segment, got);
        }
        const ISC_STATUS ended = status[1];
        isc_close_blob(status, &blob);
        if (ended != isc_segstr_eof) checkStatus(status);
        if (var.sqlsubtype == 1) return QString::fromUtf8(bytes);
        return bytes;
    }
    default:
        // fieldTypeOf() reports such a column as Unknown, so preparing succeeds and only reading a
        // value that is not null throws.
        throw DatabaseError(u"Tipo de coluna não suportado: %1"_s.arg(baseType(var)));
    }
}

qint64 FirebirdStatement::affectedRows() {
    const char request[] = {isc_info_sql_records};
    char answer[64];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &handle_, sizeof request, request, sizeof answer, answer);
    checkStatus(status);
    if (answer[0] != isc_info_sql_records) return 0;
    qint64 total = 0;
    // Skips the item byte and the two-byte total length. Then come groups of item, two-byte length
    // and count, up to isc_info_end.
    const char* p = answer + 3;
    while (*p != isc_info_end) {
        const char item = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const qint64 count = isc_vax_integer(p, length);
        p += length;
        // The server also reports rows selected, which are left out: an update that read and
        // changed 3 rows counts 3, not 6.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

void FirebirdStatement::openCursor(isc_tr_handle* tr, const QVariantList& values, const QStringList& names) {
    bind(tr, values, names);
    ISC_STATUS_ARRAY status;
    isc_dsql_execute(status, tr, &handle_, Dialect, in_->sqld > 0 ? in_ : nullptr);
    checkStatus(status);
    // Set only once the execute has succeeded, so closeCursor() does nothing after a failed
    // opening. fetch() needs it to read blobs, so the handle must stay valid while the cursor is
    // open.
    cursorTransaction_ = tr;
}

bool FirebirdStatement::fetch(QVariantList& row) {
    ISC_STATUS_ARRAY status;
    const ISC_STATUS fetched = isc_dsql_fetch(status, &handle_, Dialect, out_);
    // 100 is the code for no more rows; row is then left as it was.
    if (fetched == 100) return false;
    if (fetched != 0) checkStatus(status);
    row.clear();
    row.reserve(out_->sqld);
    // The values are copied out, because the next fetch writes into the same buffers.
    for (int i = 0; i < out_->sqld; ++i) row.append(read(cursorTransaction_, i));
    return true;
}

void FirebirdStatement::closeCursor() {
    if (!cursorTransaction_) return;
    ISC_STATUS_ARRAY closing;
    // DSQL_close ends the cursor but keeps the statement prepared, unlike DSQL_drop. The status is
    // ignored, so cleaning up after a failed fetch does not replace the first error.
    isc_dsql_free_statement(closing, &handle_, DSQL_close);
    cursorTransaction_ = nullptr;
}

qint64 FirebirdStatement::run(isc_tr_handle* tr, const QVariantList& values, ResultSet& rows,
                              const QStringList& names) {
    // Set before executing, so a result without rows still describes its columns.
    rows.columns = columns_;
    rows.rows.clear();
    if (isSelect()) {
        openCursor(tr, values, names);
        // The cursor is closed however the fetching ends, so the statement can run again.
        try {
            QVariantList row;
            while (fetch(row)) rows.rows.append(row);
        } catch (...) {
            closeCursor();
            throw;
        }
        closeCursor();
        return 0;
    }
    bind(tr, values, names);
    ISC_STATUS_ARRAY status;
    XSQLDA* in = in_->sqld > 0 ? in_ : nullptr;
    // Output columns without a cursor, as with EXECUTE PROCEDURE: execute2 puts the single row
    // straight into out_, with nothing to fetch. read() gets tr directly because
    // cursorTransaction_ is set only for cursors.
    if (out_->sqld > 0) {
        isc_dsql_execute2(status, tr, &handle_, Dialect, in, out_);
        checkStatus(status);
        QVariantList row;
        row.reserve(out_->sqld);
        for (int i = 0; i < out_->sqld; ++i) row.append(read(tr, i));
        rows.rows.append(row);
    } else {
        isc_dsql_execute(status, tr, &handle_, Dialect, in);
        checkStatus(status);
    }
    return affectedRows();
}
