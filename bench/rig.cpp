/*
 * Puts the real main window on a scripted line and shows it so updates are painted, then feeds
 * byte pieces and runs the event loop until the serial component has handled them. runBenchmarks
 * creates the Application first, so every Rig a benchmark builds lives inside it.
 */
#include "bench/rig.h"

#include "app/Application.h"
#include "link/arrival.h"
#include "serial/TComPort.h"

#include <QCoreApplication>

#include <cstdio>

namespace bench {

Rig::Rig() {
    window = std::make_unique<Tzr8f>(QStringList{}, dir.path() + QStringLiteral("/quenlar"),
                                     scriptedFactory(line));
    window->resize(796, 600);
    window->show();
}

bool Rig::deliver(const QList<QByteArray>& pieces) {
    // The target counts on from bytes already received: a 100-byte piece after 500 received makes
    // it 600.
    std::uint64_t target = window->serial->stats().received;
    for (const QByteArray& bytes : pieces) {
        target += static_cast<std::uint64_t>(bytes.size());
        line->feedAt(bytes, arrival::now());
    }
    for (long spins = 0; spins < 1'000'000; ++spins) {
        const TComPort::Stats s = window->serial->stats();
        // Done only once every fed byte has arrived and been handled; a million waits without that
        // return false.
        if (s.received >= target && s.handled == s.received) return true;
        // Sleeps until the component posts its event: spinning would take the core its threads
        // need.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return false;
}

void runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.errorSink = [](const QString& text) {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
