#pragma once
// A label component whose port LPT1 is mapped to a file of a fresh folder,
// and the message of the LabelError a call raises.

#include "labels/component/labelerror.h"
#include "labels/component/zeduetq.h"
#include "platform/device/portmap.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

struct LabelFixture {
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("lpt1.prn"));
    TZEDuETQ etq{PortMap({{QStringLiteral("LPT1"), QStringLiteral("file:") + arquivo}})};

    explicit LabelFixture(TZEDuETQModelo modelo = TZEDuETQModelo::etqNenhum) {
        etq.SetPorta(QStringLiteral("LPT1"));
        etq.SetModelo(modelo);
    }

    // What the printer got: the port is closed first, since a file port
    // takes its bytes for good when it closes. The file is replaced at each
    // activation.
    QByteArray enviado() {
        etq.Desativar();
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The message of the LabelError `chamada` raises; empty when it raises none.
inline QString mensagemDe(const std::function<void()>& chamada) {
    try {
        chamada();
    } catch (const LabelError& erro) {
        return erro.message();
    }
    return {};
}
