// A label printer on a serial port: COM1 is mapped to a pseudo-terminal whose
// far end plays the printer.

#include "labelfixture.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PseudoTerminal {
public:
    PseudoTerminal() {
        termios raw{};
        cfmakeraw(&raw);  // the bytes must pass untouched, CR and LF included
        char name[256] = {};
        if (openpty(&master_, &slave_, name, &raw, nullptr) == 0) slaveName_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const QString& slaveName() const { return slaveName_; }

    // What arrives until `count` bytes came or two seconds passed.
    QByteArray read(qsizetype count) {
        QByteArray out;
        pollfd fd{master_, POLLIN, 0};
        while (out.size() < count && ::poll(&fd, 1, 2000) > 0) {
            char buf[256];
            const auto n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, n);
        }
        return out;
    }

private:
    int master_ = -1, slave_ = -1;
    QString slaveName_;
};

}  // namespace

TEST(SerialLabelPrinter, ReceivesTheJobThroughCom1) {
    PseudoTerminal impressora;
    ASSERT_FALSE(impressora.slaveName().isEmpty());
    TZEDuETQ etq{PortMap({{u"COM1"_s, impressora.slaveName()}})};
    etq.SetPorta(u"COM1"_s);
    etq.SetModelo(TZEDuETQModelo::etqZPLII);
    etq.Ativar();
    etq.ImprimirTexto(TZEDuETQOrientacao::orNormal, u"0"_s, 20, 30, 50, 100, u"Preço"_s, 0, false);
    etq.Imprimir(1, 0);
    etq.Desativar();
    const QByteArray esperado =
        "^XA\r\n^MCY\r\n~SD10\r\n^PON\r\n^FO80,40^A0N,30,20^FH\\^FDPre\\E7o^FS\r\n^PQ1\r\n^XZ\r\n^MCY\r\n";
    EXPECT_EQ(impressora.read(esperado.size()), esperado);
}
