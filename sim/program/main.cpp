// quenlar-sim: a simulated machine-control bus on a pseudo-terminal.
#include "sim/program/options.h"
#include "sim/program/session.h"
#include "sim/wire/pty.h"
#include "sim/wire/simerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Set by the signal handlers and read by the session's run loop; a volatile sig_atomic_t is what a
// handler may portably write.
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t releaseRequested = 0;

void onStop(int) {
    stopRequested = 1;
}
void onRelease(int) {
    releaseRequested = 1;
}

// SIGINT and SIGTERM ask for a stop and SIGUSR1 releases --hold. SIGPIPE is ignored, so a far side
// closing mid-write yields a write error instead of killing the process.
void installSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onStop;  // no SA_RESTART: a signal ends the current wait at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sa.sa_handler = onRelease;
    sigaction(SIGUSR1, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// No --stats path means no file. A file that cannot be opened ends the run with exit status 1
// through main's SimError handler.
void writeStats(const QString& path, const sim::Stats& stats) {
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw sim::SimError(
            QStringLiteral("cannot write %1: %2").arg(path, f.errorString()).toStdString());
    f.write(stats.text().toLatin1());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const sim::ParsedOptions parsed = sim::parseOptions(QCoreApplication::arguments());
    // When parsing succeeded, --help wins over a bad option value and exits 0.
    if (parsed.help) {
        out << sim::helpText();
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        err << "quenlar-sim: " << parsed.error << "\n"
            << "Try quenlar-sim --help." << Qt::endl;
        return 2;
    }
    const sim::SimOptions& o = parsed.options;
    try {
        installSignals();
        // Without --seed a fresh seed is drawn; it is printed on stderr below so the run can be
        // repeated with --seed.
        const std::uint64_t seed = o.seed ? *o.seed : std::random_device{}();
        // One line, or the controller's wire and the machines'.
        std::vector<std::unique_ptr<sim::PseudoTerminal>> lines;
        std::vector<sim::PseudoTerminal*> ptys;
        // With --two-wire there are two pseudo-terminals. The unique_ptrs in lines keep them alive
        // while the session holds the raw pointers in ptys.
        for (int i = 0; i < (o.twoWire ? 2 : 1); ++i) {
            lines.push_back(std::make_unique<sim::PseudoTerminal>());
            ptys.push_back(lines.back().get());
            out << ptys.back()->farSidePath() << "\n";
        }
        // All the lines at once: whoever reads the first finds the others beside it.
        for (std::size_t i = 0; i < ptys.size(); ++i)
            out << "QUENLAR_COM" << o.port + static_cast<int>(i) << "=" << ptys[i]->farSidePath()
                << "\n";
        // Flushed so a script reading stdout gets the device paths before the simulation starts.
        out.flush();
        err << "quenlar-sim: seed " << seed << ", load " << o.load << "%, " << o.machines
            << " machines, controller " << (o.controller ? "on" : "off")
            << (o.twoWire ? ", two wires" : "") << (o.hunt ? ", B hunts, C drops out" : "")
            << Qt::endl;
        sim::Session session(o, seed, ptys, out, err);
        const sim::Stats stats = session.run({&stopRequested, &releaseRequested});
        // The stats file is written before the summary line, so a write failure is reported and
        // exits 1 instead.
        writeStats(o.statsFile, stats);
        out << "stats: " << stats.line() << Qt::endl;
    } catch (const sim::SimError& e) {
        err << "quenlar-sim: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}
