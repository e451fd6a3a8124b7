#pragma once
// The frames around the fields of the jobs the label screens send.

#include <QByteArray>

// The PPLA job around its fields: heat, copies, advance 600.
inline QByteArray pplaJob(const QByteArray& heat, const QByteArray& fields, int copies = 1) {
    return "\x02L\r\x02m\r\x02Q\rH" + heat + "\rD11\r" + fields + "Q" +
           QByteArray::number(copies).rightJustified(4, '0') +
           "\rE\r\x02"
           "f820\r\x02Q\r";
}
