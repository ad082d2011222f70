// quenlar-dissector FILE: writes the Wireshark dissector (Lua) of the analyser's captures to FILE.
// Run at build time, so the dissector always speaks the vocabulary the analyser was built with.
#include "capture/wireshark/luadissector.h"

#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    if (argc != 2) {
        QTextStream(stderr) << "usage: quenlar-dissector FILE\n";
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(dissector::luaDissector().toUtf8()) < 0 || !out.flush()) {
        QTextStream(stderr) << "quenlar-dissector: cannot write " << out.fileName() << ": "
                            << out.errorString() << '\n';
        return 1;
    }
    return 0;
}
