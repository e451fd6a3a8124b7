#pragma once
// Small text and data routines the NF-e writers and readers lean on.

#include "platform/text/digits.h"  // digitsOnly, which most of them use

#include <QByteArray>
#include <QString>
#include <QStringView>

class Currency;
class Decimal10;

// Left-pads with zeros to `width`; a longer text is kept whole.
QString padZeros(QStringView text, int width);
// Fixed decimals with the given separator and no grouping: "1234.50".
QString formatNumber(const Decimal10& value, int decimals, QChar separator = u'.');
QString formatNumber(Currency value, int decimals, QChar separator = u'.');

QString encodeBase64(const QByteArray& data);
// Empty when the text is not Base64.
QByteArray decodeBase64(QStringView text);

// gzip streams (RFC 1952) through zlib; decompression also takes raw zlib
// streams. An empty result means the data was not compressed.
QByteArray gzipCompress(const QByteArray& data);
QByteArray gzipDecompress(const QByteArray& data);
