// Every connection the system's own code makes runs its slot at the failure edge: a plain
// QObject::connect would let a failure unwind through Qt's signal emission.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(FailureEdgeSources, EveryConnectionOfTheSystemsOwnCodeRunsItsSlotAtTheEdge) {
    const QStringList folders{"app",    "chart",  "control", "decode", "link",
                              "serial", "timing", "trace",   "capture"};
    // A call of connect() that is not edge::connect() (disconnect and the edge itself aside).
    const QRegularExpression plain(QStringLiteral(R"((?<![\w:])(QObject::)?connect\s*\()"));
    const QString edgeHeader = QStringLiteral("serial/FailureEdge.h");
    int edgeConnections = 0;
    QStringList plainConnections;
    for (const QString& folder : folders) {
        QDirIterator files(QStringLiteral(QUENLAR_SOURCE_DIR "/") + folder,
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(edgeHeader)) continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            int line = 0;
            for (const QString& text : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                ++line;
                edgeConnections += static_cast<int>(text.count(QStringLiteral("edge::connect(")));
                if (plain.match(text).hasMatch())
                    plainConnections << QStringLiteral("%1:%2").arg(path).arg(line);
            }
        }
    }
    EXPECT_TRUE(plainConnections.isEmpty())
        << plainConnections.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(edgeConnections, 25) << "the windows' buttons, timers and fields are connected";
    RecordProperty("edge_connections", edgeConnections);
}

}  // namespace
