/*
 * Runs another program for a whole-program test through QProcess and reads what it writes. collect
 * drains standard output and error into text buffers, and output, errors, waitForLine, waitForExit
 * and stop each call it. Once takeOutputBytes has been called, standard output is no longer
 * gathered as text but handed out raw. waitUntil polls a condition while processing events, and
 * waitForLine builds on it. The destructor stops the program, first with terminate and then with
 * kill.
 */
#include "tests/support/e2e_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace e2e {

namespace {
// How long stop waits after terminate, and again after kill, before giving up.
constexpr int GraceMs = 3000;
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        // On timeout the condition gets one last look, so one that came true during the final
        // sleep still counts.
        if (clock.elapsed() > timeoutMs) return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(20);
    }
    return true;
}

Program::Program(const QString& path, const QStringList& args, const QProcessEnvironment& env,
                 const QString& workDir)
    : process_(std::make_unique<QProcess>()) {
    process_->setProcessEnvironment(env);
    if (!workDir.isEmpty()) process_->setWorkingDirectory(workDir);
    process_->start(path, args);
    // started_ tells whether the program was running within 10 s; after a failed start running()
    // is false.
    started_ = process_->waitForStarted(10000);
}

Program::~Program() {
    stop();
}

bool Program::running() const {
    return process_->state() == QProcess::Running;
}

qint64 Program::pid() const {
    return process_->processId();
}

void Program::collect() {
    // With binaryOutput_ set, standard output is left unread here so that takeOutputBytes still
    // gets those bytes.
    if (!binaryOutput_) out_ += QString::fromLocal8Bit(process_->readAllStandardOutput());
    err_ += QString::fromLocal8Bit(process_->readAllStandardError());
}

QString Program::output() {
    // A zero wait picks up whatever is already in the pipe without blocking.
    process_->waitForReadyRead(0);
    collect();
    return out_;
}

int Program::exitCode() const {
    return process_->exitCode();
}

QByteArray Program::takeOutputBytes() {
    binaryOutput_ = true;
    process_->waitForReadyRead(0);
    return process_->readAllStandardOutput();
}

void Program::write(const QByteArray& bytes) {
    process_->write(bytes);
    process_->waitForBytesWritten(10000);
}

void Program::closeInput() {
    process_->closeWriteChannel();
}

QString Program::errors() {
    collect();
    return err_;
}

QString Program::waitForLine(const QRegularExpression& line, int timeoutMs) {
    QString found;
    waitUntil(
        [&] {
            process_->waitForReadyRead(20);
            collect();
            // The whole output so far is searched on each pass, so a line written before the call
            // also matches. An ended program stops the wait early and leaves found empty.
            for (const QString& l : out_.split(QLatin1Char('\n'))) {
                if (line.match(l.trimmed()).hasMatch()) {
                    found = l.trimmed();
                    return true;
                }
            }
            return !running();
        },
        timeoutMs);
    return found;
}

void Program::signal(int sig) {
    // Only a running program is signalled, so the pid of one that has ended is not used.
    if (running()) ::kill(static_cast<pid_t>(pid()), sig);
}

bool Program::waitForExit(int timeoutMs) {
    // A program that has already ended counts as done without waiting.
    const bool done =
        process_->state() == QProcess::NotRunning || process_->waitForFinished(timeoutMs);
    collect();
    return done;
}

void Program::stop() {
    // Returns at once for a program that is not running, so calling stop again, or from the
    // destructor after waitForExit, does nothing.
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->terminate();
    if (!process_->waitForFinished(GraceMs)) {
        process_->kill();
        process_->waitForFinished(GraceMs);
    }
    collect();
}

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    // The part after the last line end is empty, or a line still being written.
    lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

}  // namespace e2e
